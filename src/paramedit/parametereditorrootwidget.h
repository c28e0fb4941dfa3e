#pragma once

#include "catalogue/psutility.h"
#include "ui/contentsonshow.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "paramedit/latelinkqueue.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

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
class MixerEditorWidget;
class PatchEditorWidgetForPublish;
class PatchEtcEffectUnitWidget;
class SynthEditorWidgetForPublish;
class ToneEditorWidget;
class DspEditorWidget;
}  // namespace kyv::ted::gui

namespace kyv::ped::gui {

class ParameterEditorPage;
class ParameterEditorWidget;

// The Parameter Edit page of the main window: five detachable tabs (Performance, Tone,
// DSP, Mixer, Setting), each a ParameterEditorWidget. initialize() runs once at start-up
// and reports its progress for the splash window; each tab's pages are built when the
// tab is first shown, so start-up does not pay for editors the musician never opens.
// Every editor page starts from its category's empty data file.
//
// The tabs edit things that hang together on the keyboard (part 1 plays the tone, the
// performance and the tone each have a DSP, part 1's sends mirror the tone's), so the
// root keeps them in step: after a tab switched the keyboard's area, the linked tabs
// follow (by the reload mode), and values that exist twice are relayed without being
// sent twice. The links into every tab and tone page are connected when the mode is set
// up: what reaches one not built yet waits for its build (see LateLinkQueue), and a link
// that needs a tab's answer (the DSP tab's selector) builds it first.
//
// Made under a ContentsOnShow, the page leaves even its form (the tab widget and the five
// tab frames) until it is first shown or an entry needs it; initialize() still reports
// its progress at once, and the tabs it prepares are registered when the form is made.
class ParameterEditorRootWidget : public kyv::vyro::gui::ContentsOnShowPage
{
    Q_OBJECT

public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;

    explicit ParameterEditorRootWidget(QWidget *parent = nullptr);
    ~ParameterEditorRootWidget() override;

    // Prepares the tabs once, reporting 0 to 1 through signalInitializeProgress.
    void initialize();
    // Builds every tab, and every page of the Tone tab, not built yet (what showing
    // each of them does).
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
    static QSharedPointer<kyv::vyro::file::ZqFile> getLoadedZqfFile(Category category,
                                                                    const QByteArray &data);
    static void assignZqFileToPsData(kyv::ted::data::PsDataContainer *container,
                                     const kyv::vyro::file::ZqFile *file);
    // The file's body of the page's category becomes the page's data and what a reset
    // goes back to.
    static void initializeByZqFile(kyv::ted::gui::EditorWidgetBase *editorPage,
                                   const kyv::vyro::file::ZqFile *file);

    // The performance and mixer pages; null until their tabs are built.
    kyv::ted::gui::PatchEditorWidgetForPublish *patchEditorWidget() const { return m_patchEditorWidget; }
    kyv::ted::gui::MixerEditorWidget *mixerEditorWidget() const { return m_mixerEditorWidget; }
    // The units made without a parent (the sampled tone's wave-parameter and instrument
    // sets), which the root deletes.
    int ownedUnitCount() const { return int(m_parentlessUnits.size()); }

    // After a tab sent its data: the tabs whose data goes with it send theirs too.
    void reloadPcToKeyboardDangled(Category category);
    // The DSP tab takes the keyboard's current DSP, whatever the reload mode.
    void selectDspByKeyboardCurrent();
    // After a file was loaded into the Tone or DSP tab, the other one takes its DSP.
    void syncDsp(ParameterEditorWidget *tab);
    void syncDsp(ParameterEditorWidget *from, ParameterEditorWidget *to);

    // The reverb send, chorus send and line select ids of a category's effect settings
    // as read and written on the keyboard (category 3 for every tone category, part 1
    // for a performance); all 0 for any other category.
    static void getEffectParamIds(Category category, uint &reverbId, uint &chorusId, uint &lineId,
                                  QVector<ushort> &blocks);
    bool receiveEffectParams(Category category, uint &reverb, uint &chorus, bool &line);
    void sendEffectParams(Category category, uint reverb, uint chorus, bool line);
    bool receiveMasterEffectParams(uint &line, uint &dspNumber);
    void sendMasterEffectParams(uint line, uint dspNumber);

    // Values the keyboard held that no page can show, each already set to what the page
    // shows on the keyboard and on the page ("NAME old -> new" lines): told in one
    // notice, whichever tabs fitted them, once the work that read them is done.
    void tellFittedFromKeyboard(const QStringList &changes);

signals:
    void part1ToneAreaChanged(int area);
    void lineSelectStateChanged_PatchToTone(bool on);
    void dspAreaChanged(int area);
    void dspPsDataChanged(kyv::ted::data::PsDataContainer *container, QString key);
    void tonePsDataChanged(kyv::ted::data::PsDataContainer *container, QString key);
    void toneDspLineSelectChanged(bool on);
    void mixerPart1234Changed(uint part, uint psId, QString value);
    void zonePart1234Changed(uint part, uint psId, QString value);
    void pcCurrentAreaChanged(kyv::vyro::sysex::PS::Category category, kyv::vyro::sysex::PS::MemType memType,
                              int area);
    void signalInitializeProgress(double fraction);
    void midiDeviceConnectionSucceeded();

public slots:
    void setDetachedWindowVisibles(bool visible);
    void propagateKeyboardCurrentAreaChanging(kyv::vyro::sysex::PS::Category category,
                                              kyv::vyro::sysex::PS::MemType memType, int area);
    void onToneParameterChanged(uint psId, QString value);

private slots:
    void reloadTone();
    void reloadDsp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void makeContents() override;

private:
    // Registers each tab's build for its first show (initialize() done and the form made).
    void prepareTabBuilds();
    void initializeTabTone();
    // Makes the editors of the Tone tab's page of one timbre family (solo synth, melody,
    // drum or sampled tone) on it.
    void buildTonePage(ParameterEditorPage *page, Category family);
    void initializeTabTone_Sampling(kyv::ted::gui::EditorWidgetBase *samplingPage, ParameterEditorPage *page);
    void initializeTabDsp();
    void initializeTabPatch();
    void initializeTabMixer();
    void initializeTabSpec();
    void buildTab(ParameterEditorWidget *tab);
    // The tab, built first when it was not.
    ParameterEditorWidget *builtTab(ParameterEditorWidget *tab);
    // An effect unit's DSP button and choice go to the DSP tab.
    void routeDspSelection(kyv::ted::gui::PatchEtcEffectUnitWidget *unit);
    // Once both effect units exist, each mirrors the other's changes; until then the
    // first one's changes wait for the other.
    void linkEffectTwins();
    // Connects the links into every tab and tone page when the mode is set up; a link
    // into one not built yet waits for its build (see LateLinkQueue).
    void connectLateLinks();

    // Null until the form is made.
    std::unique_ptr<Ui::ParameterEditorRootWidget> m_ui;
    kyv::ted::gui::PatchEditorWidgetForPublish *m_patchEditorWidget = nullptr;
    kyv::ted::gui::MixerEditorWidget *m_mixerEditorWidget = nullptr;
    kyv::ted::gui::SynthEditorWidgetForPublish *m_synthPage = nullptr;
    kyv::ted::gui::DspEditorWidget *m_dspPage = nullptr;
    QHash<Category, kyv::ted::gui::ToneEditorWidget *> m_toneEditors;
    LateLinkQueue m_patchLinks;
    LateLinkQueue m_mixerLinks;
    // Set while the Mixer takes over several line values one by one (a Mixer tab built
    // late catching up on what it missed, or a tone's line select reaching its master and
    // part 1 lines): the passing mixes of those values are not told to the tones.
    bool m_mixerLineRelayHeld = false;
    bool m_mixerLineMixHeldBack = false;  // a mix was not told while held

    LateLinkQueue m_dspLinks;
    std::map<Category, LateLinkQueue> m_toneLinks;
    bool m_toneLinkActive = false;
    bool m_patchLinkActive = false;
    bool m_dspLinkActive = false;
    int m_reloadMode = 1;
    // Lines of tellFittedFromKeyboard not told yet.
    QStringList m_keyboardFits;
    bool m_detachedVisible = false;
    bool m_initialized = false;
    // Whether the page has been shown (its tab widget shows before it).
    bool m_shown = false;
    QHash<ParameterEditorWidget *, std::function<void()>> m_pendingBuilds;
    // The Tone tab's pages, deleted before the parentless units whose dials they carry.
    QList<QPointer<ParameterEditorPage>> m_tonePages;
    std::vector<std::unique_ptr<kyv::ted::gui::EditorWidgetBase>> m_parentlessUnits;
};

}  // namespace kyv::ped::gui
