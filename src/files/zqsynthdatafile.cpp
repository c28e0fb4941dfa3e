/*
 * Loads the solo-synth tone file and, when its synth data version belongs to the other model,
 * rewrites each oscillator's wave selection. The conversion tables are read from tableRoot, parsed
 * once per path and cached under one mutex that also guards the root. loadTables gathers a source
 * wave list, a target wave list and a compatibility map for one oscillator kind; convertBlock maps
 * one block's UI number through them and rewrites its four oscillator parameters. The file object
 * is replaced only when every step has succeeded.
 */
#include "files/zqsynthdatafile.h"

#include "base/keyboardinfo.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/psallparameterhandler.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace kyv::vyro::file {

namespace PS = sysex::PS;

QString ZqSynthDataFile::fileExt() const { return QStringLiteral("ZSY"); }
QString ZqSynthDataFile::description() const { return QStringLiteral("Solo-Synthesizer Tone File"); }
QList<PS::Category> ZqSynthDataFile::categories() const { return {PS::Tone, PS::Synth}; }
PS::Category ZqSynthDataFile::mainCategory() const { return PS::Synth; }

namespace {

// Guards the table root and both caches.
QMutex s_tableMutex;
QString s_tableRoot = QStringLiteral(":");

// Created on first use; every caller in this file holds s_tableMutex while using it.
QHash<QString, ZqSynthDataFile::SplitInfoData> &splitCache()
{
    static QHash<QString, ZqSynthDataFile::SplitInfoData> cache;
    return cache;
}

QHash<QString, QHash<int, int>> &compatCache()
{
    static QHash<QString, QHash<int, int>> cache;
    return cache;
}

// A decimal field; 0 (or `otherwise`) when it is not a number.
int synthDataDecimal(const QString &field, int otherwise = 0)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 7 " gives 7, while "7a" or an empty field gives the
    // fallback.
    const int v = field.trimmed().toInt(&ok, 10);
    return ok ? v : otherwise;
}

// Every line of a text file, without its line end; empty when it cannot be opened.
QStringList readLines(const QString &path, bool *opened)
{
    // The caller learns through opened whether the file could be read; line bytes are taken as
    // Latin-1.
    QFile file(path);
    *opened = file.open(QIODevice::ReadOnly);
    QStringList lines;
    if (!*opened)
        return lines;
    while (!file.atEnd()) {
        QString line = QString::fromLatin1(file.readLine());
        // Strips any mix of trailing CR and LF, so files with either line ending read alike.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.append(line);
    }
    return lines;
}

ZqSynthDataFile::SplitInfoData readSplitInfo(const QString &path)
{
    ZqSynthDataFile::SplitInfoData data;
    bool opened = false;
    const QStringList lines = readLines(path, &opened);
    for (int i = 0; i < lines.size(); ++i) {
        // Tab-separated: field 0 is the UI number, field 1 is unused, fields 2 to 4 are split
        // number, oscillator type and wave select; missing or non-numeric fields read as 0, and a
        // repeated UI number keeps its last line.
        const QStringList f = lines.at(i).split(QLatin1Char('\t'), Qt::KeepEmptyParts);
        auto field = [&f](int n) { return n < f.size() ? f.at(n) : QString(); };
        const int ui = synthDataDecimal(field(0));
        ZqSynthDataFile::SplitInfo info;
        info.splitNumber = uint(synthDataDecimal(field(2)));
        info.oscType = uint(synthDataDecimal(field(3)));
        info.waveSelect = uint(synthDataDecimal(field(4)));
        data.hash.insert(ui, info);
        // The first line sets firstUiNumber even when its number field is not numeric (then 0);
        // with no lines it stays -1.
        if (i == 0)
            data.firstUiNumber = ui;
    }
    return data;
}

QHash<int, int> readCompatInfo(const QString &path)
{
    QHash<int, int> table;
    bool opened = false;
    const QStringList lines = readLines(path, &opened);
    for (const QString &line : lines) {
        // Each line "from,to" maps a source UI number to a target: "12,34" gives 12 to 34, and a
        // non-numeric second field gives 12 to -1, which convertBlock replaces by the target's
        // first UI number. A later duplicate overwrites an earlier one.
        const QStringList f = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
        table.insert(synthDataDecimal(f.value(0)), synthDataDecimal(f.value(1), -1));
    }
    return table;
}

// The wave lists and table of one oscillator kind, source and target.
struct Tables {
    ZqSynthDataFile::SplitInfoData source;
    ZqSynthDataFile::SplitInfoData target;
    QHash<int, int> compat;
};

Tables loadTables(const QString &kind, const QString &from, const QString &to)
{
    const QString root = ZqSynthDataFile::tableRoot();
    Tables t;
    // For kind SynthOscSplits from 851 to 852 at root ":", the paths are
    // ":/851/SynthOscSplits.txt", ":/852/SynthOscSplits.txt" and
    // ":/compatibility/SynthOscSplits851to852.csv".
    t.source = ZqSynthDataFile::loadSplitInfo(root + QLatin1Char('/') + from + QLatin1Char('/') + kind + QStringLiteral(".txt"));
    t.target = ZqSynthDataFile::loadSplitInfo(root + QLatin1Char('/') + to + QLatin1Char('/') + kind + QStringLiteral(".txt"));
    t.compat = ZqSynthDataFile::loadCompatInfo(root + QStringLiteral("/compatibility/") + kind + from + QStringLiteral("to")
                                               + to + QStringLiteral(".csv"));
    return t;
}

QString synthDataParamKey(int block, const char *name)
{
    // Block 2 and SYNTH_OSC_TYPE give "2|SYNTH_OSC_TYPE|0", the key form of the bit-place table
    // hash.
    return QString::number(block) + QLatin1Char('|') + QLatin1String(name) + QStringLiteral("|0");
}

void convertBlock(QHash<QString, uint> &values, int block, const Tables &t)
{
    const QString uiKey = synthDataParamKey(block, "SYNTH_OSC_SPLIT_UI_NUMBER");
    const QString splitKey = synthDataParamKey(block, "SYNTH_OSC_SPLIT_NUMBER");
    const QString typeKey = synthDataParamKey(block, "SYNTH_OSC_TYPE");
    const QString selectKey = synthDataParamKey(block, "SYNTH_OSC_SPLIT_WAVE_SELECT");

    int u = int(values.value(uiKey));
    // A UI number not in the source list is recovered from the other three parameters: among
    // matching source waves the smallest UI number wins, so the result does not depend on hash
    // order; with no match the source's first UI number is used.
    if (!t.source.hash.contains(u)) {
        const uint split = values.value(splitKey);
        const uint type = values.value(typeKey);
        const uint select = values.value(selectKey);
        int best = -1;
        for (auto it = t.source.hash.cbegin(); it != t.source.hash.cend(); ++it) {
            const ZqSynthDataFile::SplitInfo &s = it.value();
            if (s.splitNumber == split && s.oscType == type && s.waveSelect == select && (best < 0 || it.key() < best))
                best = it.key();
        }
        u = best >= 0 ? best : t.source.firstUiNumber;
    }
    // A UI number the compatibility table does not cover falls back to the source's first; if that
    // is also uncovered, the lookup below yields 0.
    if (!t.compat.contains(u))
        u = t.source.firstUiNumber;
    int n = t.compat.value(u, 0);
    if (n == -1)
        n = t.target.firstUiNumber;
    // An empty target list has no first UI number; 0 rather than a wrapped -1.
    n = qMax(n, 0);

    // An absent target wave reads as all-zero parameters, so all four keys are rewritten in every
    // case.
    const ZqSynthDataFile::SplitInfo target = t.target.hash.value(n);
    values.insert(uiKey, uint(n));
    values.insert(splitKey, target.splitNumber);
    values.insert(typeKey, target.oscType);
    values.insert(selectKey, target.waveSelect);
}

}  // namespace

void ZqSynthDataFile::setTableRoot(const QString &root)
{
    QMutexLocker lock(&s_tableMutex);
    s_tableRoot = root;
}

QString ZqSynthDataFile::tableRoot()
{
    QMutexLocker lock(&s_tableMutex);
    return s_tableRoot;
}

ZqSynthDataFile::SplitInfoData ZqSynthDataFile::loadSplitInfo(const QString &path)
{
    QMutexLocker lock(&s_tableMutex);
    // A path is read at most once: even an unreadable file is cached as empty and is not retried
    // later in the process, and the read itself happens under the lock.
    auto it = splitCache().constFind(path);
    if (it != splitCache().cend())
        return it.value();
    return splitCache().insert(path, readSplitInfo(path)).value();
}

QHash<int, int> ZqSynthDataFile::loadCompatInfo(const QString &path)
{
    QMutexLocker lock(&s_tableMutex);
    auto it = compatCache().constFind(path);
    if (it != compatCache().cend())
        return it.value();
    return compatCache().insert(path, readCompatInfo(path)).value();
}

AbstractFile::Error::E ZqSynthDataFile::load(QByteArray bytes)
{
    ZqSynthDataFile loaded(*this);
    const Error::E result = loaded.Zq1File::load(bytes);
    if (result != Error::None)
        return result;

    // Versions are compared with what the current keyboard expects for the main category, Synth.
    const quint32 m = data::KeyboardInfo::sm_nowKeyboard->getDataVersion(mainCategory());
    const quint32 v = loaded.m_version;
    if (v != m) {
        QString from;
        QString to;
        // Only versions 0 and 1 convert, in either direction, and the pair picks which model's
        // tables are source and which target; equal versions skip conversion.
        if (v == 0 && m == 1) {
            from = QStringLiteral("851");
            to = QStringLiteral("852");
        } else if (v == 1 && m == 0) {
            from = QStringLiteral("852");
            to = QStringLiteral("851");
        } else {
            return Error::Format;
        }
        const Tables synth = loadTables(QStringLiteral("SynthOscSplits"), from, to);
        const Tables pcm = loadTables(QStringLiteral("PcmOscSplits"), from, to);
        const Tables noise = loadTables(QStringLiteral("NoiseOscSplits"), from, to);

        // Works on a copy of the list; the first body of category Synth is the one converted, and
        // a file without one is refused.
        QList<ZqFileBody> list = loaded.m_dataList;
        int synthIndex = -1;
        for (int i = 0; i < list.size() && synthIndex < 0; ++i) {
            if (list.at(i).category == PS::Synth)
                synthIndex = i;
        }
        if (synthIndex < 0)
            return Error::Format;

        using ted::data::BitPlaceCsvHandler;
        QHash<QString, uint> values = BitPlaceCsvHandler::binaryToPsTableHash(PS::Synth, list.at(synthIndex).data);
        // Blocks 0 and 1 use the synth-oscillator tables, 2 and 3 the PCM ones, block 5 the noise
        // ones; block 4 has no tables and keeps its stored values.
        const Tables *byBlock[6] = {&synth, &synth, &pcm, &pcm, nullptr, &noise};
        for (int block = 0; block < 6; ++block) {
            if (byBlock[block])
                convertBlock(values, block, *byBlock[block]);
        }
        const QByteArray body = BitPlaceCsvHandler::psTableToBinary(
            PS::Synth, values, ted::data::PsAllParameterHandler::getDefaultAlignment(PS::Synth));
        // Without a bit-placement table nothing could be packed: refuse rather than lose the body.
        if (body.isEmpty())
            return Error::Format;
        list[synthIndex].data = body;
        // The version is set only after the new body is in place, and this object changes only at
        // the very end.
        loaded.setDataList(list);
        loaded.m_version = m;
    }
    *this = loaded;
    return Error::None;
}

}  // namespace kyv::vyro::file
