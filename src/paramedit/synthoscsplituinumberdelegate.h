#pragma once

#include "psdata/psitemstringtable.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QIODevice;

namespace kyv::ted::gui {

// The list of a synth oscillator's split UI number (Synth id 3): the names and numbers
// of the oscillator kind's splits, from the connected model's split files. The tables
// are read once per process, by whichever thread asks first, and only read afterwards;
// every instance shares them. The EXT oscillator (4) has no list.
class SynthOscSplitUiNumberDelegate : public kyv::ted::data::PsItemStringTable::Delegate
{
public:
    // One line of a split file.
    struct SplitRow {
        unsigned int uiNumber = 0;
        QString name;
        unsigned int splitNumber = 0;
        unsigned int type = 0;
        unsigned int waveOrSplit = 0;
    };
    // (oscillator, UI number)
    using OscKey = QPair<int, unsigned int>;

    QStringList getStringList() override;
    QList<unsigned int> getPsValueList() override;
    // The first block number is the oscillator.
    void setMode(const kyv::ted::data::PsDataContainer *container, QVector<unsigned short> blocks,
                 int index) override;

    int oscillator() const { return m_oscillator; }

    // Loads the tables unless they are loaded; a file that cannot be opened adds nothing
    // and is not read again.
    static void reloadList();
    // The split files' resource name of an oscillator; empty for EXT.
    static QString splitFileName(int oscillator);

    // Lines of the split and reverse-list files. Lines with fewer fields than a row has
    // are skipped.
    static QList<SplitRow> readSplitRows(QIODevice *device);
    static QList<QPair<unsigned int, unsigned int>> readReversePairs(QIODevice *device);

    // The tables, loaded first when they are not yet.
    static const QHash<int, QStringList> &nameLists();
    static const QHash<int, QList<unsigned int>> &uiNumberLists();
    static const QHash<OscKey, unsigned int> &actualNumbers();
    static const QHash<OscKey, unsigned int> &types();
    static const QHash<OscKey, unsigned int> &waveOrSplits();
    // Split number (Synth id 2) to the UI number that stands for it.
    static const QHash<unsigned int, unsigned int> &splitReverseHash();

private:
    int m_oscillator = -1;
};

}  // namespace kyv::ted::gui
