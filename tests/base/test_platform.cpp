#include "base/alphapixmapcreator.h"
#include "base/iconprovider.h"
#include "base/macversion.h"
#include "base/osversion.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

using kyv::vyro::etc::AlphaPixmapCreator;
using kyv::vyro::etc::IconProvider;
using kyv::vyro::etc::MacVersion;
using kyv::vyro::etc::OsVersion;

namespace {

TEST(OsVersionTest, VersionTexts)
{
    struct Case {
        QByteArray text;
        int minor;
    } const cases[] = {
        {"10.15.7\n", 15}, {"10.14.6\n", 14}, {"10.15\n", -1}, {"11.2.3\n", 2},
        {"", -1}, {"10.x.1", -1}, {QByteArray("10.13.1\0junk.9", 14), 13},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OsVersion::parseMinorVersion(c.text), c.minor) << c.text.constData();

    // No system open panel to prefer here: the pages keep Qt's dialogs.
    EXPECT_EQ(OsVersion::getMinorVersion(), -1);
    EXPECT_FALSE(OsVersion::isCatalinaOrHigher());
}

TEST(MacVersionTest, NewerSaveDialog)
{
    EXPECT_FALSE(MacVersion::mavericksOrHigher(1264.9));
    EXPECT_TRUE(MacVersion::mavericksOrHigher(1265.0));
    EXPECT_TRUE(MacVersion::mavericksOrHigher()) << "the extension of the chosen filter is forced";
}

TEST(IconProviderTest, OneIconPerExtension)
{
    const QIcon wav = IconProvider::associatedFileIcon(QStringLiteral("wav"));
    EXPECT_FALSE(wav.isNull());
    EXPECT_EQ(IconProvider::waveFileIcon().cacheKey(), wav.cacheKey()) << "asked once, then cached";
    EXPECT_FALSE(IconProvider::midiFileIcon().isNull());
    EXPECT_EQ(IconProvider::midiFileIcon().cacheKey(), IconProvider::midiFileIcon().cacheKey());
    EXPECT_FALSE(IconProvider::associatedFileIcon(QStringLiteral("no-such-extension")).isNull())
        << "a stand-in icon when the theme has none";
}

TEST(AlphaPixmapCreatorTest, ScaledAndUniformlyTranslucent)
{
    QImage source(100, 40, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    {
        QPainter p(&source);
        p.fillRect(0, 0, 50, 40, QColor(255, 0, 0, 255));  // left half opaque red
    }
    const QPixmap pixmap = QPixmap::fromImage(source);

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
        if (c.alpha > 0) {
            EXPECT_GT(qRed(result.pixel(1, 1)), 200) << "colours stay";
        }
    }
    EXPECT_TRUE(AlphaPixmapCreator::execute(pixmap, 0.001, 0.5).isNull());
    EXPECT_TRUE(AlphaPixmapCreator::execute(QPixmap(), 1.0, 0.5).isNull());
}

}  // namespace
