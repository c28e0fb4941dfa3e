// Arbitrary bytes as a standard MIDI file through the phrase converter. The start and
// end modes are drawn from the input's size so that every mode sees hostile data.
#include "files/phrase/phraseconverter.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using kyv::vyro::etc::PhraseConverter;
using kyv::vyro::etc::PhraseConverterParameter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString input = dir.filePath(QStringLiteral("in.mid"));
    static const QString output = dir.filePath(QStringLiteral("out.phr"));

    // Fresh files each run: truncating a file that holds data makes the file system
    // flush it on close, which would slow every run down to disk speed.
    QFile::remove(input);
    QFile::remove(output);
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    file.close();

    PhraseConverterParameter parameter;
    parameter.channel = 0;
    parameter.start = static_cast<quint32>(size % 5);
    parameter.end = static_cast<quint32>((size / 5) % 3);
    for (int kind = 0; kind < PhraseConverterParameter::EventCount; ++kind)
        parameter.validEvents.insert(static_cast<PhraseConverterParameter::Event>(kind));

    PhraseConverter converter;
    const int result = converter.execute(&parameter, input, output);
    if (result < 0 || result > 4)
        __builtin_trap();
    if (result == 0) {
        // A phrase body is its header plus whole records and states its own size.
        QFile phrase(output);
        if (!phrase.open(QIODevice::ReadOnly))
            __builtin_trap();
        const QByteArray body = phrase.readAll();
        if (body.size() < 40 || (body.size() - 30) % 5 != 0 || !body.startsWith("PVLK"))
            __builtin_trap();
        const uint32_t stated = uint8_t(body[4]) | uint8_t(body[5]) << 8 | uint8_t(body[6]) << 16
            | uint32_t(uint8_t(body[7])) << 24;
        if (stated != static_cast<uint32_t>(body.size()))
            __builtin_trap();
    }
    return 0;
}
