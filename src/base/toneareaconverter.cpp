/*
 * Reads each folder's ToneArea.txt once into two static maps, one from tone to (category,
 * position) and one from category to its tones, and answers lookups from them under a read-write
 * lock.
 */
#include "base/toneareaconverter.h"

#include <QFile>
#include <QReadLocker>
#include <QWriteLocker>

namespace kyv::vyro::data {

QReadWriteLock ToneAreaConverter::s_lock;
QHash<QString, QHash<int, QPair<PS::Category, int>>> ToneAreaConverter::s_tone2timbre;
QHash<QString, QHash<PS::Category, QList<int>>> ToneAreaConverter::s_timbre2tone;
QSet<QString> ToneAreaConverter::s_init;

void ToneAreaConverter::setup(const QString &folder)
{
    {
        // Fast path under a shared lock. It is checked again after taking the write lock, because
        // another thread may finish this folder in between.
        QReadLocker locker(&s_lock);
        if (s_init.contains(folder))
            return;
    }
    QWriteLocker locker(&s_lock);
    if (s_init.contains(folder))
        return;

    QHash<int, QPair<PS::Category, int>> tone2timbre;
    QHash<PS::Category, QList<int>> timbre2tone;
    QFile file(QStringLiteral(":/") + folder + QStringLiteral("/ToneArea.txt"));
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            // Trimming drops the line end, including a carriage return, so the last field holds
            // only its numbers.
            const QString line = QString::fromLatin1(file.readLine().trimmed());
            const QStringList fields = line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
            if (fields.size() < 3)
                continue;  // not a table line
            const PS::Category category = PS::PsUtility::stringToCategory(fields.at(0));
            QList<int> tones;
            // The second field is not used. The third is a comma list whose positions are the
            // timbre areas: "<category>\tx\t10,12" maps tone 10 to area 0 and tone 12 to area 1.
            const QStringList parts = fields.at(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString &part : parts) {
                const int tone = part.toInt();  // not a number reads as 0
                // A tone listed twice keeps its last place. A repeated category line replaces that
                // category's list, but the earlier line's tones stay in tone2timbre.
                tone2timbre.insert(tone, {category, int(tones.size())});
                tones.append(tone);
            }
            timbre2tone.insert(category, tones);
        }
    }
    // Stored even when the file could not be opened, so a missing table is not looked for again.
    s_timbre2tone.insert(folder, timbre2tone);
    s_tone2timbre.insert(folder, tone2timbre);
    s_init.insert(folder);
}

QPair<PS::Category, int> ToneAreaConverter::lookUp(const QString &folder, int tone)
{
    setup(folder);
    QReadLocker locker(&s_lock);
    const auto table = s_tone2timbre.constFind(folder);
    if (table == s_tone2timbre.constEnd())
        return {PS::System, 0};
    return table->value(tone, {PS::System, 0});
}

int ToneAreaConverter::toneAreaToTimbreArea(const QString &folder, int tone)
{
    return lookUp(folder, tone).second;
}

PS::Category ToneAreaConverter::toneAreaToTimbreCategory(const QString &folder, int tone)
{
    return lookUp(folder, tone).first;
}

int ToneAreaConverter::timbreAreaToToneArea(const QString &folder, PS::Category category, int area)
{
    setup(folder);
    QReadLocker locker(&s_lock);
    const auto table = s_timbre2tone.constFind(folder);
    if (table == s_timbre2tone.constEnd())
        return -1;
    const auto tones = table->constFind(category);
    // The area must index the category's list; anything outside it gives -1.
    if (tones == table->constEnd() || area < 0 || area >= tones->size())
        return -1;
    return tones->at(area);
}

}  // namespace kyv::vyro::data
