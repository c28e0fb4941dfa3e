#pragma once

#include "../psdata/psdatatesthelpers.h"
#include "simkeyboardtest.h"
#include "unanswereddialogs.h"

#include "catalogue/psutility.h"
#include "comm/keyboardcommunicatorted.h"
#include "editor/editorwidgetbase.h"
#include "editor/partssyncbutton.h"
#include "editor/partssynchronizer.h"
#include "midi/sim/simkeyboard.h"
#include "midi/sysex.h"

#include <QMessageLogContext>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

namespace zqtest {

// A page of a fixed category whose initialize() runs a function the test gives.
class TestPage : public kyv::ted::gui::EditorWidgetBase
{
public:
    explicit TestPage(kyv::vyro::sysex::PS::Category category, QWidget *parent = nullptr)
        : EditorWidgetBase(parent)
        , m_category(category)
    {
    }
    Category category() const override { return m_category; }
    void initialize() override
    {
        if (onInitialize)
            onInitialize(this);
    }
    QList<kyv::ted::gui::PartsSyncButton *> syncButtons() const override
    {
        return onSyncButtons ? onSyncButtons() : EditorWidgetBase::syncButtons();
    }
    // A store rule: true when the hook took the value (declined it, moved a part ...).
    void setPsDataValueFromParts(QWidget *part, QString value) override
    {
        if (!onStore || !onStore(this, part, value))
            EditorWidgetBase::setPsDataValueFromParts(part, value);
    }
    using EditorWidgetBase::placeSubUnitWindowsInPage;
    using EditorWidgetBase::setSynchronizer;

    std::function<void(TestPage *)> onInitialize;
    std::function<bool(TestPage *, QWidget *, const QString &)> onStore;
    std::function<QList<kyv::ted::gui::PartsSyncButton *>()> onSyncButtons;

private:
    Category m_category;
};

// Links every pair except those the test lists.
class TestSynchronizer : public kyv::ted::gui::PartsSynchronizer
{
public:
    using PartsSynchronizer::PartsSynchronizer;
    QSet<QPair<kyv::ted::gui::EditorPartsMixin *, kyv::ted::gui::EditorPartsMixin *>> skipped;

protected:
    bool isSkip(kyv::ted::gui::EditorPartsMixin *source, kyv::ted::gui::EditorPartsMixin *target) override
    {
        return skipped.contains(qMakePair(source, target));
    }
};

// Collects the debug messages written while it lives.
class DebugCapture
{
public:
    DebugCapture()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&DebugCapture::handler);
    }
    ~DebugCapture()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList &lines() const { return m_lines; }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtDebugMsg && s_lines)
            s_lines->append(message);
    }
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// The simulated keyboard behind the process's one communicator (which the containers
// send through), with helpers to count the parameter sends that reached it. The
// process-wide state a test changes is restored when it ends (ProcessStateGuard), and a
// dialog or message box the test does not answer fails it instead of waiting for a user.
class EditorKeyboardTest : public SimKeyboardTest
{
protected:
    EditorKeyboardTest()
        : SimKeyboardTest(Communicator::Process)
    {
    }
    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        keyboard = m_keyboard;
    }
    // The parameter sends (IPS) the keyboard received since the last clear.
    int sendCount()
    {
        drain();
        return sentWithAction(kyv::vyro::sysex::IPS);
    }
    // Forgets what was sent so far, once it has arrived.
    void clearSent()
    {
        drain();
        keyboard->clearTranscript();
    }

    UnansweredDialogs unanswered;
    ProcessStateGuard guard;
    std::shared_ptr<kyv::vyro::midi::sim::SimKeyboard> keyboard;
};

}  // namespace zqtest
