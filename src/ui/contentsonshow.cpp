#include "ui/contentsonshow.h"

namespace kyv::vyro::gui {

namespace {
bool &contentsOnShow()
{
    static bool on = false;
    return on;
}
}  // namespace

ContentsOnShow::ContentsOnShow() : m_previous(contentsOnShow())
{
    contentsOnShow() = true;
}

ContentsOnShow::~ContentsOnShow()
{
    contentsOnShow() = m_previous;
}

bool ContentsOnShow::active()
{
    return contentsOnShow();
}

ContentsOnShowPage::ContentsOnShowPage(QWidget *parent) : QWidget(parent) {}

void ContentsOnShowPage::makeContentsUnlessOnShow()
{
    if (!ContentsOnShow::active())
        ensureContents();
}

void ContentsOnShowPage::ensureContents() const
{
    if (m_hasContents)
        return;
    auto *self = const_cast<ContentsOnShowPage *>(this);
    // Set first: what makeContents() runs may use the page's entries.
    self->m_hasContents = true;
    self->makeContents();
    emit self->contentsMade();
}

// The contents are made before the page turns visible: parts made while it is hidden
// show with it and count in its layout at once, as those of a page made complete do
// (parts added to a visible widget stay hidden until they are shown).
void ContentsOnShowPage::setVisible(bool visible)
{
    if (visible)
        ensureContents();
    QWidget::setVisible(visible);
}

// For a page shown with its parent rather than by itself.
void ContentsOnShowPage::showEvent(QShowEvent *event)
{
    ensureContents();
    QWidget::showEvent(event);
}

}  // namespace kyv::vyro::gui

#include "moc_contentsonshow.cpp"
