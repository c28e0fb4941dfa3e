// The text part: one request per element with only the last undoable, data-name
// clean-up, the grey editing look, and a 7-bit guard when data-name mode is off.
#include "catalogue/psids.h"
#include "editortesthelpers.h"

#include "editor/editorpartslineedit.h"
#include "editor/undobuffer.h"
#include "editor/undobufferitem.h"
#include "psdata/psdatacontainer.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "spytexts.h"

#include <gtest/gtest.h>

using namespace kyv::ted::gui;
using kyv::ted::data::PsDataContainer;
namespace PS = kyv::vyro::sysex::PS;

using zqtest::texts;

namespace {

// A tone page whose name field is bound to the 16-element tone name.
class LineEditPageTest : public zqtest::EditorKeyboardTest
{
protected:
    // clearSent at the end drops the messages produced while the page binds and loads the
    // container, so later counts see only what a test triggers.
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        nameId = kyv::PsId::Tone::Name;
        container = std::make_unique<PsDataContainer>(PS::Tone);
        container->unlock();
        page = std::make_unique<zqtest::TestPage>(PS::Tone);
        auto *layout = new QVBoxLayout(page.get());
        edit = new EditorPartsLineEdit(page.get());
        other = new QLineEdit(page.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        page->setupParts(edit, nameId, {}, 0);
        page->setPsData(container.get());
        clearSent();
    }
    // Focus only lands on a shown, active window, and the wait allows up to 60 seconds for the
    // window system.
    void focusEdit()
    {
        page->show();
        QApplication::setActiveWindow(page.get());
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 60000));
    }
    // Reads the bound name back from the container, through the edit, as one string.
    QString stored() const { return edit->getPsData(container.get()); }
    QList<zqtest::ParamMessage> nameSends()
    {
        // drain lets queued messages reach the test keyboard before they are counted.
        drain();
        QList<zqtest::ParamMessage> result;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.is(kyv::vyro::sysex::IPS, PS::Tone, nameId))
                result << m;
        return result;
    }
    // Rebuilds the name from the keyboard's 16 element values, each taken as a character code.
    QString keyboardName()
    {
        drain();
        QString result;
        for (uint i = 0; i < 16; ++i)
            result += QChar(ushort(keyboard->parameter(PS::Tone, nameId, i)));
        return result;
    }

    PS::ParamId nameId{};
    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<zqtest::TestPage> page;
    EditorPartsLineEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

}  // namespace

// Return commits the text as one request per element: character codes padded with 32 to 16
// elements, so "abcd" gives 97, 98, 99, 100 and twelve 32s. The edit shows grey while typed text
// is uncommitted and black again afterwards. Although sixteen writes reach the container and the
// keyboard, the history gains a single step holding the whole previous and new string.
TEST_F(LineEditPageTest, ReturnWritesEveryElementAsOneUndoStep)
{
    ASSERT_EQ(edit->elementCount(), 16);
    EXPECT_FALSE(edit->defaultable());
    // The edit is not defaultable, so its context menu carries no actions.
    EXPECT_TRUE(edit->contextMenu()->actions().isEmpty()) << "no Default action";
    const QString before = stored();
    ASSERT_EQ(before, QString(16, QLatin1Char(' ')));
    focusEdit();
    // PSINDEX is set here and checked after Return, to show that the commit leaves it at its
    // earlier value.
    edit->setProperty("PSINDEX", 0);

    QSignalSpy requests(edit, SIGNAL(psDataChangeRequired(QString)));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("abcd"));
    EXPECT_EQ(edit->styleSheet(), QStringLiteral("color:gray"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->styleSheet(), QStringLiteral("color:black"));

    QStringList expected{"97", "98", "99", "100"};
    for (int i = 0; i < 12; ++i)
        expected << QStringLiteral("32");
    EXPECT_EQ(texts(requests), expected);
    EXPECT_EQ(edit->text(), QStringLiteral("abcd"));
    EXPECT_EQ(edit->property("PSINDEX").toInt(), 0) << "the binding index is restored";
    EXPECT_EQ(stored(), QStringLiteral("abcd            "));
    EXPECT_EQ(nameSends().size(), 16);
    EXPECT_EQ(keyboardName(), QStringLiteral("abcd            "));

    UndoBuffer *history = page->getCurrentUndoBuffer();
    ASSERT_EQ(history->count(), 2) << "one step for sixteen writes";
    auto *step = dynamic_cast<const EditorPartsUndoBufferItem *>(history->peek(1));
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->transitions.size(), 1);
    EXPECT_EQ(step->transitions.first().previousValue, before);
    EXPECT_EQ(step->transitions.first().newValue, QStringLiteral("abcd            "));

    clearSent();
    // Undo writes the full old string back. Redo reapplies it without adding a step, so the count
    // stays 2.
    page->undoCurrentData();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(keyboardName(), before);
    EXPECT_EQ(edit->text(), before) << "not in data-name mode: the blanks stay";
    page->redoCurrentData();
    EXPECT_EQ(stored(), QStringLiteral("abcd            "));
    EXPECT_EQ(history->count(), 2);
}

// Moving the focus away commits only when text was typed. The text is first cut to 16 characters,
// so "A very long name indeed   " becomes "A very long name", giving 16 requests and still one
// undo step.
TEST_F(LineEditPageTest, FocusLossFormatsThenCommitsAndWithoutTypingWritesNothing)
{
    focusEdit();
    QSignalSpy requests(edit, SIGNAL(psDataChangeRequired(QString)));
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }, 60000));
    EXPECT_EQ(requests.count(), 0) << "a clean field commits nothing";

    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 60000));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("A very long name indeed   "));
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }, 60000));
    EXPECT_EQ(edit->text(), QStringLiteral("A very long name"));
    EXPECT_EQ(requests.count(), 16);
    EXPECT_EQ(stored(), QStringLiteral("A very long name"));
    EXPECT_EQ(page->getCurrentUndoBuffer()->count(), 2);
}

TEST_F(LineEditPageTest, NonAsciiBecomesUnderscoreInDataNameModeAndQuestionMarkOtherwise)
{
    struct Case {
        bool dataNameMode;
        ushort code;
        const char *shown;
    };
    // é is not 7-bit: data-name mode stores 95 ('_'), and otherwise 63 ('?') is stored. It sits at
    // element 1 of "XéY".
    const Case cases[] = {{true, 95, "X_Y"}, {false, 63, "X?Y"}};
    for (const Case &c : cases) {
        edit->m_dataNameMode = c.dataNameMode;
        edit->setText(QStringLiteral("X\u00e9Y"));
        // editTextFromExternal commits the text as if typed, writing both the container and the
        // keyboard.
        edit->editTextFromExternal(edit->text());
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.dataNameMode;
        EXPECT_EQ(container->getData(nameId, {}, 1), QString::number(c.code)) << c.dataNameMode;
        drain();
        EXPECT_EQ(keyboard->parameter(PS::Tone, nameId, 1), c.code) << c.dataNameMode;
        // Every element, padding included, must stay below 128.
        for (ushort i = 0; i < 16; ++i)
            EXPECT_LT(keyboard->parameter(PS::Tone, nameId, i), 128u) << "7-bit element " << i;
    }
    // Undo and redo write through the same guard.
    edit->m_dataNameMode = false;
    edit->setValueToPsData(container.get(), QStringLiteral("\u00fc"));
    EXPECT_EQ(container->getData(nameId, {}, 0), QStringLiteral("63"));
}

// Shown values are trimmed only in data-name mode, where trailing blanks and the NUL vanish
// ("Piano  \0 " becomes "Piano"). Outside that mode the text stays as given, and showing a value
// never emits a request.
TEST(EditorPartsLineEditTest, DataNameModeTrimsShownNames)
{
    EditorPartsLineEdit edit;
    EXPECT_EQ(edit.styleSheet(), QStringLiteral("color:black"));
    QSignalSpy requests(&edit, SIGNAL(psDataChangeRequired(QString)));
    edit.setValueFromString(QStringLiteral("Piano  \u0000 "));
    EXPECT_EQ(edit.text(), QStringLiteral("Piano  \u0000 "));
    edit.m_dataNameMode = true;
    edit.setValueFromString(QStringLiteral("Piano  \u0000 "));
    EXPECT_EQ(edit.text(), QStringLiteral("Piano"));
    EXPECT_EQ(requests.count(), 0) << "showing a value requests nothing";
    // As the expected requests show, the edit then writes four elements, padding "ab" with two
    // 32s, while the shown text stays unpadded.
    edit.setupByPsAttribute(PS::ParameterAttrib{4, 7, 0, 127, 32, 0, {}});
    edit.editTextFromExternal(QStringLiteral("ab"));
    EXPECT_EQ(texts(requests), (QStringList{"97", "98", "32", "32"}));
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
    EXPECT_FALSE(edit.undoable()) << "undoable only while the last element is requested";
}
