#pragma once

#include "catalogue/psutility.h"
#include "psdata/psdatalist.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kyv::ted::data {

class PsDataContainer;

// The process-wide table of display strings: for each parameter that is shown as words
// it knows the strings and the raw value each stands for, through a delegate object.
// GUI thread only.
class PsItemStringTable
{
public:
    using Category = kyv::vyro::sysex::PS::Category;
    // One list serves every block and element of a parameter.
    using Key = QPair<Category, unsigned int>;
    using Range = QPair<unsigned int, unsigned int>;

    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // Display strings in display order.
        virtual QStringList getStringList() = 0;
        // Raw value of each string; empty means a string's raw value is its position.
        virtual QList<unsigned int> getPsValueList() = 0;
        // Inclusive (low, high) range per string; empty means no ranges.
        virtual QList<Range> getRangedPsValueList() { return {}; }
        // Which container, blocks and element the next conversion is for.
        virtual void setMode(const PsDataContainer *container, QVector<unsigned short> blocks, int index) = 0;
        virtual bool hasSpecialDefaultValue() { return false; }
        virtual unsigned int specialDefaultValue() { return 0; }
        // Whether the list depends on other values of the set (the mode's container): a
        // reader of a whole set settles the values a list does not depend on first.
        virtual bool readsOtherValues() const { return true; }
    };

    class NormalDelegate : public Delegate
    {
    public:
        QStringList getStringList() override { return m_strings; }
        QList<unsigned int> getPsValueList() override { return m_values; }
        void setMode(const PsDataContainer *, QVector<unsigned short>, int) override {}
        bool readsOtherValues() const override { return false; }
        virtual void assign(QStringList strings, QList<unsigned int> values)
        {
            m_strings = std::move(strings);
            m_values = std::move(values);
        }

    private:
        QStringList m_strings;
        QList<unsigned int> m_values;
    };

    // The process's one table; tests reset it by assigning a fresh one.
    static PsItemStringTable s_instance;

    // Installs the twelve fixed lists.
    void initialize();

    // Takes ownership of `delegate` (not null) and replaces the key's previous one.
    void assignDelegate(Key key, Delegate *delegate);
    void assign(Key key, QStringList strings, QList<unsigned int> values);
    void assign(Key key, QStringList strings);

    // Lines of a text file without their line ends (LF or CR LF); "/ERROR" alone when
    // the file cannot be opened.
    static QStringList loadStringListFromFile(const QString &path);
    void assignLfoWaveList(Key key);
    void assignFilterTableList(Key key);
    void assignTableList(Key key);

    static PsDataList getPresetPsList(Category category);
    static PsDataList getUserPsList(Category category);
    void assignPsList(Key key, Category category);
    void assignMultiPsList(Key key, QList<Category> categories);

    bool existDelegate(Key key) const { return m_delegates.contains(key); }
    bool isValid(Key key) const { return m_delegates.contains(key); }
    QStringList getList(Key key) const;
    bool existPsValueList(Key key) const;
    QList<unsigned int> getPsValueList(Key key) const;
    QList<Range> getRangedPsValueList(Key key) const;
    bool hasDelegateSpecialDefaultValue(Key key) const;
    unsigned int delegateSpecialDefaultValue(Key key) const;
    void setDelegateMode(Key key, const PsDataContainer *container, QVector<unsigned short> blocks, int index);
    // Whether the key's list depends on other values of a set (false without a list).
    bool readsOtherValues(Key key) const;
    // Whether the key's list holds items as read this run: not empty, and not the one
    // entry that stands for a list file that could not be read.
    bool hasReadList(Key key) const;

    // Display string to raw value. A text missing from the list that is a plain unsigned
    // decimal number converts to that number, so a raw value that had no string (and was
    // therefore kept as its decimal text) comes back unchanged; `fromNumber`, when given,
    // tells the caller so (the table knows no parameter ranges, the container does).
    unsigned int psValue(Key key, const QString &text, bool *ok = nullptr, bool *fromNumber = nullptr) const;
    // Raw value to display string; the empty string and ok false when there is none.
    QString psValueToString(Key key, unsigned int value, bool *ok = nullptr) const;
    // The row of the list whose string stands for the raw value (the one psValueToString()
    // gives); -1 when there is none. A string the list holds at many rows reads back
    // (psValue()) as its first row only.
    qsizetype row(Key key, unsigned int value) const;
    // The string of the raw value's row when it reads back (psValue()) as that row, the
    // first that holds it; the empty string and ok false when the list has no row for the
    // value, or holds its string at an earlier row too (every empty set's "/NA", a
    // repeated table name): there only the value itself keeps the row.
    QString rowString(Key key, unsigned int value, bool *ok = nullptr) const;

private:
    void assignListFile(Key key, const char *settingKey, const QString &defaultPath);
    // The row of a list of `rows` strings that stands for the raw value; -1 when none.
    static qsizetype rowIn(Delegate *d, qsizetype rows, unsigned int value);
    static PsDataList readPsList(Category category, bool preset);
    Delegate *delegate(Key key) const;

    QHash<Key, QSharedPointer<Delegate>> m_delegates;
};

}  // namespace kyv::ted::data
