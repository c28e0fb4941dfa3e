// The empty data files (":/empty/852/Untitled.<ext>") of the categories with a
// bit-placement table are packed from the catalogue defaults by the container and the
// whole-set packing, inside the data-file headers. This test packs them again and
// compares; with ZQ_WRITE_EMPTY_FILES=<folder> it also writes them there, which is how
// the committed files are made.
#include "psdatatesthelpers.h"

#include "files/zq0file.h"
#include "files/zq1file.h"
#include "files/zqdatafilefactory.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kyv::ted::data;
namespace PS = kyv::vyro::sysex::PS;
namespace file = kyv::vyro::file;

namespace {

constexpr int WaveDataBodySize = 524284;

// Every body of the category's data file from a fresh container of its category.
QByteArray packEmptyFile(PS::Category category, QString *extension)
{
    const file::ZqDataFileFactory factory;
    const QSharedPointer<file::AbstractFile> made = factory.create(category);
    auto *zq = dynamic_cast<file::ZqFile *>(made.data());
    if (!zq)
        return QByteArray();
    QList<PS::Category> categories;
    if (auto *multi = dynamic_cast<file::Zq1File *>(zq))
        categories = multi->categories();
    else if (auto *single = dynamic_cast<file::Zq0File *>(zq))
        categories = {single->category()};
    QList<file::ZqFileBody> bodies;
    for (PS::Category bodyCategory : categories) {
        PsDataContainer fresh(bodyCategory);
        QByteArray body = PsAllParameterHandler::psDataToBinary(&fresh);
        // The wave body is a fixed area: its table covers only the header fields, the
        // (empty) wave fills the rest with zeros.
        if (bodyCategory == PS::WaveData && body.size() < WaveDataBodySize)
            body.append(QByteArray(WaveDataBodySize - body.size(), '\0'));
        bodies.append({bodyCategory, body});
    }
    zq->setDataList(bodies);
    QByteArray out;
    if (zq->save(out) != file::AbstractFile::Error::None)
        return QByteArray();
    *extension = zq->fileExt();
    return out;
}

}  // namespace

TEST(EmptyDataFiles, CommittedFilesAreThePackedDefaults)
{
    zqtest::ProcessStateGuard guard;
    const QString outFolder = qEnvironmentVariable("ZQ_WRITE_EMPTY_FILES");
    // The 852 model's data categories that have a table (it has no LayerTone or Drawbar).
    const PS::Category categories[] = {PS::Patch, PS::Melody, PS::Drum, PS::Synth, PS::Sampling, PS::Dsp, PS::Spec};
    for (PS::Category category : categories) {
        SCOPED_TRACE(category);
        QString extension;
        const QByteArray packed = packEmptyFile(category, &extension);
        ASSERT_FALSE(packed.isEmpty());
        if (!outFolder.isEmpty()) {
            QDir().mkpath(outFolder);
            QFile out(QDir(outFolder).filePath("Untitled." + extension));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(packed);
        }
        QFile committed(":/empty/852/Untitled." + extension);
        if (!committed.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no committed Untitled." << extension.toStdString();
            continue;
        }
        EXPECT_EQ(committed.readAll(), packed) << extension.toStdString();

        // The file reads back, and its main body is the category's body of defaults.
        const QSharedPointer<file::AbstractFile> reread = file::ZqDataFileFactory().create(category);
        ASSERT_EQ(reread->load(packed), file::AbstractFile::Error::None);
        PsDataContainer fresh(category);
        bool found = false;
        for (const file::ZqFileBody &body : dynamic_cast<file::ZqFile &>(*reread).dataList())
            found = found || (body.category == category && body.data == PsAllParameterHandler::psDataToBinary(&fresh));
        EXPECT_TRUE(found);
    }
}
