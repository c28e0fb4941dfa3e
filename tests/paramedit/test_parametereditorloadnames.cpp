// Names in a loaded parameter file: what the name field shows and what the keyboard
// receives when the file's names hold characters the keyboard cannot store or show.
#include "parameditortesthelpers.h"

#include "editor/editorpartslineedit.h"
#include "files/zqfile.h"
#include "psdata/toneareaswitchinfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

using kyv::ped::gui::ParameterEditorWidget;

namespace {

// Fixture that loads a generated melody file through the tab's Load button and compares the name
// field and the keyboard's tone area with what the file held.
class ParamEditLoadNamesTest : public zqtest::ParamEditTabTest
{
protected:
    void SetUp() override
    {
        ParamEditTabTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Load button asks this hook instead of showing a dialog, so each click opens whatever
        // path the test last stored in openAnswer.
        ParameterEditorWidget::setOpenDialog(
            [this](QWidget *, const QString &, const QString &, const QString &) { return openAnswer; });
    }
    void TearDown() override
    {
        // The hook captures this, so it is cleared before the fixture goes away and later tests
        // cannot reach a destroyed fixture.
        ParameterEditorWidget::setOpenDialog({});
        ParamEditTabTest::TearDown();
    }

    // The melody page whose tone set's name is bound to a data-name field, as the Tone
    // tab binds it.
    Page *melodyPageWithNameField()
    {
        Page *page =
            makePage(PS::Melody, {PS::Melody, PS::Tone}, new kyv::vyro::data::ToneAreaSwitchInfo(PS::Melody));
        // The page's own name field is replaced by one in data-name mode bound to the tone name on
        // editor 1, and the page keeps the new pointer.
        delete page->m_dataNameLineEdit;
        auto *name = new kyv::ted::gui::EditorPartsLineEdit(editor(page, 1));
        name->m_dataNameMode = true;
        editor(page, 1)->setupParts(name, kyv::PsId::Tone::Name, {}, 0);
        page->m_dataNameLineEdit = name;
        // Initialized only after the field swap, so the tab works with the bound field.
        tab->initialize(page);
        return page;
    }

    // A tone body whose name and DSP name hold these codes, blanks after them.
    static QByteArray toneBody(const QByteArray &name, const QByteArray &dspName)
    {
        // The container is parented to owner and is freed when owner leaves scope.
        QObject owner;
        auto *tone = new kyv::ted::data::PsDataContainer(PS::Tone, &owner);
        tone->unlock();
        // Fixed values beside the names, so the comparisons also cover fields the sanitizing must
        // leave alone.
        tone->setData(1u, kyv::PsId::Tone::LineSelect.id, {}, 0, false);
        tone->setData(90u, kyv::PsId::Tone::Level.id, {}, 0, false);
        // Both names are exactly 16 codes: shorter inputs are padded with blanks and anything past
        // 16 is dropped.
        for (int i = 0; i < 16; ++i) {
            // The quint8 cast keeps high bytes positive, so '\xe9' is stored as 233 rather than a
            // sign-extended negative value.
            tone->setData(i < name.size() ? uint(quint8(name.at(i))) : uint(' '), kyv::PsId::Tone::Name.id,
                          {}, uint(i), false);
            tone->setData(i < dspName.size() ? uint(quint8(dspName.at(i))) : uint(' '),
                          kyv::PsId::Tone::DspName.id, {}, uint(i), false);
        }
        return kyv::ted::data::PsAllParameterHandler::psDataToBinary(tone);
    }
    // A melody file holding that tone body.
    static QByteArray melodyFile(const QByteArray &body)
    {
        QObject owner;
        auto *melody = new kyv::ted::data::PsDataContainer(PS::Melody, &owner);
        // The formatter comes from the melody data category; the test relies on it being a ZqFile.
        const auto file = kyv::vyro::data::DataCategory::fromPsId(PS::Melody, 0)
                              ->getFileFormatter()
                              .dynamicCast<kyv::vyro::file::ZqFile>();
        // The tone body goes first, then an empty melody set packed the same way.
        file->setDataList(
            {{PS::Tone, body}, {PS::Melody, kyv::ted::data::PsAllParameterHandler::psDataToBinary(melody)}});
        QByteArray bytes;
        EXPECT_EQ(file->save(bytes), kyv::vyro::file::FileError::None);
        return bytes;
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // Files for every case live here and are removed with the fixture.
    QTemporaryDir folder;
    QString openAnswer;
};

}  // namespace

// Every character of the names outside the keyboard's blank-to-tilde range is shown and
// sent as "_"; a name without such characters, and every other value, goes out exactly
// as the file holds it.
TEST_F(ParamEditLoadNamesTest, NamesAreShownAndSentAsTheKeyboardAllowsThem)
{
    struct Case {
        const char *what;
        QByteArray name;
        QByteArray dspName;
        QString shown;
        QByteArray sentName;
        QByteArray sentDspName;
    };
    const QList<Case> cases = {
        {"a plain name", "Warm Pad ~!", "Hall", QStringLiteral("Warm Pad ~!"), "Warm Pad ~!", "Hall"},
        {"control characters", QByteArray("Lead\x01\tBass\x1f", 11), QByteArray("Ro\nom", 5),
         QStringLiteral("Lead__Bass_"), "Lead__Bass_", "Ro_om"},
        {"a NUL inside", QByteArray("A\0B", 3), "Hall", QStringLiteral("A_B"), "A_B", "Hall"},
        {"DEL", "Pad\x7f", "Hall\x7f", QStringLiteral("Pad_"), "Pad_", "Hall_"},
        {"non-ASCII", "Caf\xe9 \x80\xff", "\xa0Hall", QStringLiteral("Caf_ __"), "Caf_ __", "_Hall"},
    };
    // Gives each case its own file name, names0.ZTN, names1.ZTN and so on.
    int round = 0;
    for (const Case &c : cases) {
        // A fresh tab per case, so nothing loaded earlier can leak into the next case's page or
        // messages.
        tab = std::make_unique<Tab>();
        Page *page = melodyPageWithNameField();
        const QByteArray inFile = toneBody(c.name, c.dspName);
        openAnswer = writeFile(QStringLiteral("names%1.ZTN").arg(round++), melodyFile(inFile));
        // Notices and sent messages are cleared so the checks below see only this load.
        boxes.shown.clear();
        clearSent();
        tab->findChild<QToolButton *>(QStringLiteral("loadFromFile"))->click();

        // Replaced characters must not raise any notice.
        EXPECT_EQ(boxes.texts(), QStringList()) << c.what;
        EXPECT_EQ(page->m_dataNameLineEdit->text(), c.shown) << c.what;
        EXPECT_EQ(shown(page, 1), QStringLiteral("On")) << c.what << ": the other values stay";
        drain();
        // The tone the keyboard holds in user area 0 after the load's messages are drained.
        const QByteArray sent = keyboard->areaData(PS::Tone, PS::User, 0);
        EXPECT_EQ(sent, toneBody(c.sentName, c.sentDspName)) << c.what;
        // With nothing to replace, the sent body must equal the file's body exactly, not merely
        // match once re-packed.
        if (c.sentName == c.name && c.sentDspName == c.dspName) {
            EXPECT_EQ(sent, inFile) << c.what << ": byte for byte the file's body";
        }
        // Any name character sent on its own must also lie between blank (0x20) and tilde (0x7e).
        for (const zqtest::ParamMessage &m : paramsSent(kyv::vyro::sysex::IPS)) {
            if (m.category == PS::Tone &&
                (m.id == kyv::PsId::Tone::Name.id || m.id == kyv::PsId::Tone::DspName.id)) {
                EXPECT_TRUE(m.value >= 0x20 && m.value <= 0x7e)
                    << c.what << ": a single value sent " << m.value;
            }
        }
    }
}
