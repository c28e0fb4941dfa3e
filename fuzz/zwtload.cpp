// Opening a user wave tone file (.ZWT) as the User Wave Convert page does: the file is
// parsed, its bodies read through their bit placement, both channels decoded from NDPCM
// and the crest bytes put back. Whatever the file says, the decoded channels stay within
// what the wave data body can hold, and only the two formats' rates come through.
#include "files/zqsamplingdatafile.h"
#include "userwave/userwavetonefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using kyv::vyro::file::FileError;
using kyv::vyro::file::ZqSamplingDataFile;
using kyv::vyro::gui::UserWaveDataBody;
using kyv::vyro::gui::UserWaveToneFile;

namespace {

void zwtLoadCheck(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZqSamplingDataFile file;
    if (file.load(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))) != FileError::None)
        return 0;
    UserWaveToneFile::Loaded loaded;
    if (UserWaveToneFile::decode(file, &loaded) != FileError::None)
        return 0;
    zwtLoadCheck(loaded.rate == 21409 || loaded.rate == 42819);
    zwtLoadCheck(loaded.points.size() == 5);
    // Each NDPCM byte decodes to at most one 16-bit sample.
    zwtLoadCheck(loaded.pcmL.size() <= 2 * UserWaveDataBody::kBodySize);
    zwtLoadCheck(loaded.pcmL.size() % 2 == 0);
    zwtLoadCheck(loaded.stereo ? loaded.pcmR.size() == loaded.pcmL.size() : loaded.pcmR.isEmpty());
    return 0;
}
