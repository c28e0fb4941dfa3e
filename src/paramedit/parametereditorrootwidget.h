#pragma once

#include "catalogue/psutility.h"

#include <QByteArray>
#include <QHash>
#include <QSharedPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class ParameterEditorRootWidget;
}

namespace kyv::vyro::file {
class ZqFile;
}

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ted::gui {
class EditorWidgetBase;
}

namespace kyv::ped::gui {

class ParameterEditorWidget;

// The Parameter Edit page of the main window: five detachable tabs (Performance, Tone,
// DSP, Mixer, Setting), each a ParameterEditorWidget. initialize() runs once at start-up
// and reports its progress for the splash window; each tab's pages are built when the
// tab is first shown, so start-up does not pay for editors the musician never opens.
// Every editor page starts from its category's empty data file.
class ParameterEditorRootWidget : public QWidget
{
    Q_OBJECT

public:
    using Category = kyv::vyro::sysex::PS::Category;

    explicit ParameterEditorRootWidget(QWidget *parent = nullptr);
    ~ParameterEditorRootWidget() override;

    // Prepares the tabs once, reporting 0 to 1 through signalInitializeProgress.
    void initialize();
    // Builds every tab not built yet (what showing each tab does).
    void buildAllTabs();

    // The reload mode that applies while a tab switches the keyboard's area: 0 receive
    // the DSP tab's data, 1 select the keyboard's current DSP, 2 only switch the DSP
    // tab's area.
    int reloadMode() const { return m_reloadMode; }
    void setReloadMode(int mode) { m_reloadMode = mode; }
    // Whether the page last told its detached windows to show.
    bool detachedWindowsVisible() const { return m_detachedVisible; }

    // Loads a data file of the category's class from bytes; the load's result is not
    // looked at (an unreadable file has no bodies).
    static QSharedPointer<kyv::vyro::file::ZqFile> getLoadedZqfFile(Category category, const QByteArray &data);
    static void assignZqFileToPsData(kyv::ted::data::PsDataContainer *container, const kyv::vyro::file::ZqFile *file);
    // The file's body of the page's category becomes the page's data and what a reset
    // goes back to.
    static void initializeByZqFile(kyv::ted::gui::EditorWidgetBase *editorPage, const kyv::vyro::file::ZqFile *file);

signals:
    void signalInitializeProgress(double fraction);
    void midiDeviceConnectionSucceeded();
    void pcCurrentAreaChanged(kyv::vyro::sysex::PS::Category category, kyv::vyro::sysex::PS::MemType memType,
                              int area);

public slots:
    void setDetachedWindowVisibles(bool visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initializeTabSpec();
    // A tab whose editors come with a later version says so in one line.
    void initializeStandInTab(ParameterEditorWidget *tab, const QString &line);
    void buildTab(ParameterEditorWidget *tab);

    std::unique_ptr<Ui::ParameterEditorRootWidget> m_ui;
    int m_reloadMode = 1;
    bool m_detachedVisible = false;
    bool m_initialized = false;
    QHash<ParameterEditorWidget *, std::function<void()>> m_pendingBuilds;
};

}  // namespace kyv::ped::gui
