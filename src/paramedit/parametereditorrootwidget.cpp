#include "paramedit/parametereditorrootwidget.h"

#include "base/scopedcount.h"

#include "base/datacategory.h"
#include "base/samplingdatacategory.h"
#include "base/tonedatacategory.h"
#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "editor/editorpartslineedit.h"
#include "editor/editorscopedguards.h"
#include "editor/editorwidgetbase.h"
#include "editor/undobuffer.h"
#include "editors/dsp/tonedspeditorwidget.h"
#include "editors/mixer/mixereditorwidget.h"
#include "editors/mixer/speceditorwidget.h"
#include "editors/performance/patchetceffectunitwidget.h"
#include "editors/sampling/samplingsplitinstunitwidget.h"
#include "editors/sampling/samplingsplitwaveparamunitwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "files/zqfile.h"
#include "paramedit/drumeditorwidgetforpublish.h"
#include "paramedit/dspeditorwidgetforpublish.h"
#include "paramedit/latelinkqueue.h"
#include "paramedit/melodyeditorwidgetforpublish.h"
#include "paramedit/parametereditorpage.h"
#include "paramedit/parametereditorshownfit.h"
#include "paramedit/parametereditorwidget.h"
#include "paramedit/patcheditorwidgetforpublish.h"
#include "paramedit/samplingeditorwidgetforpublish.h"
#include "paramedit/samplingsplitunitwidgetforpublish.h"
#include "paramedit/syntheditorwidgetforpublish.h"
#include "psdata/dspareaswitchinfo.h"
#include "psdata/performanceareaswitchinfo.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/settingareaswitchinfo.h"
#include "psdata/toneareaswitchinfo.h"
#include "ui/detachabletabwidget.h"
#include "ui/messagedialog.h"
#include "ui/panellook.h"
#include "ui/waitingnotifierwindow.h"
#include "ui_parametereditorrootwidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QMap>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <utility>

namespace kyv::ped::gui {

namespace PS = kyv::vyro::sysex::PS;
using Category = kyv::vyro::sysex::PS::Category;
using kyv::ted::gui::UndoBuffer;

namespace {

// Nothing done while the editors are built or filled becomes an undo step.
class RootGlobalUndoLock
{
public:
    RootGlobalUndoLock() { UndoBuffer::lockGlobal(); }
    ~RootGlobalUndoLock() { UndoBuffer::unlockGlobal(); }
    RootGlobalUndoLock(const RootGlobalUndoLock &) = delete;
    RootGlobalUndoLock &operator=(const RootGlobalUndoLock &) = delete;
};

// The Tone tab reports four steps for each of its four tab pages; together they take
// the first 60 % of the build.
constexpr int s_rootToneTabPages = 4;
constexpr double s_rootToneTabShare = 0.6;

// The algorithm list that every DSP editor of the Parameter Edit page shows.
const char *const s_rootDspListPath = ":/dsp/dsp.lst";

// The page's name field goes to the tab's tool bar; on the page it stays hidden.
void rootUseAsDataName(ParameterEditorPage *page, QLineEdit *edit)
{
    if (auto *name = qobject_cast<kyv::ted::gui::EditorPartsLineEdit *>(edit))
        name->m_dataNameMode = true;
    page->m_dataNameLineEdit = edit;
    if (edit)
        edit->hide();
}

QByteArray rootEmptyData(Category category)
{
    const kyv::vyro::data::DataCategory *dataCategory = kyv::vyro::data::DataCategory::fromPsId(category, 0);
    return dataCategory ? dataCategory->emptyData(0) : QByteArray();
}

}  // namespace

ParameterEditorRootWidget::ParameterEditorRootWidget(QWidget *parent)
    : ContentsOnShowPage(parent)
{
    makeContentsUnlessOnShow();
}

void ParameterEditorRootWidget::makeContents()
{
    m_ui = std::make_unique<Ui::ParameterEditorRootWidget>();
    m_ui->setupUi(this);
    for (ParameterEditorWidget *tab :
         {m_ui->tabPatch, m_ui->tabTone, m_ui->tabDsp, m_ui->tabMixer, m_ui->tabSpec}) {
        connect(tab, &ParameterEditorWidget::keyboardCurrentAreaChanged, this,
                &ParameterEditorRootWidget::propagateKeyboardCurrentAreaChanging);
        // A file loaded into the Tone or DSP tab brings its DSP to the other one.
        connect(tab, &ParameterEditorWidget::syncDspRequired, this,
                qOverload<ParameterEditorWidget *>(&ParameterEditorRootWidget::syncDsp));
        tab->setRootWidget(this);
    }
    connect(m_ui->tabTone, &ParameterEditorWidget::pcCurrentAreaChanged, this,
            &ParameterEditorRootWidget::pcCurrentAreaChanged);
    // A tab widget made after the start-up restore restores the tabs saved as detached
    // when it is first shown, their windows shown at once: each tab is built before it
    // leaves, while its page is hidden, as those of the start-up restore are before their
    // windows show (parts added to a shown window would stay hidden).
    connect(m_ui->tabWidget, &kyv::vyro::gui::DetachableTabWidget::tabAboutToDetach, this,
            [this](QWidget *page) {
                if (!m_shown && m_ui->tabWidget->isVisible())
                    buildTab(qobject_cast<ParameterEditorWidget *>(page));
            });
    if (m_initialized)
        prepareTabBuilds();
}

ParameterEditorRootWidget::~ParameterEditorRootWidget()
{
    // A page never made is not made now: deleting the current page shows the next one.
    for (const QPointer<ParameterEditorPage> &page : std::as_const(m_tonePages)) {
        if (page)
            page->setBuilder(nullptr);
    }
    // The split units carry the first wave-parameter units' dials: the pages go first,
    // then the units that were made without a parent.
    for (const QPointer<ParameterEditorPage> &page : std::as_const(m_tonePages))
        delete page.data();
    m_parentlessUnits.clear();
}

void ParameterEditorRootWidget::initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    RootGlobalUndoLock noUndo;

    // The steps and their progress stay in the build's order; each tab's editors are
    // made when the tab is first shown (or when a link between the tabs needs them).
    emit signalInitializeProgress(0.0);
    for (int page = 0; page < s_rootToneTabPages; ++page) {
        for (int step = 0; step < 4; ++step) {
            const double progress = (4 * page + step) * s_rootToneTabShare / (4 * s_rootToneTabPages);
            if (page != 0 || step != 0)
                emit signalInitializeProgress(progress);
        }
    }
    emit signalInitializeProgress(0.6);
    emit signalInitializeProgress(0.7);
    emit signalInitializeProgress(0.85);
    emit signalInitializeProgress(1.0);
    // A page that left its form for its first show registers the builds when it makes it.
    if (hasContents())
        prepareTabBuilds();
}

void ParameterEditorRootWidget::prepareTabBuilds()
{
    // The Performance and Mixer tabs read one set of performance lists: installed now,
    // whichever tab is built first converts its data through the lists of both.
    kyv::ted::gui::PatchEditorWidgetForPublish::installPublishItemLists();
    connectLateLinks();
    m_pendingBuilds.insert(m_ui->tabTone, [this] { initializeTabTone(); });
    m_pendingBuilds.insert(m_ui->tabDsp, [this] { initializeTabDsp(); });
    m_pendingBuilds.insert(m_ui->tabPatch, [this] { initializeTabPatch(); });
    m_pendingBuilds.insert(m_ui->tabMixer, [this] { initializeTabMixer(); });
    m_pendingBuilds.insert(m_ui->tabSpec, [this] { initializeTabSpec(); });
    for (ParameterEditorWidget *tab :
         {m_ui->tabPatch, m_ui->tabTone, m_ui->tabDsp, m_ui->tabMixer, m_ui->tabSpec}) {
        tab->installEventFilter(this);
        if (tab->isVisible())
            buildTab(tab);
    }
}

void ParameterEditorRootWidget::buildAllTabs()
{
    ensureContents();
    for (ParameterEditorWidget *tab :
         {m_ui->tabPatch, m_ui->tabTone, m_ui->tabDsp, m_ui->tabMixer, m_ui->tabSpec})
        buildTab(tab);
    for (const QPointer<ParameterEditorPage> &page : std::as_const(m_tonePages)) {
        if (page)
            page->ensureBuilt();
    }
}

void ParameterEditorRootWidget::buildTab(ParameterEditorWidget *tab)
{
    const std::function<void()> build = m_pendingBuilds.take(tab);
    if (!build)
        return;
    RootGlobalUndoLock noUndo;
    // A tab's editors read values the keyboard holds as they are made: those requests
    // wait as the ones behind the waiting window do, so that the windows stay alive
    // while the tab is built (on entering the mode, at 20 ms latency, for a quarter of a
    // second). The window itself is not shown for a build this short.
    kyv::vyro::gui::WaitingNotifierWindow keyboardWait(this);
    build();
}

ParameterEditorWidget *ParameterEditorRootWidget::builtTab(ParameterEditorWidget *tab)
{
    buildTab(tab);
    return tab;
}

bool ParameterEditorRootWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (auto *tab = qobject_cast<ParameterEditorWidget *>(watched))
            buildTab(tab);
    }
    return QWidget::eventFilter(watched, event);
}

void ParameterEditorRootWidget::showEvent(QShowEvent *event)
{
    ContentsOnShowPage::showEvent(event);
    m_shown = true;
}

void ParameterEditorRootWidget::setDetachedWindowVisibles(bool visible)
{
    m_detachedVisible = visible;
    // Without its form the page has no detached window to hide (the main window says so
    // at each page change, its start-up's too); a tab widget made later restores its
    // windows when it is first shown.
    if (!visible && !hasContents())
        return;
    ensureContents();
    // A detached tab shows in its own window, never as the tab: it is built before that
    // window appears.
    if (visible) {
        for (int i = 0; i < m_ui->tabWidget->count(); ++i) {
            if (m_ui->tabWidget->isDetached(i))
                buildTab(qobject_cast<ParameterEditorWidget *>(m_ui->tabWidget->widget(i)));
        }
    }
    m_ui->tabWidget->setDetachedWindowVisibles(visible);
    m_ui->tabTone->setDetachedWindowVisibles(visible);
    m_ui->tabPatch->setDetachedWindowVisibles(visible);
    m_ui->tabMixer->setDetachedWindowVisibles(visible);
}

// ---- the tab builders ----

namespace {

// A page made where it stays, in the tab's stack, holding the panel look while it is
// still empty: a page whose editor is made whole in its constructor has its panels
// styled as they are made, before they are first measured.
ParameterEditorPage *newStyledPage(ParameterEditorWidget *tab)
{
    auto *page = new ParameterEditorPage(tab->pages());
    kyv::vyro::gui::applyPanelLook(page, ParameterEditorWidget::panelStyleSheet());
    return page;
}

}  // namespace

void ParameterEditorRootWidget::initializeTabTone()
{
    ParameterEditorWidget *tab = m_ui->tabTone;
    // The four timbre pages, each made the first time it is shown or its editors are
    // needed: the first, current one at once, the others when a tone of their family is
    // chosen.
    const Category families[] = {PS::Synth, PS::Melody, PS::Drum, PS::Sampling};
    QList<ParameterEditorPage *> pages;
    QList<Category> categories;
    for (const Category category : families) {
        auto *page = new ParameterEditorPage;
        // The page holds the editors' panel look while it is still empty: the panels
        // made in it later take it as they are made (see setupEditorWidget).
        kyv::vyro::gui::applyPanelLook(page, ParameterEditorWidget::panelStyleSheet());
        page->setPsIndividualInfo(category, new kyv::vyro::data::ToneAreaSwitchInfo(category, page));
        page->setBuilder([this, page, category] {
            RootGlobalUndoLock noUndo;
            buildTonePage(page, category);
        });
        pages << page;
        categories << category;
        m_tonePages << page;
    }
    tab->initialize(pages, categories);
}

void ParameterEditorRootWidget::buildTonePage(ParameterEditorPage *page, Category family)
{
    using namespace kyv::ted::gui;
    ParameterEditorWidget *tab = m_ui->tabTone;
    // The tone page first: it stays the first child and the first in the focus chain.
    auto *tone = new ToneEditorWidget(page);
    EditorWidgetBase *timbre = nullptr;
    switch (family) {
    case PS::Synth:
        m_synthPage = new SynthEditorWidgetForPublish(page);
        timbre = m_synthPage;
        break;
    case PS::Melody:
        timbre = new MelodyEditorWidgetForPublish(page);
        break;
    case PS::Drum:
        timbre = new DrumEditorWidgetForPublish(page);
        break;
    default:
        timbre = new SamplingEditorWidgetForPublish(page);
        break;
    }
    // The Tone tab follows part 1 itself; the tone page must not move it.
    tone->m_syncPartEnabled = false;
    tone->setDspListResourcePath(QString::fromLatin1(s_rootDspListPath));
    // The DSP tab edits the tone's DSP here: the tone page's own DSP window seldom opens.
    tone->makeDspWindowWhenOpened();
    tab->setupEditorWidget(tone);
    tab->setupEditorWidget(timbre);
    const Category category = timbre->category();
    tone->setupForPublish();
    timbre->setupForPublish();

    auto *row = new QHBoxLayout(page);
    row->addWidget(tone);
    row->addWidget(timbre);
    row->setContentsMargins(0, 0, 0, 0);
    if (QLayout *own = timbre->layout())
        own->setContentsMargins(0, 0, 0, 0);
    tone->hide();

    if (category == PS::Sampling)
        initializeTabTone_Sampling(timbre, page);
    page->m_editorWidgets << timbre << tone;
    if (auto *mixin = dynamic_cast<TimbreEditorWidgetForPublishMixin *>(timbre))
        mixin->assignToneEditorWidget(tone);
    rootUseAsDataName(page, tone->nameLineEdit());

    const QSharedPointer<kyv::vyro::file::ZqFile> file = getLoadedZqfFile(category, rootEmptyData(category));
    initializeByZqFile(tone, file.data());
    initializeByZqFile(timbre, file.data());
    // What the page sends to the other tabs is connected once it holds its first data:
    // a page built late must not spread its empty set over values edited meanwhile.
    connect(tone, &ToneEditorWidget::dspLineSelectChanged, this,
            &ParameterEditorRootWidget::toneDspLineSelectChanged);
    connect(tone, &ToneEditorWidget::parameterChanged, this,
            &ParameterEditorRootWidget::onToneParameterChanged);
    m_toneEditors.insert(family, tone);
    m_toneLinks[family].open();
}

void ParameterEditorRootWidget::initializeTabTone_Sampling(kyv::ted::gui::EditorWidgetBase *samplingPage,
                                                           ParameterEditorPage *page)
{
    using namespace kyv::ted::gui;
    ParameterEditorWidget *tab = m_ui->tabTone;
    const kyv::vyro::data::SamplingDataCategory *sampling = kyv::vyro::data::samplingDataCategory();
    const QSharedPointer<kyv::vyro::file::ZqFile> file =
        getLoadedZqfFile(PS::Sampling, sampling ? sampling->emptyData(0) : QByteArray());

    // Each unit holds one set of the tone's data; the root owns them, nothing shows them.
    const auto adopt = [&](EditorWidgetBase *unit) {
        m_parentlessUnits.emplace_back(unit);
        tab->setupEditorWidget(unit);
        initializeByZqFile(unit, file.data());
        unit->setupForPublish();
        page->m_editorWidgets << unit;
    };
    QList<EditorWidgetBase *> waveParams;
    for (int i = 0; i < 10; ++i) {
        auto *unit = new SamplingSplitWaveParamUnitWidget;
        adopt(unit);
        waveParams << unit;
    }
    auto *samplingEditor = qobject_cast<SamplingEditorWidget *>(samplingPage);
    if (samplingEditor) {
        const QList<SamplingSplitUnitWidget *> &splits = samplingEditor->splitUnits();
        for (qsizetype i = 0; i < splits.size() && i < waveParams.size(); ++i) {
            if (auto *split = qobject_cast<SamplingSplitUnitWidgetForPublish *>(splits.at(i)))
                split->assignWaveParamUnit(waveParams.at(i));
        }
    }
    for (int i = 0; i < 10; ++i)
        adopt(new SamplingSplitInstUnitWidget);
}

void ParameterEditorRootWidget::initializeTabDsp()
{
    ParameterEditorWidget *tab = m_ui->tabDsp;
    auto *page = newStyledPage(tab);
    auto *dsp = new kyv::ted::gui::DspEditorWidgetForPublish(page);
    auto *info = new kyv::vyro::data::DspAreaSwitchInfo(page);
    connect(dsp, &kyv::ted::gui::DspEditorWidget::algorithmTypeChanged, tab,
            &ParameterEditorWidget::setWidgetVisiblesForDsp);
    dsp->m_dspListResourcePath = QString::fromLatin1(s_rootDspListPath);
    page->setPsIndividualInfo(dsp->category(), info);
    page->m_editorWidgets = {dsp};
    rootUseAsDataName(page, dsp->nameLineEdit());
    tab->setupEditorWidget(dsp);
    const QSharedPointer<kyv::vyro::file::ZqFile> file = getLoadedZqfFile(PS::Dsp, rootEmptyData(PS::Dsp));
    initializeByZqFile(dsp, file.data());
    tab->initialize(page);
    dsp->setupForPublish();

    if (kyv::ted::data::PsDataContainer *container = dsp->container())
        container->watchAll(this, [this, container](const kyv::ted::data::PsDataContainer::Change &change) {
            emit dspPsDataChanged(container, container->getKey(change.id, change.block, change.index));
        });
    tab->setProperty("RESIZE_AT_DETACH", true);
    m_dspPage = dsp;
    m_dspLinks.open();
}

void ParameterEditorRootWidget::initializeTabPatch()
{
    using kyv::ted::gui::PatchEditorWidgetForPublish;
    ParameterEditorWidget *tab = m_ui->tabPatch;
    auto *page = newStyledPage(tab);
    auto *patch = new PatchEditorWidgetForPublish(page);
    connect(patch, &PatchEditorWidgetForPublish::part1ToneSent, this, &ParameterEditorRootWidget::reloadTone);
    tab->setupEditorWidget(patch);

    const kyv::vyro::data::DataCategory *performance = kyv::vyro::data::DataCategory::fromPsId(PS::Patch, 0);
    if (performance)
        m_ui->tabWidget->setTabIcon(m_ui->tabWidget->indexOf(tab), performance->iconSmall());
    const QSharedPointer<kyv::vyro::file::ZqFile> file =
        getLoadedZqfFile(PS::Patch, rootEmptyData(PS::Patch));
    initializeByZqFile(patch, file.data());
    patch->setupForPublish();
    // The page's own tab row asks for a token minimum only; on this tab the page keeps
    // the room its zones need, and scrolls when the window is smaller.
    if (auto *tabs = patch->findChild<QTabWidget *>(QStringLiteral("tabWidget"), Qt::FindDirectChildrenOnly))
        tabs->setMinimumSize(0, 0);

    auto *row = new QHBoxLayout(page);
    row->addWidget(patch);
    row->setContentsMargins(0, 0, 0, 0);
    auto *info = new kyv::vyro::data::PerformanceAreaSwitchInfo(page);
    page->setPsIndividualInfo(patch->category(), info);
    rootUseAsDataName(page, patch->nameLineEdit());
    page->m_editorWidgets = {patch};
    tab->initialize(page);
    patch->changeZoneMidiTabVisibleByKeyboard();
    // Until the tab reads a performance (or opens a file) its zones hold the empty
    // file's tones, not the keyboard's: the zone buttons say so.
    patch->setPartTonesUnread(tab->pcArea() < 0);
    m_patchEditorWidget = patch;
    routeDspSelection(patch->effectUnit());
    // Connected once the page holds its first data (see buildTonePage).
    connect(patch, &PatchEditorWidgetForPublish::part1234ChangedFromInternal, this,
            &ParameterEditorRootWidget::zonePart1234Changed);
    linkEffectTwins();
    m_patchLinks.open();
}

void ParameterEditorRootWidget::initializeTabMixer()
{
    using kyv::ted::gui::MixerEditorWidget;
    ParameterEditorWidget *tab = m_ui->tabMixer;
    auto *page = newStyledPage(tab);
    auto *mixer = new MixerEditorWidget(page);
    connect(mixer, &MixerEditorWidget::part1ToneSent, this, &ParameterEditorRootWidget::reloadTone);
    tab->setupEditorWidget(mixer);
    tab->hideWidgetsForMixer();
    tab->changeReloadButtonBehavior();

    const QSharedPointer<kyv::vyro::file::ZqFile> file =
        getLoadedZqfFile(PS::Patch, rootEmptyData(PS::Patch));
    initializeByZqFile(mixer, file.data());
    mixer->setupForPublish();

    auto *row = new QHBoxLayout(page);
    row->addWidget(mixer);
    row->setContentsMargins(0, 0, 0, 0);
    auto *info = new kyv::vyro::data::PerformanceAreaSwitchInfo(page);
    page->setPsIndividualInfo(mixer->category(), info);
    page->m_editorWidgets = {mixer};
    tab->initialize(page);
    m_mixerEditorWidget = mixer;
    routeDspSelection(mixer->effectUnit());
    // Connected once the page holds its first data (see buildTonePage).
    connect(mixer, &MixerEditorWidget::dspStateChangedForTone, this,
            &ParameterEditorRootWidget::lineSelectStateChanged_PatchToTone);
    connect(mixer, &MixerEditorWidget::part1234ChangedFromInternal, this,
            &ParameterEditorRootWidget::mixerPart1234Changed);
    linkEffectTwins();
    {
        const kyv::vyro::etc::ScopedFlag catchingUp(m_mixerLineRelayHeld);
        m_mixerLinks.open();
    }
}

void ParameterEditorRootWidget::routeDspSelection(kyv::ted::gui::PatchEtcEffectUnitWidget *unit)
{
    using kyv::ted::gui::PatchEtcEffectUnitWidget;
    if (!unit)
        return;
    connect(unit, &PatchEtcEffectUnitWidget::dspSelectRequired, this,
            [this] { builtTab(m_ui->tabDsp)->clickDataSelectButton(); });
    connect(unit, &PatchEtcEffectUnitWidget::dspSelected, this,
            [this](Category category, MemType memType, int area) {
                builtTab(m_ui->tabDsp)->onSelectData(category, memType, area);
            });
}

void ParameterEditorRootWidget::linkEffectTwins()
{
    using kyv::ted::gui::PatchEtcEffectUnitWidget;
    PatchEtcEffectUnitWidget *patchUnit = m_patchEditorWidget ? m_patchEditorWidget->effectUnit() : nullptr;
    PatchEtcEffectUnitWidget *mixerUnit = m_mixerEditorWidget ? m_mixerEditorWidget->effectUnit() : nullptr;
    if (patchUnit && mixerUnit) {
        patchUnit->setTwin(mixerUnit);
        mixerUnit->setTwin(patchUnit);
        return;
    }
    // The first of the two built: what its unit would mirror reaches the other when
    // that is built (each key's value as it is then).
    PatchEtcEffectUnitWidget *unit = patchUnit ? patchUnit : mixerUnit;
    LateLinkQueue *twinLinks = patchUnit ? &m_mixerLinks : &m_patchLinks;
    if (!unit || !unit->container())
        return;
    kyv::ted::data::PsDataContainer *source = unit->container();
    source->watchAll(unit, [unit, source, twinLinks](const kyv::ted::data::PsDataContainer::Change &change) {
        if (twinLinks->isOpen())
            return;
        const QString key = source->getKey(change.id, change.block, change.index);
        twinLinks->call(QStringLiteral("twin|") + key,
                        [unit, source, key] { unit->onPsDataChanged(source, key); });
    });
}

void ParameterEditorRootWidget::connectLateLinks()
{
    using kyv::ted::gui::PatchEtcEffectUnitWidget;
    using kyv::ted::gui::ToneEditorWidget;
    const Category families[] = {PS::Synth, PS::Melody, PS::Drum, PS::Sampling};
    // Each family's tone page, now or when it is built.
    const auto toTones = [this, families](const QString &key,
                                          const std::function<void(ToneEditorWidget *)> &call) {
        for (const Category family : families)
            m_toneLinks[family].call(key, [this, family, call] {
                if (ToneEditorWidget *tone = m_toneEditors.value(family))
                    call(tone);
            });
    };
    const auto mixerEffect = [this](const std::function<void(PatchEtcEffectUnitWidget *)> &call) {
        if (PatchEtcEffectUnitWidget *unit = m_mixerEditorWidget->effectUnit())
            call(unit);
    };

    connect(this, &ParameterEditorRootWidget::dspAreaChanged, this, [this, mixerEffect](int area) {
        m_patchLinks.call(QStringLiteral("dspArea"),
                          [this, area] { emit m_patchEditorWidget->dspNumberChangedFromExternal(area); });
        m_mixerLinks.call(QStringLiteral("dspArea"), [mixerEffect, area] {
            mixerEffect([area](PatchEtcEffectUnitWidget *unit) { unit->setDspNumberWithoutSend(area); });
        });
    });
    connect(this, &ParameterEditorRootWidget::part1ToneAreaChanged, this, [this](int area) {
        m_patchLinks.call(QStringLiteral("toneArea"),
                          [this, area] { emit m_patchEditorWidget->part1ToneAreaChangedFromExternal(area); });
        m_mixerLinks.call(QStringLiteral("toneArea"),
                          [this, area] { emit m_mixerEditorWidget->part1ToneAreaChangedFromExternal(area); });
    });
    connect(this, &ParameterEditorRootWidget::toneDspLineSelectChanged, this, [this, mixerEffect](bool on) {
        m_mixerLineMixHeldBack = false;
        {
            // The master line and part 1's line reach the Mixer one after the other (the
            // master line also through the Performance tab's effect twin); in between
            // the mix would tell the tones a state that was never meant.
            const kyv::vyro::etc::ScopedFlag held(m_mixerLineRelayHeld);
            m_patchLinks.call(QStringLiteral("dspLine"), [this, on] {
                emit m_patchEditorWidget->masterDspLineChangedFromExternal(on);
                emit m_patchEditorWidget->part1DspLineChangedFromExternal(on);
            });
            m_mixerLinks.call(QStringLiteral("dspLine"), [this, mixerEffect, on] {
                emit m_mixerEditorWidget->part1DspLineChangedFromExternal(on);
                mixerEffect([on](PatchEtcEffectUnitWidget *unit) { unit->setDspLineWithoutSend(on); });
            });
        }
        // Where the mix changed on the way, the tones hear the mix the lines ended in, once.
        if (!std::exchange(m_mixerLineMixHeldBack, false))
            return;
        if (const kyv::ted::data::PsDataContainer *mix =
                m_mixerEditorWidget ? m_mixerEditorWidget->container() : nullptr)
            emit lineSelectStateChanged_PatchToTone(
                mix->getDataAsPsValue(kyv::PsId::Patch::SgMasterLineSelect.id, {}, 0) != 0 &&
                mix->getDataAsPsValue(kyv::PsId::Patch::SgPartLineSelect.id, {0}, 0) != 0);
    });
    connect(this, &ParameterEditorRootWidget::mixerPart1234Changed, this,
            [this, toTones](uint part, uint psId, const QString &value) {
                const QString key = QStringLiteral("part|%1|%2").arg(part).arg(psId);
                m_patchLinks.call(key, [this, part, psId, value] {
                    emit m_patchEditorWidget->part1234ChangedFromExternal(part, psId, value);
                });
                toTones(key, [part, psId, value](ToneEditorWidget *tone) {
                    tone->setFromPatch(part, psId, value);
                });
            });
    connect(this, &ParameterEditorRootWidget::zonePart1234Changed, this,
            [this, toTones](uint part, uint psId, const QString &value) {
                const QString key = QStringLiteral("part|%1|%2").arg(part).arg(psId);
                toTones(key, [part, psId, value](ToneEditorWidget *tone) {
                    tone->setFromPatch(part, psId, value);
                });
                m_mixerLinks.call(key, [this, part, psId, value] {
                    emit m_mixerEditorWidget->part1234ChangedFromExternal(part, psId, value);
                });
            });
    connect(this, &ParameterEditorRootWidget::lineSelectStateChanged_PatchToTone, this,
            [this, toTones](bool on) {
                if (m_mixerLineRelayHeld) {
                    m_mixerLineMixHeldBack = true;
                    return;
                }
                toTones(QStringLiteral("dspOnOff"),
                        [on](ToneEditorWidget *tone) { tone->setDspOnOffFromPatch(on); });
            });
    connect(this, &ParameterEditorRootWidget::midiDeviceConnectionSucceeded, this, [this] {
        m_patchLinks.call(QStringLiteral("keyboard"), [this] {
            m_patchEditorWidget->changeZoneMidiTabVisibleByKeyboard();
            emit m_patchEditorWidget->keyboardConnected();
        });
        m_toneLinks[PS::Synth].call(QStringLiteral("keyboard"), [this] {
            if (m_synthPage)
                emit m_synthPage->keyboardConnected();
        });
    });
    connect(this, &ParameterEditorRootWidget::pcCurrentAreaChanged, this, [this](Category category) {
        m_dspLinks.call(QStringLiteral("toneArea"),
                        [this, category] { m_dspPage->setRotSwVisibleByTimbre(category); });
    });
    connect(this, &ParameterEditorRootWidget::tonePsDataChanged, this,
            [this](kyv::ted::data::PsDataContainer *container, const QString &key) {
                m_dspLinks.call(QStringLiteral("tone|") + key,
                                [this, container, key] { m_dspPage->syncDspData(container, key); });
            });
}

void ParameterEditorRootWidget::initializeTabSpec()
{
    ParameterEditorWidget *tab = m_ui->tabSpec;
    auto *page = newStyledPage(tab);
    auto *spec = new kyv::ted::gui::SpecEditorWidget(page);
    auto *info = new kyv::vyro::data::SettingAreaSwitchInfo(page);
    page->setPsIndividualInfo(spec->category(), info);
    page->m_editorWidgets = {spec};
    tab->setupEditorWidget(spec);
    const kyv::vyro::data::DataCategory *settings = kyv::vyro::data::DataCategory::fromPsId(PS::Spec, 0);
    const QSharedPointer<kyv::vyro::file::ZqFile> file =
        getLoadedZqfFile(PS::Spec, settings ? settings->emptyData(0) : QByteArray());
    initializeByZqFile(spec, file.data());
    tab->initialize(page);
    tab->hideWidgetsForSetting();
    // The page has no layout: it keeps the size the tab gave it, and so does a detached
    // window of the tab.
    tab->setProperty("RESIZE_AT_DETACH", true);
}

// ---- initial data ----

QSharedPointer<kyv::vyro::file::ZqFile> ParameterEditorRootWidget::getLoadedZqfFile(Category category,
                                                                                    const QByteArray &data)
{
    const kyv::vyro::data::DataCategory *dataCategory = kyv::vyro::data::DataCategory::fromPsId(category, 0);
    if (!dataCategory)
        return {};
    QSharedPointer<kyv::vyro::file::AbstractFile> file = dataCategory->getFileFormatter();
    if (!file)
        return {};
    file->load(data);
    return file.dynamicCast<kyv::vyro::file::ZqFile>();
}

void ParameterEditorRootWidget::assignZqFileToPsData(kyv::ted::data::PsDataContainer *container,
                                                     const kyv::vyro::file::ZqFile *file)
{
    if (!container || !file)
        return;
    QHash<Category, QByteArray> bodies;
    for (const kyv::vyro::file::ZqFileBody &body : file->dataList())
        bodies.insert(body.category, body.data);
    if (bodies.contains(container->category()))
        kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(container,
                                                                    bodies.value(container->category()));
}

void ParameterEditorRootWidget::initializeByZqFile(kyv::ted::gui::EditorWidgetBase *editorPage,
                                                   const kyv::vyro::file::ZqFile *file)
{
    kyv::ted::data::PsDataContainer *container = editorPage->container();
    assignZqFileToPsData(container, file);
    container->setInitialValues(container->data());
    container->clear(false);
    editorPage->setPsData(container);
}

// ---- links between the tabs ----

void ParameterEditorRootWidget::propagateKeyboardCurrentAreaChanging(Category category, MemType memType,
                                                                     int area)
{
    if (kyv::vyro::data::ToneDataCategory::isFamily(category)) {
        if (m_toneLinkActive)
            return;
        const kyv::ted::gui::ScopedFlag running(m_toneLinkActive);
        uint reverb = 0;
        uint chorus = 0;
        bool line = false;
        const bool read = receiveEffectParams(category, reverb, chorus, line);
        reloadDsp();
        const kyv::vyro::data::ToneAreaSwitchInfo info(category);
        emit part1ToneAreaChanged(ParameterEditorWidget::getPsNumber(category, memType, area, &info));
        emit dspAreaChanged(0);
        // The tone keeps the sends and line select it had before the other tabs reacted.
        if (read)
            sendEffectParams(category, reverb, chorus, line);
    } else if (category == PS::Patch) {
        if (m_patchLinkActive)
            return;
        const kyv::ted::gui::ScopedFlag running(m_patchLinkActive);
        uint reverb = 0;
        uint chorus = 0;
        bool line = false;
        const bool partRead = receiveEffectParams(PS::Patch, reverb, chorus, line);
        uint masterLine = 0;
        uint dspNumber = 0;
        const bool masterRead = receiveMasterEffectParams(masterLine, dspNumber);
        reloadTone();
        if (masterRead)
            sendMasterEffectParams(masterLine, dspNumber);
        if (partRead)
            sendEffectParams(PS::Patch, reverb, chorus, line);
    } else if (category == PS::Dsp) {
        if (m_dspLinkActive)
            return;
        const kyv::ted::gui::ScopedFlag running(m_dspLinkActive);
        const kyv::vyro::data::DspAreaSwitchInfo info;
        emit dspAreaChanged(ParameterEditorWidget::getPsNumber(PS::Dsp, memType, area, &info));
    }
}

void ParameterEditorRootWidget::reloadDsp()
{
    ensureContents();
    switch (m_reloadMode) {
    case 0:
        builtTab(m_ui->tabDsp)->reloadKeyboardToPc();
        break;
    case 1:
        builtTab(m_ui->tabDsp)->selectDataByKeyboardCurrent();
        break;
    case 2:
        builtTab(m_ui->tabDsp)->changeKeyboardCurrentArea();
        break;
    default:
        break;
    }
}

void ParameterEditorRootWidget::reloadTone()
{
    ensureContents();
    switch (m_reloadMode) {
    case 0:
        builtTab(m_ui->tabTone)->reloadKeyboardToPc();
        break;
    case 1:
        builtTab(m_ui->tabTone)->selectDataByKeyboardCurrent();
        break;
    case 2: {
        ParameterEditorWidget *tone = builtTab(m_ui->tabTone);
        kyv::ted::gui::EditorWidgetBase *patch = builtTab(m_ui->tabPatch)->getEditorWidget(PS::Patch);
        if (!patch || !patch->container())
            break;
        const uint toneNumber =
            patch->container()->getDataAsPsValue(kyv::PsId::Patch::SgPartToneNum.id, {0}, 0);
        const kyv::vyro::data::ToneAreaSwitchInfo info;
        Category timbre = PS::NoCategory;
        bool preset = false;
        unsigned int timbreArea = 0;
        info.toneNumToMemTypeAndArea(toneNumber, &timbre, &preset, &timbreArea);
        const MemType memType = preset ? PS::Preset : PS::Store;
        // The keyboard is to play the performance's part-1 tone. Standing on it, the Tone
        // tab switches the keyboard to it again (its edits go out with the send that
        // follows). Standing on another tone, or on none, the tab selects part 1's tone
        // as a choice does, with that tone's data: switching its own area instead would
        // play the tone it stood on, or label its page with a tone whose data it does
        // not hold, which the send that follows would write into the keyboard's edit
        // tone. A tone it has no page for is left to the performance's own send.
        if (tone->pcCategory() == timbre && tone->pcMemType() == memType && tone->pcArea() == int(timbreArea))
            tone->changeKeyboardCurrentArea();
        else
            tone->onSelectData(timbre, memType, int(timbreArea));
        break;
    }
    default:
        break;
    }
}

void ParameterEditorRootWidget::tellFittedFromKeyboard(const QStringList &changes)
{
    const bool pending = !m_keyboardFits.isEmpty();
    for (const QString &change : changes) {
        if (!m_keyboardFits.contains(change))
            m_keyboardFits.append(change);
    }
    if (pending || m_keyboardFits.isEmpty())
        return;
    // Told when the please-wait window is gone: a box opened inside a switch would run
    // the event loop in the middle of it.
    QTimer::singleShot(0, this, [this] {
        kyv::vyro::gui::MessageDialog::showWarning(
            ParameterEditorShownFit::keyboardNote(std::exchange(m_keyboardFits, {})));
    });
}

void ParameterEditorRootWidget::selectDspByKeyboardCurrent()
{
    ensureContents();
    builtTab(m_ui->tabDsp)->selectDataByKeyboardCurrent();
}

void ParameterEditorRootWidget::reloadPcToKeyboardDangled(Category category)
{
    ensureContents();
    if (kyv::vyro::data::ToneDataCategory::isFamily(category)) {
        builtTab(m_ui->tabDsp)->reloadPcToKeyboard();
    } else if (category == PS::Patch) {
        builtTab(m_ui->tabTone)->reloadPcToKeyboard();
        builtTab(m_ui->tabDsp)->reloadPcToKeyboard();
    }
}

void ParameterEditorRootWidget::onToneParameterChanged(uint psId, QString value)
{
    uint patchId = 0;
    if (psId == kyv::PsId::Tone::SysFxSendChoSend.id)
        patchId = kyv::PsId::Patch::SgPartChoSend.id;
    else if (psId == kyv::PsId::Tone::SysFxSendRevSend.id)
        patchId = kyv::PsId::Patch::SgPartRevSend.id;
    else
        return;
    emit mixerPart1234Changed(0, patchId, value);
    emit zonePart1234Changed(0, patchId, value);
}

void ParameterEditorRootWidget::syncDsp(ParameterEditorWidget *tab)
{
    ensureContents();
    if (tab == m_ui->tabTone)
        syncDsp(m_ui->tabTone, m_ui->tabDsp);
    else if (tab == m_ui->tabDsp)
        syncDsp(m_ui->tabDsp, m_ui->tabTone);
}

void ParameterEditorRootWidget::syncDsp(ParameterEditorWidget *from, ParameterEditorWidget *to)
{
    ensureContents();
    const bool toneToDsp = from == m_ui->tabTone && to == m_ui->tabDsp;
    const bool dspToTone = from == m_ui->tabDsp && to == m_ui->tabTone;
    if (!toneToDsp && !dspToTone)
        return;
    auto *tone =
        qobject_cast<kyv::ted::gui::ToneEditorWidget *>(builtTab(m_ui->tabTone)->getEditorWidget(PS::Tone));
    kyv::ted::gui::DspEditorWidget *toneDsp = tone ? tone->dspEditor() : nullptr;
    auto *dsp =
        qobject_cast<kyv::ted::gui::DspEditorWidget *>(builtTab(m_ui->tabDsp)->getEditorWidget(PS::Dsp));
    if (!toneDsp || !dsp)
        return;
    kyv::ted::gui::DspEditorWidget *target = toneToDsp ? dsp : toneDsp;
    kyv::ted::gui::DspEditorWidget *source = toneToDsp ? toneDsp : dsp;
    target->syncAllDspData(source->container());
    target->setDataNameByCurrentAlgorithm();
}

// ---- effect settings that survive a switch ----

void ParameterEditorRootWidget::getEffectParamIds(Category category, uint &reverbId, uint &chorusId,
                                                  uint &lineId, QVector<ushort> &blocks)
{
    blocks.clear();
    if (kyv::vyro::data::ToneDataCategory::isFamily(category)) {
        reverbId = kyv::PsId::Tone::SysFxSendRevSend.id;
        chorusId = kyv::PsId::Tone::SysFxSendChoSend.id;
        lineId = kyv::PsId::Tone::LineSelect.id;
    } else if (category == PS::Patch) {
        reverbId = kyv::PsId::Patch::SgPartRevSend.id;
        chorusId = kyv::PsId::Patch::SgPartChoSend.id;
        lineId = kyv::PsId::Patch::SgPartLineSelect.id;
        blocks = {0};
    } else {
        reverbId = 0;
        chorusId = 0;
        lineId = 0;
    }
}

namespace {

// Effect settings of tones are read and written on the tone (category 3) itself.
Category rootEffectWireCategory(Category category)
{
    return kyv::vyro::data::ToneDataCategory::isFamily(category) ? PS::Tone : category;
}

}  // namespace

bool ParameterEditorRootWidget::receiveEffectParams(Category category, uint &reverb, uint &chorus, bool &line)
{
    uint ids[3] = {0, 0, 0};
    QVector<ushort> blocks;
    getEffectParamIds(category, ids[0], ids[1], ids[2], blocks);
    const Category wire = rootEffectWireCategory(category);
    kyv::ted::comm::KeyboardCommunicatorTed *comm = kyv::ted::data::PsDataContainer::keyComm();
    uint values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = comm->receiveParameter(wire, ushort(ids[i]), 0, 0, blocks, PS::User, &ok);
        if (!ok)
            return false;
    }
    reverb = values[0];
    chorus = values[1];
    line = values[2] != 0;
    return true;
}

void ParameterEditorRootWidget::sendEffectParams(Category category, uint reverb, uint chorus, bool line)
{
    uint reverbId = 0;
    uint chorusId = 0;
    uint lineId = 0;
    QVector<ushort> blocks;
    getEffectParamIds(category, reverbId, chorusId, lineId, blocks);
    const Category wire = rootEffectWireCategory(category);
    kyv::ted::comm::KeyboardCommunicatorTed *comm = kyv::ted::data::PsDataContainer::keyComm();
    comm->sendParameter(wire, ushort(reverbId), reverb, 0, 0, blocks, PS::User);
    comm->sendParameter(wire, ushort(chorusId), chorus, 0, 0, blocks, PS::User);
    comm->sendParameter(wire, ushort(lineId), line ? 1 : 0, 0, 0, blocks, PS::User);
}

bool ParameterEditorRootWidget::receiveMasterEffectParams(uint &line, uint &dspNumber)
{
    kyv::ted::comm::KeyboardCommunicatorTed *comm = kyv::ted::data::PsDataContainer::keyComm();
    bool ok = false;
    const uint readLine = comm->receiveParameter(PS::Patch, ushort(kyv::PsId::Patch::SgMasterLineSelect.id),
                                                 0, 0, {}, PS::User, &ok);
    if (!ok)
        return false;
    const uint readDsp = comm->receiveParameter(PS::Patch, ushort(kyv::PsId::Patch::SgDspSetupNumber.id), 0,
                                                0, {}, PS::User, &ok);
    if (!ok)
        return false;
    line = readLine;
    dspNumber = readDsp;
    return true;
}

void ParameterEditorRootWidget::sendMasterEffectParams(uint line, uint dspNumber)
{
    kyv::ted::comm::KeyboardCommunicatorTed *comm = kyv::ted::data::PsDataContainer::keyComm();
    comm->sendParameter(PS::Patch, ushort(kyv::PsId::Patch::SgMasterLineSelect.id), line, 0, 0, {}, PS::User);
    comm->sendParameter(PS::Patch, ushort(kyv::PsId::Patch::SgDspSetupNumber.id), dspNumber, 0, 0, {},
                        PS::User);
}

}  // namespace kyv::ped::gui

#include "moc_parametereditorrootwidget.cpp"
