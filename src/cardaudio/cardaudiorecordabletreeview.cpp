/*
 * Keeps the recordable-audio list at a fixed height of a header plus five rows. The height is
 * worked out again after construction, after each reload and after each font change, since each of
 * these can change the header or row height.
 */
#include "cardaudio/cardaudiorecordabletreeview.h"

#include <QEvent>
#include <QHeaderView>

namespace kyv::vyro::gui {

CardAudioRecordableTreeView::CardAudioRecordableTreeView(QWidget *parent)
    : CardAudioTreeView(parent)
{
    fixHeight();
}

QIcon CardAudioRecordableTreeView::icon(const file::CardAudioInfo &) const
{
    static const QIcon wv7(QStringLiteral(":/images/wv7.png"));
    return wv7;
}

void CardAudioRecordableTreeView::reload(QDir sdDir)
{
    CardAudioTreeView::reload(sdDir);
    fixHeight();
}

void CardAudioRecordableTreeView::reload()
{
    CardAudioTreeView::reload();
    fixHeight();
}

void CardAudioRecordableTreeView::changeEvent(QEvent *event)
{
    CardAudioTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        fixHeight();
}

void CardAudioRecordableTreeView::fixHeight()
{
    // With an empty model the row height counts as 0, so only the header and the 10 pixels remain.
    const int row = model()->rowCount() > 0 ? rowHeight(model()->index(0, 0)) : 0;
    // Example: a 24-pixel header and 20-pixel rows give 24 + 100 + 10 = 134 pixels.
    const int height = header()->sizeHint().height() + 5 * row + 10;
    setMinimumHeight(height);
    setMaximumHeight(height);
}

}  // namespace kyv::vyro::gui

#include "moc_cardaudiorecordabletreeview.cpp"
