#pragma once

#include "editor/splitpointtype.h"

#include <QList>
#include <QString>

#include <functional>

namespace kyv::ted::gui {

// The start, loop and end positions of one split, normalised to [0, 1] of the scale.
struct SplitPointPositions {
    double start = 0;
    double loop = 0;
    double end = 0;

    double at(SplitPointType::E type) const;
    void set(SplitPointType::E type, double value);
    double lowest() const;
    double highest() const;
};

// The arithmetic of the split-point editor, free of widgets: point offsets on the
// normalised scale, the range each bar may be dragged in, the forced layout that puts
// all points of all splits in order, and the geometry of bars and scale.
class SplitPointLayout
{
public:
    SplitPointLayout() = delete;

    // pos moved by n points of a scale of `resolution` points, kept within [0, 1]; pos
    // unchanged while the resolution is 0.
    static double pointAppended(double pos, qint64 n, unsigned resolution);
    static double fromPoint(qint64 point, unsigned resolution);

    struct Range {
        double min = 0;
        double max = 1;
        friend bool operator==(const Range &, const Range &) = default;
    };
    struct BarRanges {
        Range start, loop, end;
    };
    // Ranges of the three bars of a split whose start may not go below startMin and whose
    // end may not pass endMax: the end stays a point after the start and not before the
    // loop.
    static BarRanges barRanges(const SplitPointPositions &p, double startMin, double endMax, unsigned resolution);
    // startMin and endMax of each split: 4 points clear of its neighbours.
    static QList<Range> splitLimits(const QList<SplitPointPositions> &splits, unsigned resolution);

    // Called for every correction of the forced layout, in order.
    using Mover = std::function<void(int split, SplitPointType::E type, double value)>;
    // Forces the points into order: three passes (forward from the low end, forward
    // against the valid end, backward from the low end). Does nothing while the
    // resolution or the valid resolution is 0.
    static void forceLayout(QList<SplitPointPositions> &splits, unsigned resolution, unsigned validResolution,
                            const Mover &move);

    // Left edge of a bar of barWidth on a track of width W.
    static int barX(int trackWidth, int barWidth, double pos);

    struct ScaleTick {
        int x = 0;
        QString label;
        bool last = false;
    };
    // Ticks every 50 pixels labelled in points, then one at the right end labelled with
    // the resolution.
    static QList<ScaleTick> scaleTicks(int width, unsigned resolution);
};

}  // namespace kyv::ted::gui
