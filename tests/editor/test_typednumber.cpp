// Numbers typed into value fields: what each kind of field bound to a parameter makes of
// a typed text (a fader, a fader with a display offset, a dial's input box).
// A number past either end of what the field shows takes that end, as a set file's number
// does; every row compares what the field shows, what the set stores, what reached the
// simulated keyboard (one message per Return) and the undo steps (one per change).
#include "catalogue/psids.h"
#include "editortesthelpers.h"

#include "editor/editorpartsdial2.h"
#include "editor/simplefader.h"
#include "editor/simplefaderlineedit.h"
#include "editor/undobuffer.h"
#include "psdata/psdatacontainer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace kyv::ted::gui;
using kyv::ted::data::PsDataContainer;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// What one kind of field makes of typed texts: the field is bound to `id` on a page that
// sends to the simulated keyboard, holding `start` (stored) before each text.
struct TypedField {
    const char *name;
    PS::ParamId id;
    const char *start;
    bool dial;
};

struct TypedRow {
    const char *typed;
    const char *shown;  // what the field shows afterwards
    const char *stored;  // what the set holds afterwards (and the keyboard, when it changed)
};

class TypedFieldTest : public zqtest::EditorKeyboardTest
{
protected:
    void TearDown() override
    {
        page.reset();
        EditorKeyboardTest::TearDown();
    }

    void build(const TypedField &field)
    {
        described = &field;
        fader = nullptr;
        dial = nullptr;
        page = std::make_unique<zqtest::TestPage>(field.id.category);
        container = new PsDataContainer(field.id.category, page.get());
        container->unlock();
        if (field.dial) {
            dial = new EditorPartsDial2(page.get());
            page->setupParts(dial, field.id, {}, 0);
        } else {
            fader = new SimpleFader(page.get());
            page->setupParts(fader, field.id, {}, 0);
        }
        page->setPsData(container);
        page->resize(200, 200);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    // The field's value as a loaded set brings it, shown; nothing sent yet.
    void startFrom(const char *stored)
    {
        container->setData(QString::fromLatin1(stored), described->id.id, {}, 0, false);
        page->reload();
        clearSent();
    }

    QLineEdit *typingField() const
    {
        if (dial)
            return dial->inputBox();
        return fader->findChild<SimpleFaderLineEdit *>(QStringLiteral("lineEdit"));
    }

    // Types `text` over what the field shows and presses Return, as a user does.
    void type(const char *text)
    {
        QLineEdit *edit = typingField();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QString shown() const
    {
        if (dial)
            return QString::number(dial->value() - dial->displayOffset());
        return typingField()->text();
    }

    QString stored() const { return container->getData(described->id.id, {}, 0); }

    // Every message the keyboard received since the last clear, but the request drain()
    // itself sends to know that the keyboard is done.
    QList<zqtest::ParamMessage> received()
    {
        drain();
        QList<zqtest::ParamMessage> messages = sentParams();
        messages.removeIf(
            [](const zqtest::ParamMessage &m) { return m.is(kyv::vyro::sysex::IPR, PS::System, 3); });
        return messages;
    }

    const TypedField *described = nullptr;
    std::unique_ptr<zqtest::TestPage> page;
    PsDataContainer *container = nullptr;
    SimpleFader *fader = nullptr;
    EditorPartsDial2 *dial = nullptr;

    void expectRows(const TypedField &field, std::initializer_list<TypedRow> rows)
    {
        build(field);
        for (const TypedRow &row : rows) {
            SCOPED_TRACE(std::string(field.name) + ": typed \"" + row.typed + "\"");
            startFrom(field.start);
            const int steps = page->getCurrentUndoBuffer()->count();
            type(row.typed);
            const bool changed = qstrcmp(row.stored, field.start) != 0;
            EXPECT_EQ(shown(), QString::fromLatin1(row.shown));
            EXPECT_EQ(stored(), QString::fromLatin1(row.stored));
            const QList<zqtest::ParamMessage> sent = received();
            // A fader's Return sends the value it shows once even when it stays (a text
            // that is no number shows the value back); a dial's box sends only a change.
            const bool sends = changed || !field.dial;
            EXPECT_EQ(sent.size(), sends ? 1 : 0) << "one message per Return, none without one";
            if (sends && !sent.isEmpty()) {
                EXPECT_TRUE(sent.first().is(kyv::vyro::sysex::IPS, field.id.category, field.id.id));
                EXPECT_EQ(QString::number(sent.first().value), QString::fromLatin1(row.stored));
                EXPECT_EQ(keyboard->parameter(field.id.category, field.id.id),
                          QString::fromLatin1(row.stored).toUInt());
            }
            EXPECT_EQ(page->getCurrentUndoBuffer()->count(), steps + (changed ? 1 : 0))
                << "one step per change";
        }
    }
};

}  // namespace

TEST_F(TypedFieldTest, AFaderFitsTypedNumbersIntoItsRange)
{
    // 0 .. 127, no offset.
    expectRows({"level fader", kyv::PsId::Tone::Level, "64", false},
               {
                   {"77", "77", "77"},
                   {"+5", "5", "5"},
                   {" 50 ", "50", "50"},
                   {"-0", "0", "0"},
                   {"-5", "0", "0"},
                   {"-1", "0", "0"},
                   {"-200", "0", "0"},
                   {"200", "127", "127"},
                   {"4294967296", "127", "127"},
                   {"99999999999999999999", "127", "127"},
                   {"-99999999999999999999", "0", "0"},
                   {"64", "64", "64"},
                   {"abc", "64", "64"},
                   {"1e3", "64", "64"},
                   {"", "64", "64"},
               });
}

TEST_F(TypedFieldTest, AnOffsetFaderFitsTypedNumbersIntoWhatItShows)
{
    // 0 .. 127 shown from -64 to +63.
    expectRows({"pan fader", kyv::PsId::Patch::SgMasterPan, "64", false},
               {
                   {"-10", "-10", "54"},
                   {"-64", "-64", "0"},
                   {"-65", "-64", "0"},
                   {"-70", "-64", "0"},
                   {"-9223372036854775808", "-64", "0"},
                   {"63", "63", "127"},
                   {"64", "63", "127"},
                   {"0", "0", "64"},
                   {"x1", "0", "64"},
               });
    // 40 .. 88 shown from -24 to +24.
    expectRows({"coarse tune fader", kyv::PsId::Patch::SgMasterCoarseTune, "64", false},
               {
                   {"-30", "-24", "40"},
                   {"-70", "-24", "40"},
                   {"-200", "-24", "40"},
                   {"30", "24", "88"},
                   {"12", "12", "76"},
               });
}

TEST_F(TypedFieldTest, ADialsInputBoxFitsTypedNumbersIntoWhatItShows)
{
    // 0 .. 127 shown from -64 to +63.
    expectRows({"pan dial", kyv::PsId::Patch::SgMasterPan, "64", true},
               {
                   {"-10", "-10", "54"},
                   {"-70", "-64", "0"},
                   {"100", "63", "127"},
                   {"2147483647", "63", "127"},
                   {"4294967296", "63", "127"},
                   {"-4294967296", "-64", "0"},
                   {"abc", "0", "64"},
                   {"", "0", "64"},
               });
    expectRows({"level dial", kyv::PsId::Tone::Level, "64", true},
               {
                   {"-5", "0", "0"},
                   {"99999999999999999999", "127", "127"},
                   {"+5", "5", "5"},
               });
}
