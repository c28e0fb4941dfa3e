#include "paramedit/parametereditorrootwidget.h"

#include "base/datacategory.h"
#include "editor/editorwidgetbase.h"
#include "editor/undobuffer.h"
#include "editors/mixer/speceditorwidget.h"
#include "files/zqfile.h"
#include "paramedit/parametereditorpage.h"
#include "paramedit/parametereditorwidget.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/settingareaswitchinfo.h"
#include "ui/detachabletabwidget.h"
#include "ui_parametereditorrootwidget.h"

#include <QEvent>
#include <QMap>

namespace kyv::ped::gui {

namespace PS = kyv::vyro::sysex::PS;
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

}  // namespace

ParameterEditorRootWidget::ParameterEditorRootWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ParameterEditorRootWidget>())
{
    m_ui->setupUi(this);
    for (ParameterEditorWidget *tab : {m_ui->tabPatch, m_ui->tabTone, m_ui->tabDsp, m_ui->tabMixer, m_ui->tabSpec})
        tab->setRootWidget(this);
    connect(m_ui->tabTone, &ParameterEditorWidget::pcCurrentAreaChanged, this,
            &ParameterEditorRootWidget::pcCurrentAreaChanged);
}

ParameterEditorRootWidget::~ParameterEditorRootWidget() = default;

void ParameterEditorRootWidget::initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    RootGlobalUndoLock noUndo;

    // The steps and their progress stay in the build's order; each tab's editors are
    // made when the tab is first shown.
    emit signalInitializeProgress(0.0);
    for (int page = 0; page < s_rootToneTabPages; ++page) {
        for (int step = 0; step < 4; ++step) {
            const double progress = (4 * page + step) * s_rootToneTabShare / (4 * s_rootToneTabPages);
            if (page != 0 || step != 0)
                emit signalInitializeProgress(progress);
        }
    }
    m_pendingBuilds.insert(m_ui->tabTone, [this] {
        initializeStandInTab(m_ui->tabTone, tr("The tone editors (synth, melody, drum, sampled tone) are not "
                                               "in this version yet."));
    });
    emit signalInitializeProgress(0.6);
    m_pendingBuilds.insert(m_ui->tabDsp, [this] {
        initializeStandInTab(m_ui->tabDsp, tr("The DSP editor is not in this version yet."));
    });
    emit signalInitializeProgress(0.7);
    m_pendingBuilds.insert(m_ui->tabPatch, [this] {
        initializeStandInTab(m_ui->tabPatch, tr("The performance editor is not in this version yet."));
    });
    emit signalInitializeProgress(0.85);
    m_pendingBuilds.insert(m_ui->tabMixer, [this] {
        initializeStandInTab(m_ui->tabMixer, tr("The mixer is not in this version yet."));
    });
    emit signalInitializeProgress(1.0);
    m_pendingBuilds.insert(m_ui->tabSpec, [this] { initializeTabSpec(); });

    for (ParameterEditorWidget *tab : {m_ui->tabPatch, m_ui->tabTone, m_ui->tabDsp, m_ui->tabMixer, m_ui->tabSpec}) {
        tab->installEventFilter(this);
        if (tab->isVisible())
            buildTab(tab);
    }
    // Until the other tabs have their editors, the mode opens where editing works.
    m_ui->tabWidget->setCurrentWidget(m_ui->tabSpec);
}

void ParameterEditorRootWidget::buildAllTabs()
{
    for (ParameterEditorWidget *tab : {m_ui->tabPatch, m_ui->tabTone, m_ui->tabDsp, m_ui->tabMixer, m_ui->tabSpec})
        buildTab(tab);
}

void ParameterEditorRootWidget::buildTab(ParameterEditorWidget *tab)
{
    const std::function<void()> build = m_pendingBuilds.take(tab);
    if (!build)
        return;
    RootGlobalUndoLock noUndo;
    build();
}

bool ParameterEditorRootWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (auto *tab = qobject_cast<ParameterEditorWidget *>(watched))
            buildTab(tab);
    }
    return QWidget::eventFilter(watched, event);
}

void ParameterEditorRootWidget::setDetachedWindowVisibles(bool visible)
{
    m_detachedVisible = visible;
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

void ParameterEditorRootWidget::initializeStandInTab(ParameterEditorWidget *tab, const QString &line)
{
    tab->showMissingEditors(line);
}

void ParameterEditorRootWidget::initializeTabSpec()
{
    ParameterEditorWidget *tab = m_ui->tabSpec;
    auto *page = new ParameterEditorPage(tab);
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
        kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(container, bodies.value(container->category()));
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

}  // namespace kyv::ped::gui
