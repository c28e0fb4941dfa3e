#pragma once

#include "catalogue/psutility.h"
#include "psdata/psdatalist.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace kyv::ted::data {
class HeavyProcessMessenger;
}  // namespace kyv::ted::data

namespace kyv::ted::gui {

// The generated outputs of an editor window (the list's C source and group header, the
// parameter list, the bit placement, the Store dump's source): their file names, the
// generators' runs and the writing of their files. Nothing here asks or tells the user;
// the window does that with the error texts these return.
class EditorOutputs
{
public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;
    // Writes one output into the device; false when the user canceled it.
    using Work = std::function<bool(QIODevice *device, kyv::ted::data::HeavyProcessMessenger &messenger)>;

    // `pattern` with "%1" the memory type's and "%2" the category's name in lower case, in
    // the "SourceOutputPath" folder of the current settings.
    static QString cSourceFilePath(const QString &pattern, Category category, MemType memType);
    static QString cSourceFilePath(Category category, MemType memType);
    static QString groupHeaderFilePath(Category category, MemType memType);
    static QString parameterListFileName(Category category, MemType memType);
    static QString bitPlacementFileName(Category category);

    // Runs `work` into `bytes`. Returns the error text of whatever it threw, empty when it
    // threw nothing; `completed` is false when the user canceled it.
    static QString generate(const Work &work, QByteArray &bytes, bool &completed,
                            kyv::ted::data::HeavyProcessMessenger &messenger);
    // Writes `bytes` to `path` whole or not at all (a failed write leaves the previous
    // file in place), making its folder. Returns the error text, empty on success.
    static QString writeWhole(const QString &path, const QByteArray &bytes);

    // The generators' work, each writing into a device.
    static void writeCSource(Category category, MemType memType, const QStringList &setPaths,
                             QIODevice *device, bool isConst);
    // `list` is read for its groups; a list without groups gets an empty header.
    static void writeGroupHeader(Category category, MemType memType, const kyv::ted::data::PsDataList &list,
                                 QIODevice *device);
    static bool writeParameterList(Category category, MemType memType, const QStringList &setPaths,
                                   QIODevice *device, kyv::ted::data::HeavyProcessMessenger *messenger);
    // Every parameter's bit placement as the keyboard tells it, one line each. False
    // when the keyboard did not tell every placement; throws the device's error text when
    // it cannot be opened.
    static bool writeBitPlacement(Category category, QIODevice *device);
};

}  // namespace kyv::ted::gui
