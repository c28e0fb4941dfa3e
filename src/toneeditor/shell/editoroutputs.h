#pragma once

#include "catalogue/psutility.h"
#include "psdata/psdatalist.h"
#include "toneeditor/shell/besidework.h"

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
// generators' runs (through the window's runner) and the writing of their files. Nothing
// here asks the user anything; what the user is told goes to the teller functions.
class EditorOutputs
{
public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;
    // Writes one output into the device; false when the user canceled it.
    using Work = std::function<bool(QIODevice *device, kyv::ted::data::HeavyProcessMessenger &messenger)>;
    using Tell = std::function<void(const QString &text)>;

    // The outputs, as the menu names them and their questions and outcomes begin.
    static constexpr const char *kCSource = "Output C Source";
    static constexpr const char *kParameterList = "Output ParameterList CSV File";
    static constexpr const char *kBitPlacement = "Get All Parameter Bit Placement";
    static constexpr const char *kStoreDump = "Get All Store Data & Save To C Source";

    // `tell` gives how an output ended, `warn` what could not be written.
    EditorOutputs(Category category, BesideRunner runner, Tell tell, Tell warn);

    // Each runs its generator, writes its file whole and tells how it ended.
    // The list's C source and group header into `folder`; `setPaths` holds a set file
    // per row of `list` (empty for a row without one).
    void outputCSource(MemType memType, const QStringList &setPaths, const kyv::ted::data::PsDataList &list,
                       bool isConst, const QString &folder) const;
    void outputParameterList(MemType memType, const QStringList &setPaths, const QString &folder) const;
    void outputBitPlacement(const QString &folder) const;
    // The Store sets in `files` as the Preset array of a C source at `path`.
    void outputStoreDump(const QStringList &files, const QString &path) const;
    // Runs `work` and writes what it wrote to `path`. Whatever it throws is logged and
    // told with the file's name; false then, when it was canceled (work gave false), when
    // the runner did not run it or when the file could not be written. `worthWriting`, when
    // given, is asked after the work: false leaves the file as it was (the work found
    // nothing to write) and still counts as run.
    bool writeGenerated(const QString &path, const QString &subject, bool cancelable, const Work &work,
                        const std::function<bool()> &worthWriting = {}) const;

    // The "SourceOutputPath" folder of the current settings; empty when there is none.
    static QString sourceFolder();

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

private:
    // Tells that an output was written, with its file name and folder.
    void tellWritten(const QString &path) const;

    Category m_category;
    BesideRunner m_runner;
    Tell m_tell;
    Tell m_warn;
};

}  // namespace kyv::ted::gui
