/*
 * Runs the phrase-conversion C module from Qt under a single process-wide mutex, since the module
 * keeps its settings and working state in globals. The constructor installs the phrase-name
 * callback while holding that lock. Each execute() then resets the settings, copies in the
 * parameter, points the module at locally encoded paths, runs it and clears the paths again. The
 * module calls back into replaceSongName through a C-linkage trampoline just before it writes the
 * name.
 */
#include "files/phrase/phraseconverter.h"

#include "files/phrase/phraseconv.h"

#include "base/availablefilename.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cstring>

namespace kyv::vyro::etc {

namespace {

// The module stores a plain C function pointer, so this C-linkage function forwards to the static
// member.
extern "C" void phraseNameCallback(char *buffer, int length)
{
    PhraseConverter::replaceSongName(buffer, length);
}

}  // namespace

QMutex &PhraseConverter::moduleLock()
{
    // A function-local static, so every converter in the process shares this one mutex.
    static QMutex mutex;
    return mutex;
}

PhraseConverter::PhraseConverter(QObject *parent)
    : QObject(parent)
{
    // A conversion on another thread reads the callback while it runs.
    QMutexLocker locker(&moduleLock());
    Phraseconv_setphrasenamereplacer(&phraseNameCallback);
}

int PhraseConverter::execute(const PhraseConverterParameter *parameter, const QString &inputPath,
                             const QString &outputPath)
{
    QMutexLocker locker(&moduleLock());

    // Resetting first means that no setting from an earlier run carries over. With a null
    // parameter, the defaults from initialize stay in effect.
    Phraseconv_initialize();
    assignPhraseConveterParameter(parameter);
    // The module keeps only the pointers: the encoded paths live until it has finished.
    const QByteArray input = QFile::encodeName(inputPath);
    const QByteArray output = QFile::encodeName(outputPath);
    phraseconv.inputpath = input.constData();
    phraseconv.outputpath = output.constData();
    const int result = Phraseconv_execute();
    // Both byte arrays are destroyed when execute returns, so the module must not keep pointers to
    // them.
    phraseconv.inputpath = nullptr;
    phraseconv.outputpath = nullptr;

    // Module results 0, 2, 3 and 4 pass through unchanged because the Result values match them.
    // Any other value, including 1, is returned as ReadError.
    switch (result) {
    case Success:
    case ConvertError:
    case TooLarge:
    case FormatError:
        return result;
    default:
        return ReadError;
    }
}

void PhraseConverter::assignPhraseConveterParameter(const PhraseConverterParameter *parameter)
{
    if (!parameter)
        return;
    phraseconv.channel = static_cast<int>(parameter->channel);
    // Out-of-range values fall back to mode 0. For example, start 7 gives startmode 0.
    phraseconv.startmode = parameter->start >= 1 && parameter->start <= 4 ? static_cast<int>(parameter->start) : 0;
    phraseconv.endmode = parameter->end >= 1 && parameter->end <= 2 ? static_cast<int>(parameter->end) : 0;
    for (int kind = 0; kind < PhraseConverterParameter::EventCount; ++kind) {
        const auto event = static_cast<PhraseConverterParameter::Event>(kind);
        // Flag index `kind` is 1 only when validEvents contains the event with that same index.
        phraseconv.validevent[kind] = parameter->validEvents.contains(event) ? 1 : 0;
    }
}

void PhraseConverter::replaceSongName(char *buffer, int length)
{
    if (!buffer || length <= 0)
        return;
    // fromLatin1 takes exactly `length` bytes, so the buffer needs no terminator. The buffer is
    // then blanked and the new name copied in, truncated to `length` bytes. For example, "PIANO"
    // with length 12 becomes "PIANO" followed by seven blanks.
    const QString name = AvailableFileName::toAvailableDataName(QString::fromLatin1(buffer, length));
    const QByteArray ascii = name.toLatin1();
    std::memset(buffer, ' ', static_cast<size_t>(length));
    std::memcpy(buffer, ascii.constData(), static_cast<size_t>(qMin<qsizetype>(ascii.size(), length)));
}

}  // namespace kyv::vyro::etc

#include "moc_phraseconverter.cpp"
