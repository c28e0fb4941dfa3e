#pragma once

#include <QWidget>

namespace kyv::vyro::gui {

// While one lives, pages made that know it (ContentsOnShowPage) leave their contents
// (form, lists, first data) until they are first shown: a window that builds many pages
// but shows one at its first paint pays only for that one. Pages made without one are
// complete at once. GUI thread only.
class ContentsOnShow
{
public:
    ContentsOnShow();
    ~ContentsOnShow();
    ContentsOnShow(const ContentsOnShow &) = delete;
    ContentsOnShow &operator=(const ContentsOnShow &) = delete;

    // Whether a page made now leaves its contents for its first show.
    static bool active();

private:
    bool m_previous;
};

// A page that can leave its contents for its first show (see ContentsOnShow). The
// subclass makes them in makeContents() and ends its constructor with
// makeContentsUnlessOnShow(); each of its entries that needs them calls ensureContents()
// first, so that the page behaves as one made complete.
class ContentsOnShowPage : public QWidget
{
    Q_OBJECT

public:
    // Whether the contents have been made.
    bool hasContents() const { return m_hasContents; }
    void setVisible(bool visible) override;

signals:
    // The contents were made (once).
    void contentsMade();

protected:
    explicit ContentsOnShowPage(QWidget *parent);
    void makeContentsUnlessOnShow();
    void ensureContents() const;
    void showEvent(QShowEvent *event) override;
    // Makes the contents; called once.
    virtual void makeContents() = 0;

private:
    bool m_hasContents = false;
};

}  // namespace kyv::vyro::gui
