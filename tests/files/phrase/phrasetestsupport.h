#pragma once

// Runs the phrase converter on MIDI bytes in a temporary folder and shows the phrase
// body's records as hex strings ("00 3C 64 00 60"), so expectations read like the bytes.

#include "files/phrase/phraseconverter.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace phrasetest {

using kyv::vyro::etc::PhraseConverter;
using kyv::vyro::etc::PhraseConverterParameter;

inline PhraseConverterParameter allEvents(quint32 channel = 0, quint32 start = 0, quint32 end = 0)
{
    PhraseConverterParameter p;
    p.channel = channel;
    p.start = start;
    p.end = end;
    for (int kind = 0; kind < PhraseConverterParameter::EventCount; ++kind)
        p.validEvents.insert(static_cast<PhraseConverterParameter::Event>(kind));
    return p;
}

inline std::string hex(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

// Records of a phrase body, five bytes each, as hex strings.
inline std::vector<std::string> records(const QByteArray &body)
{
    std::vector<std::string> out;
    for (qsizetype at = 30; at + 5 <= body.size(); at += 5)
        out.push_back(hex(body.mid(at, 5)));
    return out;
}

// Number of note records in a phrase body.
inline int noteCount(const QByteArray &body)
{
    int count = 0;
    for (qsizetype at = 30; at + 5 <= body.size(); at += 5)
        count += quint8(body[at + 1]) < 0x80 ? 1 : 0;
    return count;
}

class ConverterTest : public ::testing::Test
{
protected:
    QString inputPath() const { return m_dir.filePath(QStringLiteral("in.mid")); }
    QString outputPath() const { return m_dir.filePath(QStringLiteral("out.phr")); }

    int convert(const QByteArray &midi, const PhraseConverterParameter &parameter = allEvents())
    {
        QFile in(inputPath());
        EXPECT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
        in.write(midi);
        in.close();
        QFile::remove(outputPath());
        PhraseConverter converter;
        return converter.execute(&parameter, inputPath(), outputPath());
    }

    QByteArray body() const
    {
        QFile out(outputPath());
        return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    }

    std::vector<std::string> records() const { return phrasetest::records(body()); }

    QTemporaryDir m_dir;
};

}  // namespace phrasetest
