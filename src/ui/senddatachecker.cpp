/*
 * Checks keyboard data before it is sent. Either overload loads bytes or a file into the formatter
 * the category provides, and executeInternal then applies the shared checks in order: the load
 * result, verifyData, then the model's area size limit when the category asks for one. Success
 * returns the loaded file and sets any error out-parameter to None; failure returns a null pointer
 * and the first failing code.
 */
#include "ui/senddatachecker.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "files/abstractfile.h"

namespace kyv::vyro::gui {

using file::FileError;

namespace {

// The error out-parameter is optional; a null pointer skips writing it.
QSharedPointer<file::AbstractFile> fail(FileError::E code, FileError::E *error)
{
    if (error)
        *error = code;
    return {};
}

}  // namespace

QSharedPointer<file::AbstractFile> SendDataChecker::execute(const data::DataCategory *category,
                                                            const QString &modelName, const QByteArray &data,
                                                            FileError::E *error)
{
    // A null category and a category without a formatter both fail as Format.
    QSharedPointer<file::AbstractFile> file = category ? category->getFileFormatter() : nullptr;
    if (!file) {
        qWarning("SendDataChecker: no data file class for the category");
        return fail(FileError::Format, error);
    }
    const FileError::E loaded = file->load(data);
    return executeInternal(category, loaded, file, modelName, error);
}

QSharedPointer<file::AbstractFile> SendDataChecker::execute(const data::DataCategory *category,
                                                            const QString &modelName, const QString &filePath,
                                                            FileError::E *error)
{
    QSharedPointer<file::AbstractFile> file = category ? category->getFileFormatter() : nullptr;
    if (!file) {
        qWarning("SendDataChecker: no data file class for the category");
        return fail(FileError::Format, error);
    }
    const FileError::E loaded = file->loadFromFile(filePath);
    return executeInternal(category, loaded, file, modelName, error);
}

QSharedPointer<file::AbstractFile> SendDataChecker::executeInternal(const data::DataCategory *category,
                                                                    FileError::E loadResult,
                                                                    QSharedPointer<file::AbstractFile> file,
                                                                    const QString &modelName, FileError::E *error)
{
    // A failed load is passed on with its own code before any check of the contents.
    if (loadResult != FileError::None)
        return fail(loadResult, error);
    if (!file->verifyData())
        return fail(FileError::Format, error);
    if (category->areaSizeLimitCheckingRequired()) {
        // The name is trimmed, so surrounding spaces still find the model.
        const data::KeyboardInfo *model = data::KeyboardInfo::fromName(modelName.trimmed());
        // Without the model there is no limit to check against; sending unchecked data
        // could overrun the keyboard's area, so the file is refused.
        if (!model)
            return fail(FileError::ModelMismatch, error);
        const qint32 limit = model->areaSizeLimit(category);
        // A limit of zero or less counts as none. With a limit of 1024, a 1024-byte body passes
        // and a 1025-byte body fails as TooLarge.
        if (limit > 0 && file->body().size() > limit)
            return fail(FileError::TooLarge, error);
    }
    // Written on success too, so a value the caller set earlier is never left in place.
    if (error)
        *error = FileError::None;
    return file;
}

}  // namespace kyv::vyro::gui
