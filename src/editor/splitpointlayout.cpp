/*
 * Computes, without widgets, split-point positions on a scale normalised to [0, 1], where one
 * point is 1/resolution: point offsets, drag ranges for bars, limits between neighbouring splits,
 * a three-pass forced layout, and the pixel geometry of bars and scale ticks. forceLayout edits
 * the list in place and reports each correction through the Mover as it makes it.
 */
#include "editor/splitpointlayout.h"

#include <algorithm>

namespace kyv::ted::gui {

double SplitPointPositions::at(SplitPointType::E type) const
{
    switch (type) {
    case SplitPointType::Start: return start;
    case SplitPointType::Loop: return loop;
    case SplitPointType::End: return end;
    }
    return 0;
}

void SplitPointPositions::set(SplitPointType::E type, double value)
{
    switch (type) {
    case SplitPointType::Start: start = value; break;
    case SplitPointType::Loop: loop = value; break;
    case SplitPointType::End: end = value; break;
    }
}

double SplitPointPositions::lowest() const
{
    return std::min({start, loop, end});
}

double SplitPointPositions::highest() const
{
    return std::max({start, loop, end});
}

double SplitPointLayout::pointAppended(double pos, qint64 n, unsigned resolution)
{
    if (resolution == 0)
        return pos;
    // Example: pos 0.5, n 1, resolution 1000 gives (500 + 1) / 1000 = 0.501; results past either
    // end are clamped to 0 or 1.
    const double v = (pos * resolution + double(n)) / resolution;
    return std::clamp(v, 0.0, 1.0);
}

double SplitPointLayout::fromPoint(qint64 point, unsigned resolution)
{
    return resolution == 0 ? 0.0 : double(point) / resolution;
}

SplitPointLayout::BarRanges SplitPointLayout::barRanges(const SplitPointPositions &p, double startMin,
                                                        double endMax, unsigned resolution)
{
    BarRanges r;
    r.start = {startMin, pointAppended(p.end, -1, resolution)};
    // The loop may go below the start point: only the split's lower limit holds it.
    r.loop = {startMin, p.end};
    r.end = {std::max(p.loop, pointAppended(p.start, 1, resolution)), endMax};
    return r;
}

QList<SplitPointLayout::Range> SplitPointLayout::splitLimits(const QList<SplitPointPositions> &splits,
                                                             unsigned resolution)
{
    QList<Range> limits;
    const int n = splits.size();
    for (int i = 0; i < n; ++i) {
        Range r;
        // The first split may reach 0 and the last 1; the others keep 4 points clear of the
        // nearest point of each neighbour, that is, its highest below and its lowest above.
        r.min = i == 0 ? 0.0 : pointAppended(splits.at(i - 1).highest(), 4, resolution);
        r.max = i == n - 1 ? 1.0 : pointAppended(splits.at(i + 1).lowest(), -4, resolution);
        limits.append(r);
    }
    return limits;
}

void SplitPointLayout::forceLayout(QList<SplitPointPositions> &splits, unsigned R, unsigned V, const Mover &move)
{
    if (R == 0 || V == 0)
        return;
    const int n = splits.size();
    // put updates the list and the caller together; s is a reference, so each later check in a
    // pass sees the corrections already made.
    auto put = [&](int i, SplitPointType::E type, double value) {
        splits[i].set(type, value);
        if (move)
            move(i, type, value);
    };

    for (int i = 0; i < n; ++i) {
        SplitPointPositions &s = splits[i];
        // Pass 1: lo is 4 points past the previous split's end; the start is raised to it, the end
        // is kept a point past the start, and the loop is held between lo and the end.
        const double lo = i == 0 ? 0.0 : pointAppended(splits.at(i - 1).end, 4, R);
        if (lo > s.start)
            put(i, SplitPointType::Start, lo);
        if (pointAppended(s.start, 1, R) > s.end)
            put(i, SplitPointType::End, pointAppended(s.start, 1, R));
        if (s.loop > s.end)
            put(i, SplitPointType::Loop, s.end);
        if (lo > s.loop)
            put(i, SplitPointType::Loop, lo);
    }

    for (int j = 0; j < n; ++j) {
        SplitPointPositions &s = splits[j];
        // Pass 2: hi leaves 5 points for each later split below the valid end and stays 4 points
        // under the next start. Example: V 1000, R 1000, three splits: split 0 gets hi 0.99, split
        // 2 gets 1.0.
        double hi = fromPoint(qint64(V) - 5 * qint64(n - 1 - j), R);
        if (j < n - 1)
            hi = std::min(hi, pointAppended(splits.at(j + 1).start, -4, R));
        if (s.end > hi)
            put(j, SplitPointType::End, hi);
        if (s.loop > s.end)
            put(j, SplitPointType::Loop, s.end);
        if (s.start > pointAppended(s.end, -1, R))
            put(j, SplitPointType::Start, pointAppended(s.end, -1, R));
    }

    for (int i = n - 1; i >= 0; --i) {
        SplitPointPositions &s = splits[i];
        // Pass 3, backward: lo reserves 5 points for each earlier split above 0 and stays 4 points
        // past the previous end.
        double lo = fromPoint(5 * qint64(i), R);
        if (i > 0)
            lo = std::max(lo, pointAppended(splits.at(i - 1).end, 4, R));
        if (lo > s.start)
            put(i, SplitPointType::Start, lo);
        if (lo > s.loop)
            put(i, SplitPointType::Loop, lo);
        if (pointAppended(s.start, 1, R) > s.end)
            put(i, SplitPointType::End, pointAppended(s.start, 1, R));
    }
}

int SplitPointLayout::barX(int trackWidth, int barWidth, double pos)
{
    // Example: track 500, bar 10, pos 0.5 gives 245, truncated toward zero; at pos 1 the bar's
    // right edge meets the track's.
    return static_cast<int>((trackWidth - barWidth) * pos);
}

QList<SplitPointLayout::ScaleTick> SplitPointLayout::scaleTicks(int width, unsigned resolution)
{
    QList<ScaleTick> ticks;
    // span leaves 6 pixels at each end, and q is points per pixel. Example: width 212, resolution
    // 205000: q is 1025, ticks fall at x 6, 56, 106 and 156 labelled 0 to 153750, then one at 206
    // labelled 205000.
    const int span = width - 12;
    const double q = span > 0 ? double(resolution) / span : 0.0;
    for (int k = 0; width - 50 * k > 29; ++k)
        ticks.append({50 * k + 6, QString::number(qint64(k * 50 * q)), false});
    ticks.append({width - 6, QString::number(resolution), true});
    return ticks;
}

}  // namespace kyv::ted::gui
