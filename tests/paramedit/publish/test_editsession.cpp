// A scripted edit session over every registered page against the simulated keyboard:
// each part of a page and of its units changed once through its widget, then undo and
// redo. What the keyboard received and the parameter data left behind must stay the
// same byte for byte while the page kit is reshaped; the reference is kept in
// data/editsession.txt (one line per page: class, messages, transcript and data hashes).
// Set ZQ_EDITSESSION_DUMP to a folder to get the full transcripts and data there.
#include "../../editor/editortesthelpers.h"
#include "messageboxrecorder.h"

#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "editor/editorpageregistry.h"
#include "editor/editorpartsmixin.h"
#include "editor/editorwidgetbase.h"
#include "editors/performance/patcheditorwidget.h"
#include "editors/synth/syntheditorwidget.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "ui/messagedialog.h"
#include "ui/waitingnotifierwindow.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using kyv::ted::gui::EditorPageRegistry;
using kyv::ted::gui::EditorWidgetBase;

class EditSessionTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
        kyv::vyro::gui::MessageDialog::initialize();
        kyv::vyro::gui::WaitingNotifierWindow::setSuppression(true);
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
    }
    void TearDown() override
    {
        kyv::vyro::gui::WaitingNotifierWindow::setSuppression(false);
        EditorKeyboardTest::TearDown();
    }

    // Changes what a user can change of one part through its widget: the next item of a
    // list, a slider one step, a button pressed.
    static void editPart(QWidget *widget)
    {
        if (!widget->isEnabled())
            return;
        if (auto *box = qobject_cast<QComboBox *>(widget)) {
            if (box->count() > 1)
                box->setCurrentIndex((box->currentIndex() + 1) % box->count());
        } else if (auto *slider = qobject_cast<QAbstractSlider *>(widget)) {
            slider->setValue(slider->value() < slider->maximum() ? slider->value() + 1 : slider->value() - 1);
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (button->isCheckable())
                button->click();
        }
    }

    // The session on one page: returns the transcript and the parameter data it left.
    QPair<QByteArray, QByteArray> runSession(const EditorPageRegistry::Entry &entry)
    {
        std::unique_ptr<EditorWidgetBase> page = entry.make();
        auto container = std::make_unique<kyv::ted::data::PsDataContainer>(page->category());
        container->unlock();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        // The units the pages make when their tab or window is first shown.
        if (auto *performance = qobject_cast<kyv::ted::gui::PatchEditorWidget *>(page.get())) {
            performance->controllerUnit();
            performance->sequencesUnit();
            performance->midiUnitContainer();
            performance->multiFunctionKeys();
        }
        if (auto *synth = qobject_cast<kyv::ted::gui::SynthEditorWidget *>(page.get())) {
            for (int oscillator = 0; oscillator < synth->oscUnits().size(); ++oscillator)
                synth->oscUnit(oscillator);
            synth->makeVirtualControllers();
        }
        clearSent();
        zqtest::MessageBoxRecorder boxes;
        for (kyv::ted::gui::EditorPartsMixin *part : page->allPartsList())
            if (QWidget *widget = part->asWidget())
                editPart(widget);
        for (int i = 0; i < 3; ++i)
            page->undoCurrentData();
        page->redoCurrentData();
        drain();
        QByteArray transcript;
        for (const auto &message : keyboard->transcript()) {
            transcript += message.direction == Entry::ToKeyboard ? "> " : "< ";
            transcript += message.bytes.toHex(' ');
            transcript += '\n';
        }
        for (const auto &box : std::as_const(boxes.shown))
            transcript += "box " + box.text.toUtf8() + '\n';
        return {transcript, kyv::ted::data::PsAllParameterHandler::psDataToBinary(container.get())};
    }
};

TEST_F(EditSessionTest, EveryPageSendsAndKeepsWhatTheReferenceRecorded)
{
    QList<EditorPageRegistry::Entry> entries = EditorPageRegistry::entries();
    std::sort(entries.begin(), entries.end(),
              [](const auto &a, const auto &b) { return a.className < b.className; });
    const QString dump = qEnvironmentVariable("ZQ_EDITSESSION_DUMP");
    QStringList lines;
    for (const EditorPageRegistry::Entry &entry : std::as_const(entries)) {
        const auto [transcript, data] = runSession(entry);
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(entry.className)
                     .arg(transcript.count('\n'))
                     .arg(QString::fromLatin1(
                         QCryptographicHash::hash(transcript, QCryptographicHash::Sha256).toHex()))
                     .arg(QString::fromLatin1(
                         QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
        if (!dump.isEmpty()) {
            QFile t(QDir(dump).filePath(entry.className + QStringLiteral(".transcript")));
            if (t.open(QIODevice::WriteOnly))
                t.write(transcript);
            QFile d(QDir(dump).filePath(entry.className + QStringLiteral(".data")));
            if (d.open(QIODevice::WriteOnly))
                d.write(data);
        }
    }
    QFile reference(QStringLiteral(ZQ_TEST_DATA_DIR "/editsession.txt"));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList expected =
        QString::fromLatin1(reference.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

}  // namespace
