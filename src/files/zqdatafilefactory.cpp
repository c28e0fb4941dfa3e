/*
 * Maps each data category to its keyboard file class for code that only knows AbstractFile. create
 * builds an initialized file, load reports success as a bool, and bodies lists a file's body
 * bytes. registerDataFileFactory installs one shared instance.
 */
#include "files/zqdatafilefactory.h"

#include "files/zqalldatafile.h"
#include "files/zqarpeggiodatafile.h"
#include "files/zqdrawbardatafile.h"
#include "files/zqdrumdatafile.h"
#include "files/zqdspdatafile.h"
#include "files/zqlayertonedatafile.h"
#include "files/zqmelodydatafile.h"
#include "files/zqperformancedatafile.h"
#include "files/zqphrasedatafile.h"
#include "files/zqsamplingdatafile.h"
#include "files/zqsettingdatafile.h"
#include "files/zqstepseqchaindatafile.h"
#include "files/zqstepseqdatafile.h"
#include "files/zqsynthdatafile.h"

namespace kyv::vyro::file {

namespace PS = sysex::PS;

namespace {

template<typename T>
QSharedPointer<AbstractFile> makeFile()
{
    QSharedPointer<AbstractFile> file(new T);
    // initialize runs before the file is handed out, so no caller receives an uninitialized file.
    file->initialize();
    return file;
}

}  // namespace

QSharedPointer<AbstractFile> ZqDataFileFactory::create(PS::Category psId) const
{
    switch (psId) {
    case PS::Synth: return makeFile<ZqSynthDataFile>();
    case PS::LayerTone: return makeFile<ZqLayerToneDataFile>();
    case PS::Sampling: return makeFile<ZqSamplingDataFile>();
    case PS::Melody: return makeFile<ZqMelodyDataFile>();
    case PS::Drum: return makeFile<ZqDrumDataFile>();
    case PS::Drawbar: return makeFile<ZqDrawbarDataFile>();
    case PS::Patch: return makeFile<ZqPerformanceDataFile>();
    case PS::Dsp: return makeFile<ZqDspDataFile>();
    case PS::StepSeq: return makeFile<ZqStepSeqDataFile>();
    case PS::StepSeqChain: return makeFile<ZqStepSeqChainDataFile>();
    case PS::PhraseDir: return makeFile<ZqPhraseDataFile>();
    case PS::ArpeggioDir: return makeFile<ZqArpeggioDataFile>();
    case PS::Spec: return makeFile<ZqSettingDataFile>();
    case PS::All: return makeFile<ZqAllDataFile>();
    // Any other category, Tone among them, has no file of its own and yields a null pointer, which
    // callers must check.
    default: return {};
    }
}

QList<QByteArray> ZqDataFileFactory::bodies(const AbstractFile &file) const
{
    QList<QByteArray> result;
    // A file that is not a ZqFile gives an empty list rather than failing.
    if (const auto *zq = dynamic_cast<const ZqFile *>(&file)) {
        for (const ZqFileBody &body : zq->dataList())
            result << body.data;
    }
    return result;
}

bool ZqDataFileFactory::load(AbstractFile &file, const QByteArray &bytes) const
{
    // Which error occurred is lost; only success counts.
    return file.load(bytes) == AbstractFile::Error::None;
}

void registerDataFileFactory()
{
    // The function-local static is built once and lives until the program ends, so the pointer
    // given to setInstance stays valid and repeated calls pass the same address.
    static const ZqDataFileFactory factory;
    data::DataFileFactory::setInstance(&factory);
}

}  // namespace kyv::vyro::file
