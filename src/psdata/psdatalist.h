#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kyv::ted::data {

// Parameter-set names read from a name-list file (".lst"): one name per line, "#"
// lines are comments, "$group " lines start a titled group, "/NA" marks an unused slot.
// A list that held comments or groups is "marked" and never written back, so the
// author's annotations are not lost.
class PsDataList
{
public:
    PsDataList() = default;
    // Copies the names only: the copy is neither marked nor grouped.
    PsDataList(const PsDataList &other);
    PsDataList &operator=(const PsDataList &other) = default;

    // Throws QFile::ReadError when the file cannot be opened, or is no list (not a regular
    // file, or larger than any list: PsTextFile::readRefusal); the list is then unchanged.
    void load(const QString &path);
    // Nothing for a marked list. Creates missing folders; replaces the file atomically.
    // Throws QFile::WriteError when the file cannot be written or something other than a
    // list is there. The free slot of a longer list (see appendNa) is written only once a
    // name took it, so that saving a list never makes it longer by itself.
    void save(const QString &path) const;
    // What padding does to a list already longer than the count: leave it, or end it with
    // one "/NA" so that such a list still offers a free slot (the stand-alone editor's).
    enum class Overflow { Keep, AppendOneNa };
    // Pads with "/NA" up to `count` names; a longer list is left as it is unless asked.
    void appendNa(int count, Overflow overflow = Overflow::Keep);

    QStringList &names() { return m_names; }
    const QStringList &names() const { return m_names; }
    bool isMarked() const { return m_marked; }
    // Position of each group's first name, and the group's title.
    const QList<QPair<int, QString>> &groups() const { return m_groups; }

    static QString naName() { return QStringLiteral("/NA"); }
    static QString errorName() { return QStringLiteral("/ERROR"); }

private:
    QStringList m_names;
    bool m_marked = false;
    QList<QPair<int, QString>> m_groups;
    // Where appendNa put the free slot of a longer list; -1 when it put none.
    qsizetype m_freeSlot = -1;
};

}  // namespace kyv::ted::data
