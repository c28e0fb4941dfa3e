#pragma once

#include "catalogue/psutility.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QReadWriteLock>
#include <QSet>
#include <QString>

namespace kyv::vyro::data {

namespace PS = sysex::PS;

// Maps tone numbers (presets first, then user, store and the rest, Tone category's
// overall numbering) to (timbre category, area) and back, from the model's table
// ":/<folder>/ToneArea.txt". Each folder's table is read once, on its first lookup, and
// kept until exit; a table that cannot be opened counts as read and empty.
class ToneAreaConverter
{
public:
    ToneAreaConverter() = delete;

    static void setup(const QString &folder);
    // 0 for a tone the table does not list.
    static int toneAreaToTimbreArea(const QString &folder, int tone);
    // 0 (no category) for a tone the table does not list.
    static PS::Category toneAreaToTimbreCategory(const QString &folder, int tone);
    // The tone number of the area; -1 for a category or area the table does not list.
    static int timbreAreaToToneArea(const QString &folder, PS::Category category, int area);

private:
    static QPair<PS::Category, int> lookUp(const QString &folder, int tone);

    // Guarded by s_lock: lookups read under it, setup() writes under it, so a lookup of
    // one folder stays safe while another folder's table is being read.
    static QReadWriteLock s_lock;
    static QHash<QString, QHash<int, QPair<PS::Category, int>>> s_tone2timbre;
    static QHash<QString, QHash<PS::Category, QList<int>>> s_timbre2tone;
    static QSet<QString> s_init;
};

}  // namespace kyv::vyro::data
