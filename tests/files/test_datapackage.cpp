/*
 * Checks the one-line text form of a package element (category id, area number and relative file
 * name joined by colons) and a whole data package read from and written to a small text file.
 * Elements hold the category pointers that DataCategory::fromPsId returns, so the tests compare
 * those pointers directly. The package test runs its steps in one order: load, query, append,
 * save, remove, copy, and finally failed loads that must keep the elements already held.
 */
#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "files/datapackage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kyv::vyro::data;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// True only when the file opened and every byte landed; a short write counts as failure, so a
// setup problem stops the test instead of feeding it a truncated file.
bool writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

const DataCategory *patch()
{
    return DataCategory::fromPsId(PS::Patch, 0);
}

const DataCategory *synth()
{
    return DataCategory::fromPsId(PS::Synth, 0);
}

}  // namespace

TEST(DataPackageElement, LineParsing)
{
    ASSERT_NE(patch(), nullptr);
    ASSERT_EQ(patch()->id(), QStringLiteral("PATCH"));
    // The cases show the rules fromString keeps: the area must be 0 to 99, the id must name a
    // known category, and the file part must be a non-empty relative name with no colon that stays
    // inside the data folder and names a file, not a folder or a trailing separator.
    struct Case {
        const char *line;
        bool ok;
    } cases[] = {
        {"PATCH:0:perf/a.ZPF", true},
        {"PATCH:99:a.ZPF", true},
        {"PATCH:100:a.ZPF", false},  // the area count
        {"PATCH:-1:a.ZPF", false},
        {"PATCH:x:a.ZPF", false},
        {"NOSUCH:1:a.ZPF", false},
        {"PATCH:1:", false},
        {"PATCH:1:a:b.ZPF", false},
        {"PATCH:1:../outside.ZPF", false},
        {"PATCH:1:sub/../../outside.ZPF", false},
        {"PATCH:1:.", false},  // the data folder itself
        {"PATCH:1:sub/.", false},
        {"PATCH:1:sub/", false},
        {"PATCH:1:sub\\", false},
        {"PATCH:1:/etc/passwd", false},
    };
    for (const Case &c : cases) {
        // Each case starts from a SYNTH element at area 7, so a rejected line can be seen to leave
        // the category and the area as they were.
        DataPackageElement e(synth(), 7, QStringLiteral("keep"));
        EXPECT_EQ(e.fromString(QString::fromLatin1(c.line)), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(e.m_category, patch());
            // An accepted line comes back unchanged from toString, so parsing and printing are
            // exact inverses for valid input.
            EXPECT_EQ(e.toString(), QString::fromLatin1(c.line));
        } else {
            EXPECT_EQ(e.m_category, synth()) << c.line;
            EXPECT_EQ(e.m_areaNumber, 7) << c.line;
        }
    }
    EXPECT_EQ(DataPackageElement().toString(), QString());

    const DataPackageElement e(patch(), 3, QStringLiteral("perf/a.ZPF"));
    EXPECT_EQ(e.filePath(QDir(QStringLiteral("/data"))), QStringLiteral("/data/perf/a.ZPF"));
    // filePath applies the same folder rule to an element built directly, returning an empty
    // string rather than a path outside the folder.
    EXPECT_EQ(DataPackageElement(patch(), 3, QStringLiteral("../a.ZPF")).filePath(QDir(QStringLiteral("/data"))),
              QString());
}

TEST(DataPackage, LoadSaveAndLookups)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("old.cpk"));
    ASSERT_TRUE(writeText(path, "VALKO MUSIC DATA PACKAGE 2010\nXKEYBOARD:ZQ-M7\n"
                                "PATCH:1:a.ZPF\nPATCH:1:b.ZPF\nPATCH:100:c.ZPF\nSYNTH:2:s.ZSY\n"));
    DataPackage package;
    ASSERT_TRUE(package.load(path));
    EXPECT_EQ(package.keyboardName(), QStringLiteral(":ZQ-M7"));
    ASSERT_EQ(package.elements().size(), 3);  // duplicates kept, bad area skipped
    // The index of the first PATCH element at area 1, although a second one follows it.
    EXPECT_EQ(package.findSameAreaElement(patch(), 1), 0);
    EXPECT_TRUE(package.exist(synth(), 2));
    EXPECT_EQ(package.elements(patch()).size(), 2);

    package.append(DataPackageElement(patch(), 1, QStringLiteral("new.ZPF")));
    // Appending a category and area that already exist overwrites the first matching element in
    // place: it stays at index 0 and the count stays 3.
    EXPECT_EQ(package.elements().at(0).m_fileName, QStringLiteral("new.ZPF"));
    EXPECT_EQ(package.elements().size(), 3);

    const DataPackageElementList list = package.elements(patch());
    // One entry per area of the category, 100 here; areas without an element are expected to stay
    // empty.
    const QStringList names = list.toAreaFileNameList(patch(), KeyboardInfo::sm_nowKeyboard);
    ASSERT_EQ(names.size(), 100);
    EXPECT_EQ(names.at(1), QStringLiteral("new.ZPF"));  // first element for the area wins
    DataPackageElement copy;
    EXPECT_TRUE(list.getElementCopy(patch(), 1, &copy));
    EXPECT_EQ(copy.m_fileName, QStringLiteral("new.ZPF"));
    // False when no element sits at the area; the test makes no claim about what copy holds
    // afterwards.
    EXPECT_FALSE(list.getElementCopy(patch(), 5, &copy));

    // Saving names the current model, not the one read.
    const QString saved = tmp.filePath(QStringLiteral("new.cpk"));
    ASSERT_TRUE(package.save(saved));
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The KEYBOARD line names the current model rather than the one read, and the area-100 line
    // skipped at load is gone for good.
    EXPECT_EQ(f.readAll(), QByteArray("VALKO MUSIC DATA PACKAGE 2010\nKEYBOARD:ZQ-M4\n"
                                      "PATCH:1:new.ZPF\nPATCH:1:b.ZPF\nSYNTH:2:s.ZSY\n"));

    package.remove(patch(), 1);
    // remove drops only the first matching element: new.ZPF goes, b.ZPF at the same area stays,
    // leaving 2.
    EXPECT_EQ(package.elements().size(), 2);
    DataPackage other;
    other.copyFrom(&package);
    EXPECT_EQ(other.elements().size(), 2);
    other.clear();
    EXPECT_TRUE(other.elements().isEmpty());

    // Bad headers change nothing.
    ASSERT_TRUE(writeText(path, "VALKO MUSIC DATA PACKAGE 2011\nKEYBOARD:X\n"));
    EXPECT_FALSE(package.load(path));
    ASSERT_TRUE(writeText(path, "VALKO MUSIC DATA PACKAGE 2010\nMODEL:X\nPATCH:1:a\n"));
    EXPECT_FALSE(package.load(path));
    EXPECT_FALSE(package.load(tmp.filePath(QStringLiteral("missing.cpk"))));
    EXPECT_EQ(package.elements().size(), 2);
}
