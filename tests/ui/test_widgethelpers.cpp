/*
 * Tests three widget helpers with GoogleTest: the icon provider's per-extension icons and their
 * caching, the alpha pixmap creator's scaling and uniform opacity, and how the save-file-name
 * getter forces an extension and asks before replacing a file. The save tests swap the real
 * dialog, through SaveFileNameGetter::setDialog, for a lambda that records its arguments and
 * returns scripted names. They reset the hook with an empty function afterwards so later tests get
 * the default dialog. Message boxes go to a recorder that hands back queued replies, and the final
 * test installs the provider's lookup and clears it again.
 */
#include "base/datacategories.h"
#include "base/fileiconsource.h"
#include "ui/alphapixmapcreator.h"
#include "ui/iconprovider.h"
#include "ui/savefilenamegetter.h"
#include "messageboxrecorder.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

using kyv::vyro::etc::AlphaPixmapCreator;
using kyv::vyro::etc::IconProvider;
using kyv::vyro::etc::SaveFileNameGetter;

namespace {
TEST(IconProviderTest, OneIconPerExtension)
{
    const QIcon wav = IconProvider::associatedFileIcon(QStringLiteral("wav"));
    EXPECT_FALSE(wav.isNull());
    // Equal cache keys show that waveFileIcon hands back the very icon the "wav" lookup produced,
    // not merely one that looks the same.
    EXPECT_EQ(IconProvider::waveFileIcon().cacheKey(), wav.cacheKey()) << "asked once, then cached";
    EXPECT_FALSE(IconProvider::midiFileIcon().isNull());
    EXPECT_EQ(IconProvider::midiFileIcon().cacheKey(), IconProvider::midiFileIcon().cacheKey());
    EXPECT_FALSE(IconProvider::associatedFileIcon(QStringLiteral("no-such-extension")).isNull())
        << "a stand-in icon when the theme has none";
}

TEST(AlphaPixmapCreatorTest, ScaledAndUniformlyTranslucent)
{
    // Only the left 50 of 100 columns are opaque, so the alpha check over every pixel also proves
    // the transparent right half comes out at the same alpha as the red half.
    QImage source(100, 40, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    {
        QPainter p(&source);
        p.fillRect(0, 0, 50, 40, QColor(255, 0, 0, 255));  // left half opaque red
    }
    const QPixmap pixmap = QPixmap::fromImage(source);

    // The expected size is the source size times scale, so 0.25 gives 25x10. The expected alpha is
    // opacity times 255 truncated, so 0.5 gives 127, and an opacity of 2.0 is clamped to 255.
    struct Case {
        double scale, opacity;
        QSize size;
        int alpha;
    } const cases[] = {
        {0.25, 0.5, {25, 10}, 127},
        {1.0, 0.5, {100, 40}, 127},
        {1.0, 1.0, {100, 40}, 255},
        {0.5, 0.0, {50, 20}, 0},
        {1.0, 2.0, {100, 40}, 255},  // held to fully opaque
    };
    for (const Case &c : cases) {
        const QImage result = AlphaPixmapCreator::execute(pixmap, c.scale, c.opacity).toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(result.size(), c.size);
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x)
                ASSERT_EQ(qAlpha(result.pixel(x, y)), c.alpha) << x << "," << y << " scale " << c.scale;
        // Pixel (1,1) lies in the red half. Colour is only checked where the result is not fully
        // transparent.
        if (c.alpha > 0) {
            EXPECT_GT(qRed(result.pixel(1, 1)), 200) << "colours stay";
        }
    }
    // A scale of 0.001 shrinks 100x40 below one pixel, and the creator returns a null pixmap then,
    // just as for a null input.
    EXPECT_TRUE(AlphaPixmapCreator::execute(pixmap, 0.001, 0.5).isNull());
    EXPECT_TRUE(AlphaPixmapCreator::execute(QPixmap(), 1.0, 0.5).isNull());
}

// A save dialog that answers what the user would have chosen.
class FakeSaveDialog : public ::testing::Test
{
protected:
    void answer(const QString &name, const QString &selectedFilter)
    {
        // The lambda captures name and selectedFilter by value, so it outlives the loop's
        // temporaries. It sets the selected filter only when a name is returned, so a cancelled
        // dialog leaves it untouched.
        SaveFileNameGetter::setDialog([=, this](QWidget *, const QString &caption, const QString &dir,
                                                const QString &filter, QString *selected,
                                                QFileDialog::Options options) {
            m_caption = caption;
            m_dir = dir;
            m_filter = filter;
            m_options = options;
            if (selected && !name.isEmpty())
                *selected = selectedFilter;
            return name;
        });
    }
    // Clearing the hook after each test gives tests outside this fixture the default dialog again.
    void TearDown() override { SaveFileNameGetter::setDialog({}); }

    QString m_caption, m_dir, m_filter;
    QFileDialog::Options m_options;
};

TEST_F(FakeSaveDialog, ForcesTheSelectedFiltersExtension)
{
    const QString zwt = QStringLiteral("User Wave Tone File (*.ZWT)");
    const QString twoTypes = QStringLiteral("C Source (*.c);;Text (*.txt)");
    // The extension is appended only when the name lacks it, ignoring case, so "Bass.zwt" and
    // "a.C" are kept while "Bass.wav" becomes "Bass.wav.ZWT". A dot in a folder name doesn't
    // count, and a "*" filter or no filter appends nothing.
    struct Case {
        QString filter, chosenFilter, chosenName, expected;
    } const cases[] = {
        {zwt, zwt, "/d/Bass", "/d/Bass.ZWT"},
        {zwt, zwt, "/d/Bass.zwt", "/d/Bass.zwt"},
        {zwt, zwt, "/d/Bass.wav", "/d/Bass.wav.ZWT"},
        {zwt, zwt, "/d/my.folder/Bass", "/d/my.folder/Bass.ZWT"},
        {zwt, zwt, "", ""},                                 // cancelled
        {twoTypes, "Text (*.txt)", "/d/notes", "/d/notes.txt"},
        {twoTypes, "C Source (*.c)", "/d/a.C", "/d/a.C"},
        {"All files (*)", "All files (*)", "/d/any.thing", "/d/any.thing"},  // no extension to force
        {"", "", "/d/plain", "/d/plain"},                    // no filter is no cancel
    };
    for (const Case &c : cases) {
        answer(c.chosenName, c.chosenFilter);
        EXPECT_EQ(SaveFileNameGetter::get(nullptr, QStringLiteral("Save"), QStringLiteral("/d/Proposed.ZWT"), c.filter),
                  c.expected)
            << c.chosenName.toStdString();
        EXPECT_EQ(m_caption, QStringLiteral("Save"));
        EXPECT_EQ(m_dir, QStringLiteral("/d/Proposed.ZWT"));
        EXPECT_EQ(m_filter, c.filter);
        // Every get call must pass DontUseNativeDialog to the dialog it opens.
        EXPECT_TRUE(m_options.testFlag(QFileDialog::DontUseNativeDialog));
    }
}

// The question before replacing a file is about the name that is written: a typed name
// that gets the extension appended asks when that file exists, and No shows the dialog
// again with it; a name the dialog itself returned whole is not asked about twice.
TEST(SaveFileNameGetterTest, AsksAboutTheAppendedNameWhenItExists)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("Set.ZPK"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString filter = QStringLiteral("Package Files (*.ZPK)");
    zqtest::MessageBoxRecorder boxes;
    // answers are returned by successive dialog openings, replies by successive message boxes, and
    // proposals records the name each opening was given. After a No, the dialog reopens proposing
    // the full existing path.
    struct Case {
        QStringList answers;  // the dialog's, in order
        QList<QMessageBox::StandardButton> replies;
        QString expected;
        int asked;
        QStringList proposals;
    } const cases[] = {
        {{dir.filePath("Set")}, {QMessageBox::Yes}, existing, 1, {"start"}},
        {{dir.filePath("Set"), QString()}, {QMessageBox::No}, QString(), 1, {"start", existing}},
        {{dir.filePath("Set"), dir.filePath("Other")}, {QMessageBox::No}, dir.filePath("Other.ZPK"), 1,
         {"start", existing}},
        {{existing}, {}, existing, 0, {"start"}},
        {{dir.filePath("New")}, {}, dir.filePath("New.ZPK"), 0, {"start"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers.join(',').toStdString());
        QStringList answers = c.answers;
        QStringList proposals;
        // answers is captured by reference and one is taken per opening; once they run out an
        // empty string is returned, which the getter treats as a cancel.
        SaveFileNameGetter::setDialog([&](QWidget *, const QString &, const QString &proposed, const QString &,
                                          QString *selected, QFileDialog::Options) {
            proposals << proposed;
            if (selected)
                *selected = filter;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        // The recorder lives across all cases, so its shown list is emptied before each one.
        boxes.shown.clear();
        boxes.answers = c.replies;
        EXPECT_EQ(SaveFileNameGetter::get(nullptr, QStringLiteral("Save"), QStringLiteral("start"), filter),
                  c.expected);
        ASSERT_EQ(boxes.shown.size(), c.asked);
        if (c.asked) {
            // The question names only the file with its appended extension, not the directory.
            EXPECT_EQ(boxes.shown[0].text, QStringLiteral("\"Set.ZPK\" already exists.\nDo you want to replace it?"));
        }
        EXPECT_EQ(proposals, c.proposals);
    }
    // This test is outside the fixture, so it resets the dialog hook itself.
    SaveFileNameGetter::setDialog({});
}

TEST(SaveFileNameGetterTest, FilterExtension)
{
    // The extension is the text after "*." in the first pattern, up to the next dot: "*.tar.gz"
    // gives "tar", "*" gives an empty string, and of "*.ZPK *.zpk" only the first counts.
    EXPECT_EQ(SaveFileNameGetter::filterExtension(QStringLiteral("User Wave Tone File (*.ZWT)")), QStringLiteral("ZWT"));
    EXPECT_EQ(SaveFileNameGetter::filterExtension(QStringLiteral("Package (*.ZPK *.zpk)")), QStringLiteral("ZPK"));
    EXPECT_EQ(SaveFileNameGetter::filterExtension(QStringLiteral("Any (*)")), QString());
    EXPECT_EQ(SaveFileNameGetter::filterExtension(QStringLiteral("Odd (*.tar.gz)")), QStringLiteral("tar"));
}
// Once the GUI installs its lookup, the data categories show the file lists' icons.
TEST(IconProviderTest, InstalledForTheDataCategories)
{
    // After install, the phrase category's icon(1) must be the same cached icon as midiFileIcon.
    // The lookup is cleared at the end so other tests see none.
    IconProvider::install();
    EXPECT_EQ(kyv::vyro::data::phraseDataCategory()->icon(1).cacheKey(), IconProvider::midiFileIcon().cacheKey());
    kyv::vyro::etc::FileIconSource::setLookup({});
}

}  // namespace
