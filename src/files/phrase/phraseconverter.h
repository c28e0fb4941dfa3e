#pragma once

#include "base/types/phraseconverterparameter.h"

#include <QMutex>
#include <QObject>
#include <QString>

namespace kyv::vyro::etc {

// Converts a standard MIDI file into a phrase body with the phrase-conversion module.
// The module keeps its state in globals, so every conversion of the process runs under
// one mutex; conversions started at the same time run one after the other.
class PhraseConverter : public QObject
{
    Q_OBJECT

public:
    // Results of execute().
    enum Result {
        Success = 0,
        ReadError = 1,     // the MIDI file cannot be opened
        ConvertError = 2,  // broken track data, nothing to convert, output not writable
        TooLarge = 3,      // too many events or records for one phrase
        FormatError = 4,   // not a standard MIDI file of format 0 or 1
    };

    // Installs replaceSongName as the module's phrase-name callback.
    explicit PhraseConverter(QObject *parent = nullptr);

    // Converts the MIDI file at inputPath into a phrase body written to outputPath,
    // with the channel, modes and event kinds of parameter; returns a Result value.
    int execute(const PhraseConverterParameter *parameter, const QString &inputPath,
                const QString &outputPath);

    // The phrase-name callback: makes the `length` characters of buffer a name the
    // keyboard can show, padded with blanks to the same length.
    static void replaceSongName(char *buffer, int length);

    // The lock around the module's globals: held by every conversion and by the
    // constructor while it installs the callback.
    static QMutex &moduleLock();

private:
    static void assignPhraseConveterParameter(const PhraseConverterParameter *parameter);
};

}  // namespace kyv::vyro::etc
