#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

class QPainter;

namespace kyv::ted::gui {

// The full MIDI keyboard (notes 0 to 127, 75 white keys) across the whole width, each
// split of keys tinted in its own translucent colour. It only paints what its owner puts
// into m_splitTopKeys; it takes no input.
class KeySplitView : public QWidget
{
    Q_OBJECT

public:
    explicit KeySplitView(QWidget *parent = nullptr);

    // Entry i is the highest key of split i, ascending; split i starts one key above
    // entry i - 1 (at 0 for the first). The owner assigns the list and repaints.
    QList<int> m_splitTopKeys;

    static int whiteKeyNumberInOctave(int n);
    static int blackKeyNumberInOctave(int n);
    static bool isWhiteKey(int n);
    static bool isBlackKey(int n);
    static int whiteKeyNumber(int n);
    static int blackKeyNumber(int n);

    double whiteKeyWidth() const;
    double blackKeyWidth() const;
    QRect getKeyRectangle(int n) const;
    // The same for a view of the given size, so the geometry is known without a widget.
    static QRect keyRectangle(int n, int viewWidth, int viewHeight);

    // The 16 split colours, built once per process.
    static QList<QColor> splitColors();

    void drawKeyboard(QPainter *p);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace kyv::ted::gui
