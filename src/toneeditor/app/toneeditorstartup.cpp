#include "toneeditor/app/toneeditorstartup.h"

#include "base/settings.h"
#include "comm/keyboardcommunicator.h"
#include "editor/errorlogform.h"
#include "editors/dsp/dspeditorwidget.h"
#include "editors/mixer/speceditorwidget.h"
#include "editors/performance/patcheditorwidget.h"
#include "editors/sampling/samplingeditorwidget.h"
#include "editors/synth/syntheditorwidget.h"
#include "editors/tone/drumeditorwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "files/zqdatafilefactory.h"
#include "midi/alsa/midibackendselector.h"
#include "midi/midibackend.h"
#include "midi/midiclient.h"
#include "psdata/psdatalist.h"
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"
#include "toneeditor/app/categoryeditors.h"
#include "toneeditor/pages/drawbareditorwidget.h"
#include "toneeditor/pages/insteditorwidget.h"
#include "toneeditor/pages/layertoneeditorwidget.h"
#include "toneeditor/pages/melodyeditorwidget.h"
#include "toneeditor/pages/pianoeditorwidget.h"
#include "toneeditor/pages/spliteditorwidget.h"
#include "toneeditor/pages/waveparameditorwidget.h"
#include "toneeditor/shell/editorformbase.h"
#include "toneeditor/shell/unsavedbufferfolder.h"
#include "ui/messagedialog.h"
#include "ui/waitingnotifierwindow.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace kyv::toneeditor {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataList;
using kyv::ted::data::Settings;
using kyv::ted::gui::EditorFormBase;
using kyv::ted::gui::EditorWidgetBase;

namespace {

const char *const kSettingsFileName = "ToneEditor.ini";

// The item lists a start points at: the compiled-in files until the user names others
// (an empty path is a table's compiled-in list; the DSP list is named).
const struct {
    const char *key;
    const char *path;
} kStartupItemLists[] = {
    {"TableListPath", ""},
    {"FilterTableListPath", ""},
    {"LfoWaveListPath", ""},
    {"DspListPath", ":/dsp/dsp.lst"},
};

QString categoryNames()
{
    QStringList names;
    for (const Category category : categoriesWithPage())
        names.append(PS::PsUtility::categoryInfo(category).name);
    return names.join(QStringLiteral(", "));
}

}  // namespace

QString usage()
{
    return QStringLiteral("Usage: BrenvoM4ToneEditor [--settings FILE] [CATEGORY...]\n"
                          "Opens the editor window of each category named (Tone when none is): %1.\n"
                          "--settings FILE  the tone-editor settings file (default: %2)\n")
        .arg(categoryNames(), defaultSettingsPath());
}

Options parseArguments(const QStringList &arguments)
{
    Options options;
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringLiteral("settings"), QString(), QStringLiteral("file")));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    options.help = parser.isSet(QStringLiteral("help"));
    options.settingsPath = parser.value(QStringLiteral("settings"));
    const QList<Category> known = categoriesWithPage();
    for (const QString &name : parser.positionalArguments()) {
        Category found = PS::NoCategory;
        for (const Category category : known)
            if (PS::PsUtility::categoryInfo(category).name.compare(name, Qt::CaseInsensitive) == 0)
                found = category;
        if (found == PS::NoCategory) {
            options.error =
                QStringLiteral("No editor window for \"%1\"; the windows are: %2").arg(name, categoryNames());
            return options;
        }
        if (!options.categories.contains(found))
            options.categories.append(found);
    }
    if (options.categories.isEmpty())
        options.categories.append(PS::Tone);
    return options;
}

QString defaultSettingsPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).absoluteFilePath(vyro::etc::Settings::organizationPath + QLatin1Char('/') +
                                         QLatin1String(kSettingsFileName));
}

QString defaultDataFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).absoluteFilePath(vyro::etc::Settings::organizationPath + QStringLiteral("/ToneEditor"));
}

bool writeDefaultSettings(const QString &settingsPath, const QString &dataFolder, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo info(settingsPath);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("Cannot make the folder %1").arg(info.absolutePath()));
    {
        // The settings object reads a file that exists; an empty one gives every default.
        QFile file(settingsPath);
        if (!file.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("Cannot write %1").arg(settingsPath));
    }
    Settings settings(settingsPath, true);
    const QDir data(dataFolder);
    for (const auto &list : kStartupItemLists)
        settings[QLatin1String(list.key)] = QString::fromLatin1(list.path);
    settings[QStringLiteral("SourceOutputPath")] = data.absoluteFilePath(QStringLiteral("Source"));
    for (const Category id : editorCategories()) {
        const PS::PsCategoryInfo category = PS::PsUtility::categoryInfo(id);
        const QString folder = data.absoluteFilePath(category.name);
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("Cannot make the folder %1").arg(folder));
        settings[Settings::generatePsDataKey(category.category, Settings::PsDataType::Directory)] = folder;
        const struct {
            Settings::PsDataType::E path;
            Settings::PsDataType::E count;
            const char *prefix;
        } lists[] = {{Settings::PsDataType::PresetList, Settings::PsDataType::PresetNumber, "Preset"},
                     {Settings::PsDataType::UserList, Settings::PsDataType::UserNumber, "User"}};
        for (const auto &list : lists) {
            const QString path = data.absoluteFilePath(QStringLiteral("List/") + QLatin1String(list.prefix) +
                                                       category.name + QStringLiteral(".lst"));
            settings[Settings::generatePsDataKey(category.category, list.path)] = path;
            PsDataList names;
            names.appendNa(settings[Settings::generatePsDataKey(category.category, list.count)].toInt());
            if (QFileInfo::exists(path))
                continue;
            try {
                names.save(path);
            } catch (...) {
                return fail(QStringLiteral("Cannot write %1").arg(path));
            }
        }
    }
    settings.save();
    return true;
}

bool useSettings(const QString &settingsPath, QString *error)
{
    return useSettings(settingsPath, defaultDataFolder(), error);
}

namespace {

// The keys the settings files name themselves, before the settings fill in their defaults.
QSet<QString> startupKeysInFiles(const QStringList &paths)
{
    QSet<QString> keys;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        const QSettings file(path, QSettings::IniFormat);
        for (const QString &key : file.allKeys())
            keys.insert(key);
    }
    return keys;
}

// What a key the files do not name holds in this program: an item list is the one the
// first start names (a list file nobody made would leave its boxes without items), a
// relative default path lies under the tone editor's data folder, never in whatever
// folder the process started in, and C source is written only where the settings ask
// for it.
void startupFillAbsentKeys(Settings &settings, const QSet<QString> &named, const QString &dataFolder)
{
    for (const auto &list : kStartupItemLists) {
        const QString key = QLatin1String(list.key);
        if (!named.contains(key))
            settings[key] = QString::fromLatin1(list.path);
    }
    QStringList pathKeys = {QStringLiteral("SourceOutputPath")};
    QStringList offKeys;
    for (const PS::PsCategoryInfo &info : PS::PsUtility::categoryList()) {
        for (const Settings::PsDataType::E kind :
             {Settings::PsDataType::Directory, Settings::PsDataType::PresetList,
              Settings::PsDataType::UserList})
            pathKeys.append(Settings::generatePsDataKey(info.category, kind));
        offKeys.append(Settings::generatePsDataKey(info.category, Settings::PsDataType::GenerateSource));
    }
    const QDir data(dataFolder);
    for (const QString &key : std::as_const(pathKeys)) {
        const QString value = settings[key].toString();
        if (!named.contains(key) && !value.isEmpty() && QDir::isRelativePath(value) &&
            !value.startsWith(QLatin1Char(':')))
            settings[key] = data.absoluteFilePath(value);
    }
    for (const QString &key : std::as_const(offKeys))
        if (!named.contains(key))
            settings[key] = QVariant();
}

}  // namespace

bool useSettings(const QString &settingsPath, const QString &dataFolder, QString *error)
{
    const QString path =
        settingsPath.isEmpty() ? defaultSettingsPath() : QFileInfo(settingsPath).absoluteFilePath();
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!QFileInfo::exists(path) && !writeDefaultSettings(path, dataFolder, error))
        return false;
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("%1 is not a file").arg(path));
    // Read only when regular files of a settings file's size: a FIFO would block the start
    // for ever, the settings would write over a device, and a file of hundreds of MiB
    // holds the start for seconds. Such a file stops the start and is left as it is; the
    // defaults would be written over it.
    const QString userPath = Settings::userIniPathFor(path);
    for (const QString &file : {path, userPath})
        if (const QString refusal = Settings::fileRefusal(file); !refusal.isEmpty())
            return fail(QStringLiteral("%1 is %2").arg(file, refusal));
    const QSet<QString> named = startupKeysInFiles({path, userPath});
    // Pages keep the pointer: the settings live as long as the process.
    auto *settings = new Settings(path, true);
    startupFillAbsentKeys(*settings, named, dataFolder);
    settings->save();
    Settings::s_current = settings;
    return true;
}

QList<Category> editorCategories()
{
    return {PS::Patch,   PS::Tone,      PS::Piano,    PS::Melody,   PS::Drum,
            PS::Drawbar, PS::LayerTone, PS::Synth,    PS::Sampling, PS::Split,
            PS::Inst,    PS::WaveParam, PS::WaveData, PS::Dsp,      PS::Spec};
}

QList<Category> categoriesWithPage()
{
    return {PS::Tone,    PS::Drum,  PS::Dsp,    PS::Patch,     PS::Synth, PS::Sampling, PS::Spec,
            PS::Drawbar, PS::Piano, PS::Melody, PS::LayerTone, PS::Split, PS::Inst,     PS::WaveParam};
}

std::unique_ptr<EditorWidgetBase> makePage(Category category)
{
    using namespace kyv::ted::gui;
    switch (category) {
    case PS::Tone:
        return std::make_unique<ToneEditorWidget>();
    case PS::Drum:
        return std::make_unique<DrumEditorWidget>();
    case PS::Dsp:
        return std::make_unique<DspEditorWidget>();
    case PS::Patch:
        return std::make_unique<PatchEditorWidget>();
    case PS::Synth:
        return std::make_unique<SynthEditorWidget>();
    case PS::Sampling:
        return std::make_unique<SamplingEditorWidget>();
    case PS::Spec:
        return std::make_unique<SpecEditorWidget>();
    case PS::Drawbar:
        return std::make_unique<DrawbarEditorWidget>();
    case PS::Piano:
        return std::make_unique<PianoEditorWidget>();
    case PS::Melody:
        return std::make_unique<MelodyEditorWidget>();
    case PS::LayerTone:
        return std::make_unique<LayerToneEditorWidget>();
    case PS::Split:
        return std::make_unique<SplitEditorWidget>();
    case PS::Inst:
        return std::make_unique<InstEditorWidget>();
    case PS::WaveParam:
        return std::make_unique<WaveParamEditorWidget>();
    default:
        return nullptr;
    }
}

namespace {

// The list keeps the width it asks for and the page gets the rest, whatever the list was
// given while the page was still empty.
void fitSplitter(QWidget *window, QSplitter *splitter)
{
    if (!splitter)
        return;
    if (window->layout())
        window->layout()->activate();
    const int list = splitter->widget(0)->sizeHint().width();
    const int total = splitter->width() - splitter->handleWidth();
    splitter->setSizes({list, std::max(0, total - list)});
}

// Large enough for the list and the whole page, within the screen's available area with
// the window's frame; never smaller.
void fitToPage(QWidget *window)
{
    auto *splitter = window->findChild<QSplitter *>(QStringLiteral("splitter"));
    if (splitter && splitter->count() != 2)
        splitter = nullptr;
    // A splitter's size hint leaves out its handle.
    QSize size = window->sizeHint() + QSize(splitter ? splitter->handleWidth() : 0, 0);
    size = size.expandedTo(window->size());
    window->resize(vyro::gui::boundedToAvailableArea(window, size));
    fitSplitter(window, splitter);
    if (!window->isVisible())
        return;
    // Shown, the page's scroll area tells how much room the page still lacks (the hints
    // leave out parts of the frame around it): the window grows by that, as far as the
    // screen allows, so that a page the screen has room for is never scrolled.
    auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("editorScrollArea"));
    if (scroll && scroll->widget()) {
        const QSize need = scroll->widget()->minimumSize();
        const QSize room = scroll->viewport()->size();
        const QSize lack(std::max(0, need.width() - room.width()), std::max(0, need.height() - room.height()));
        if (!lack.isNull()) {
            window->resize(vyro::gui::boundedToAvailableArea(window, window->size() + lack));
            fitSplitter(window, splitter);
        }
    }
    vyro::gui::keepInsideAvailableArea(window);
}

}  // namespace

WindowHost::WindowHost(QObject *parent)
    : QObject(parent)
{ }

WindowHost::~WindowHost()
{
    for (const QPointer<EditorFormBase> &window : std::as_const(m_windows))
        delete window.data();
}

EditorFormBase *WindowHost::open(Category category)
{
    if (EditorFormBase *existing = window(category)) {
        existing->show();
        existing->raise();
        existing->activateWindow();
        return existing;
    }
    EditorFormBase *window = ted::gui::makeEditorWindow(category).release();
    if (!window)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->initialize();
    window->unlockPsData();
    connect(window, &EditorFormBase::otherEditorRequired, this, &WindowHost::openEditor);
    m_windows.insert(int(category), window);
    fitToPage(window);
    window->show();
    // Pages that make their widgets when first shown know their size only then.
    QTimer::singleShot(0, window, [window] { fitToPage(window); });
    return window;
}

EditorFormBase *WindowHost::window(Category category) const
{
    return m_windows.value(int(category)).data();
}

QList<EditorFormBase *> WindowHost::windows() const
{
    QList<EditorFormBase *> list;
    for (const QPointer<EditorFormBase> &window : m_windows)
        if (window)
            list.append(window.data());
    return list;
}

void WindowHost::openEditor(int category, const QString &name)
{
    // A page's "Open Editor": the window, made now or raised, shows the named set, which
    // its page may ask the keyboard to show (a sampled tone's wave, what part 1 plays).
    // The whole request is one keyboard wait, as the windows' own choices of a set are;
    // the windows the program opens as it starts wait for nothing.
    const vyro::gui::WaitingNotifierWindow keyboardWait;
    if (EditorFormBase *window = open(static_cast<Category>(category)))
        window->selectPsFileInAnyList(name);
    else
        ted::gui::ErrorLogForm::append(QString(),
                                       QStringLiteral("No Editor Window: ") +
                                           PS::PsUtility::categoryInfo(static_cast<Category>(category)).name);
}

namespace {

// Seams for scripts and tests: a run that ends once the first window has been painted,
// optionally grabbing it into a PNG first.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *window, std::function<void()> then)
        : QObject(window)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { m_then(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

void installHeadlessSeams(EditorFormBase *window)
{
    const QString grabPath = qEnvironmentVariable("ZQ_GRAB_MAIN_WINDOW");
    if (!qEnvironmentVariableIsSet("ZQ_QUIT_WHEN_SHOWN") && grabPath.isEmpty())
        return;
    new FirstPaint(window, [window, grabPath] {
        if (!grabPath.isEmpty() && !window->grab().save(grabPath))
            std::fprintf(stderr, "Could not write %s\n", qPrintable(grabPath));
        std::fprintf(stderr, "%s shown\n", qPrintable(window->windowTitle()));
        QCoreApplication::exit(0);
    });
}

}  // namespace

int run(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrenvoM4ToneEditor"));

    const Options options = parseArguments(QApplication::arguments());
    if (options.help) {
        std::fprintf(stdout, "%s", qPrintable(usage()));
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n%s", qPrintable(options.error), qPrintable(usage()));
        return 2;
    }
    QString error;
    if (!useSettings(options.settingsPath, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // The unsaved edits of runs that were killed stay in the temporary folder until a
    // start removes them; a running instance keeps its own.
    ted::gui::UnsavedBufferFolder::removeStale(QDir::tempPath());

    vyro::midi::MidiBackendSelector::install();
    if (const std::shared_ptr<vyro::midi::MidiBackend> backend = vyro::midi::MidiClient::getRef();
        backend && !backend->initialize())
        std::fprintf(stderr, "No MIDI system (%s): MIDI is off, no keyboard can connect\n",
                     qPrintable(backend->backendName()));
    vyro::file::registerDataFileFactory();
    vyro::gui::MessageDialog::initialize();
    ted::data::PsItemStringTable::s_instance.initialize();
    // Finds and opens the keyboard, as the main program does at start.
    vyro::comm::KeyboardCommunicator::instance();

    WindowHost host;
    EditorFormBase *first = nullptr;
    for (const Category category : options.categories) {
        EditorFormBase *window = host.open(category);
        if (!first)
            first = window;
    }
    if (first)
        installHeadlessSeams(first);
    return QApplication::exec();
}

}  // namespace kyv::toneeditor

#include "moc_toneeditorstartup.cpp"
