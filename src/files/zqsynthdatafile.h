#pragma once

#include "files/zq1file.h"

#include <QHash>
#include <QString>

namespace kyv::vyro::file {

// The solo-synth tone data file ".ZSY": a tone body and a Synth body.
//
// Loading a file of the sibling model's synth data version converts the oscillators'
// wave selections through the two models' wave lists and the compatibility tables
// (":/<model>/SynthOscSplits.txt" ..., ":/compatibility/SynthOscSplits851to852.csv" ...).
// Missing tables read as empty and the conversion falls back to first UI numbers and 0.
class ZqSynthDataFile : public Zq1File
{
public:
    // One wave of a wave list.
    struct SplitInfo {
        uint splitNumber = 0;
        uint oscType = 0;
        uint waveSelect = 0;
    };
    // A wave list: UI number -> wave, and the UI number of its first line (-1 when empty).
    struct SplitInfoData {
        QHash<int, SplitInfo> hash;
        int firstUiNumber = -1;
    };

    QString fileExt() const override;
    QString description() const override;
    QList<sysex::PS::Category> categories() const override;
    sysex::PS::Category mainCategory() const override;

    // The multi-data load, then the conversion to the current model's synth version;
    // Format for a version pair it cannot convert. A failed load changes nothing.
    Error::E load(QByteArray bytes) override;

    // Read once per path and kept for the life of the process (thread-safe).
    static SplitInfoData loadSplitInfo(const QString &path);
    static QHash<int, int> loadCompatInfo(const QString &path);

    // Where the tables are looked up: ":" (the resources) unless a test points elsewhere.
    static void setTableRoot(const QString &root);
    static QString tableRoot();
};

}  // namespace kyv::vyro::file
