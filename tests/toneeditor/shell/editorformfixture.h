#pragma once

// The editor window against temporary set folders, list files and a settings object
// filled by the test, with a one-fader page and the simulated keyboard behind the
// process's communicator. The window's questions are answered by the fixture: names
// from `names` (cancel once used up), open paths from `openPaths`, warnings recorded,
// and the unsaved-file check form run by `checkForm` (Cancel when unset).
#include "../../editor/editortesthelpers.h"
#include "messageboxrecorder.h"

#include "catalogue/psids.h"
#include "editor/simplefader.h"
#include "psdata/psdatacontainer.h"
#include "psdata/settings.h"
#include "toneeditor/shell/editorformbase.h"
#include "toneeditor/shell/pslisttreewidget.h"
#include "toneeditor/shell/unsavedfilecheckform.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

// Readable failures: texts as texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *os)
{
    *os << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace edtest {

namespace PS = kyv::vyro::sysex::PS;
namespace ToneId = kyv::PsId::Tone;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::Settings;
using kyv::ted::gui::EditorFormBase;
using kyv::ted::gui::PsListTreeWidget;
using kyv::ted::gui::SimpleFader;

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline void writeText(const QString &path, const QString &text)
{
    writeBytes(path, text.toUtf8());
}

class EditorFormTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        setting(Settings::PsDataType::Directory) = setFolder();
        setting(Settings::PsDataType::PresetList) = presetList();
        setting(Settings::PsDataType::UserList) = dir.filePath(QStringLiteral("List/user.lst"));
        setting(Settings::PsDataType::PresetNumber) = 3;
        setting(Settings::PsDataType::UserNumber) = 2;
        EditorFormBase::setNameDialog(
            [this](QWidget *, const QString &caption, const QString &label, bool *ok) {
                nameQuestions.append(caption + QLatin1Char('|') + label);
                *ok = !names.isEmpty();
                return names.isEmpty() ? QString() : names.takeFirst();
            });
        EditorFormBase::setOpenDialog(
            [this](QWidget *, const QString &caption, const QString &folder, const QString &filter) {
                openQuestions.append(caption + QLatin1Char('|') + folder + QLatin1Char('|') + filter);
                return openPaths.isEmpty() ? QString() : openPaths.takeFirst();
            });
        EditorFormBase::setWarningBox([this](QWidget *, const QString &title, const QString &text) {
            warnings.append(title + QLatin1Char('|') + text);
        });
        EditorFormBase::setCheckFormRunner([this](kyv::ted::gui::UnsavedFileCheckForm *form) {
            ++checkFormRuns;
            return checkForm ? checkForm(form) : int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        window.reset();
        EditorFormBase::setNameDialog({});
        EditorFormBase::setOpenDialog({});
        EditorFormBase::setWarningBox({});
        EditorFormBase::setCheckFormRunner({});
        EditorKeyboardTest::TearDown();
    }

    static QVariant &setting(Settings::PsDataType::E kind)
    {
        return (*Settings::s_current)[Settings::generatePsDataKey(PS::Tone, kind)];
    }
    QString setFolder() const { return dir.filePath(QStringLiteral("Tone")); }
    QString presetList() const { return dir.filePath(QStringLiteral("List/preset.lst")); }
    QString setPath(const QString &name) const
    {
        return setFolder() + QLatin1Char('/') + name + QStringLiteral(".tone");
    }
    static QString levelKey() { return PsDataContainer::getKey(PS::Tone, ToneId::Level.id, {}, 0); }
    static QString nameKey(int element = 0)
    {
        return PsDataContainer::getKey(PS::Tone, ToneId::Name.id, {}, uint(element));
    }

    // A set file holding its own name (a character code per element, as the name field
    // stores it) and a level.
    void writeSet(const QString &name, int level)
    {
        QString text;
        for (int i = 0; i < name.size(); ++i)
            text += nameKey(i) + QLatin1Char('\t') + QString::number(name.at(i).unicode()) + QLatin1Char('\n');
        writeText(setPath(name), text + levelKey() + QLatin1Char('\t') + QString::number(level) + QLatin1Char('\n'));
    }
    // The name a set file holds, from its character codes up to the first missing one,
    // without the blanks that pad it.
    static QString nameIn(const QString &path)
    {
        QString name;
        for (int i = 0; i < 16; ++i) {
            bool ok = false;
            const uint code = valueIn(path, nameKey(i)).toUInt(&ok);
            if (!ok)
                break;
            name += QChar(char16_t(code));
        }
        while (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        return name;
    }
    void writeList(const QStringList &lines)
    {
        writeText(presetList(), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    // The host's order: window, page, initialize, then (unless asked not to) unlocked.
    void build(bool unlock = true)
    {
        window = std::make_unique<EditorFormBase>(PS::Tone);
        page = new zqtest::TestPage(PS::Tone);
        page->onInitialize = [this](zqtest::TestPage *p) {
            fader = new SimpleFader(p);
            p->setupParts(fader, ToneId::Level, {}, 0);
        };
        window->setWidget(page);
        window->initialize();
        if (unlock)
            window->unlockPsData();
        clearSent();
    }

    PsListTreeWidget *tree() const
    {
        return window->findChild<PsListTreeWidget *>(QStringLiteral("psTreeWidget"));
    }
    QStringList rowNames() const
    {
        QStringList names;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            names.append(tree()->topLevelItem(i)->text(1));
        return names;
    }
    bool isModified(int row) const
    {
        return tree()->topLevelItem(row)->background(1).color() == QColor(Qt::yellow);
    }
    QAction *action(const char *text) const
    {
        return window->findChild<QAction *>(QString::fromLatin1(text));
    }
    QString level() const { return window->psData()->getData(levelKey()); }
    // The value a file (set or temporary) holds under the key.
    static QString valueIn(const QString &path, const QString &key)
    {
        for (const QByteArray &line : readAll(path).split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() == 2 && QString::fromUtf8(fields.at(0)) == key)
                return QString::fromUtf8(fields.at(1));
        }
        return QString();
    }
    void selectRows(const QList<int> &rows)
    {
        tree()->setCurrentItem(tree()->topLevelItem(rows.first()));
        for (int row : rows)
            tree()->topLevelItem(row)->setSelected(true);
    }

    QTemporaryDir dir;
    QStringList names;  // answers to the name question, in order
    QStringList nameQuestions;  // "caption|label" of each
    QStringList openPaths;  // answers to the open question
    QStringList openQuestions;  // "caption|folder|filter"
    QStringList warnings;  // "title|text"
    std::function<int(kyv::ted::gui::UnsavedFileCheckForm *)> checkForm;
    int checkFormRuns = 0;
    std::unique_ptr<EditorFormBase> window;
    zqtest::TestPage *page = nullptr;
    SimpleFader *fader = nullptr;
};

}  // namespace edtest
