#pragma once

// A scripted edit session over a test program's registered pages against the simulated
// keyboard: each part of a page and of its units changed once through its widget, then
// undo and redo. What the keyboard received and the parameter data left behind must stay
// the same byte for byte while the page kit is reshaped. The reference is one file for
// every page (one line per page: class, messages, transcript and data hashes, sorted by
// class); each program compares the lines of the pages it names.
// Set ZQ_EDITSESSION_DUMP to a folder to get the full transcripts and data there.

#include "editortesthelpers.h"
#include "messageboxrecorder.h"

#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "editor/editorpageregistry.h"
#include "editor/editorpartsmixin.h"
#include "editor/editorwidgetbase.h"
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
#include <QPair>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace zqtest {

class EditSessionTest : public EditorKeyboardTest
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

    // Makes the units a page leaves for the first show of their tab or window, where the
    // session should edit them too.
    virtual void makeUnits(kyv::ted::gui::EditorWidgetBase *) { }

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
    QPair<QByteArray, QByteArray> runSession(const kyv::ted::gui::EditorPageRegistry::Entry &entry)
    {
        std::unique_ptr<kyv::ted::gui::EditorWidgetBase> page = entry.make();
        auto container = std::make_unique<kyv::ted::data::PsDataContainer>(page->category());
        container->unlock();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        makeUnits(page.get());
        clearSent();
        MessageBoxRecorder boxes;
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

    // Runs the session on each of `classes` (pages and listed units this program
    // registers, every one of which must be registered) and compares the lines with
    // those of the reference for them.
    void expectReferenceSessions(const QStringList &classes)
    {
        QStringList named = classes;
        named.sort();
        QList<kyv::ted::gui::EditorPageRegistry::Entry> entries;
        const QList<kyv::ted::gui::EditorPageRegistry::Entry> registered =
            kyv::ted::gui::EditorPageRegistry::entries();
        for (const QString &className : std::as_const(named)) {
            const auto found = std::find_if(registered.cbegin(), registered.cend(),
                                            [&](const auto &entry) { return entry.className == className; });
            if (found == registered.cend())
                ADD_FAILURE() << className.toStdString() << " is not registered";
            else
                entries << *found;
        }

        const QString dump = qEnvironmentVariable("ZQ_EDITSESSION_DUMP");
        QStringList lines;
        for (const kyv::ted::gui::EditorPageRegistry::Entry &entry : std::as_const(entries)) {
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
        QFile reference(QStringLiteral(ZQ_EDITSESSION_REFERENCE));
        ASSERT_TRUE(reference.open(QIODevice::ReadOnly | QIODevice::Text));
        const QSet<QString> wanted(named.cbegin(), named.cend());
        QStringList expected;
        for (const QString &line :
             QString::fromLatin1(reference.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (wanted.contains(line.section(QLatin1Char(' '), 0, 0)))
                expected << line;
        EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(),
                  expected.join(QLatin1Char('\n')).toStdString());
    }
};

}  // namespace zqtest
