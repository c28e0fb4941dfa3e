#include "cardaudio/cardaudiowidget.h"

#include "base/settings.h"
#include "ui/sharedstyle.h"

#include "ui_cardaudiowidget.h"

namespace kyv::vyro::gui {

CardAudioWidget::CardAudioWidget(QWidget *parent) : ContentsOnShowPage(parent)
{
    makeContentsUnlessOnShow();
}

void CardAudioWidget::makeContents()
{
    m_ui = std::make_unique<Ui::CardAudioWidget>();
    Ui::CardAudioWidget &ui = *m_ui;
    ui.setupUi(this);

    SdDirSelectToolButton *selector = ui.sdDirSelectButton;
    WaveFileTreeView *pcList = ui.pcWaveFileTreeView;
    CardAudioPlayOnlyTreeView *cardList = ui.cardAudioPlayOnlyTreeView;
    QProgressBar *bar = ui.sdProgressBar;

    connect(selector, qOverload<QString>(&SdDirSelectToolButton::selected), pcList,
            qOverload<>(&WaveFileTreeView::reload));
    connect(selector, qOverload<QDir>(&SdDirSelectToolButton::selected), cardList,
            qOverload<QDir>(&CardAudioPlayOnlyTreeView::reload));
    connect(ui.audioReloadButton, &QToolButton::clicked, pcList, qOverload<>(&WaveFileTreeView::reload));
    connect(ui.audioReloadButton, &QToolButton::clicked, cardList, qOverload<>(&CardAudioPlayOnlyTreeView::reload));
    connect(cardList, &CardAudioTreeView::cardLoadFailed, bar, &QWidget::hide);
    connect(cardList, &CardAudioTreeView::cardLoadSucceeded, bar, &QWidget::show);
    // After both lists: a click reloads them, then the selector announces its folder again.
    connect(ui.audioReloadButton, &QToolButton::clicked, selector, &SdDirSelectToolButton::selectLastSelectedItem);
    connect(selector, qOverload<QString>(&SdDirSelectToolButton::selected), selector,
            &SdDirSelectToolButton::setButtonText);
    connect(pcList, &AbstractWaveFileTreeView::notifyError, this, &CardAudioWidget::notifyError);
    connect(cardList, &BaseTreeView::allReloadRequired, ui.audioReloadButton, &QToolButton::click);
    connect(pcList, &BaseTreeView::allReloadRequired, ui.audioReloadButton, &QToolButton::click);
    connect(cardList, &CardAudioTreeView::requireAudioSizeReset, bar, &QProgressBar::reset, Qt::DirectConnection);
    // Queued: the bar takes its range and value after the list's reload has returned.
    connect(cardList, &CardAudioTreeView::notifyAudioSizeCurrent, bar, &QProgressBar::setValue,
            Qt::QueuedConnection);
    connect(cardList, &CardAudioTreeView::notifyAudioSizeTotal, bar, &QProgressBar::setMaximum,
            Qt::QueuedConnection);

    selector->setSdDirToMenu();
    selector->selectSpecifiedPathItem(etc::Settings::get()->m_sdCardDirectory);
    // Only now: the initial selection leaves the setting as it was.
    connect(selector, qOverload<QDir>(&SdDirSelectToolButton::selected), this,
            &CardAudioWidget::sdCardDirectoryChanged);

    bar->setStyle(sharedFusionStyle());
    if (m_communicator)
        setKeyboardCommunicator(m_communicator);
}

CardAudioWidget::~CardAudioWidget() = default;

void CardAudioWidget::setKeyboardCommunicator(comm::KeyboardCommunicator *communicator)
{
    m_communicator = communicator;
    if (!m_ui)
        return;
    m_ui->pcWaveFileTreeView->m_communicator = communicator;
    m_ui->cardAudioPlayOnlyTreeView->m_communicator = communicator;
}

QList<QObject *> CardAudioWidget::commandWidgets() const
{
    if (!m_ui)
        return {};
    return {m_ui->pcWaveFileTreeView, m_ui->cardAudioPlayOnlyTreeView};
}

void CardAudioWidget::reload()
{
    // Asked for before the first show (a window never shown): the contents come now.
    ensureContents();
    m_ui->audioReloadButton->click();
}

void CardAudioWidget::sdCardDirectoryChanged(QDir dir)
{
    // "Nothing selected" (the card was removed) is a relative folder: the card chosen
    // last stays remembered for when it comes back.
    if (dir.isRelative())
        return;
    etc::Settings *settings = etc::Settings::get();
    settings->m_sdCardDirectory = dir.absolutePath();
    settings->save();
}

}  // namespace kyv::vyro::gui

#include "moc_cardaudiowidget.cpp"
