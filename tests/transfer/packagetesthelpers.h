#pragma once

#include "base/datacategory.h"
#include "files/mimedata.h"
#include "files/zqfile.h"
#include "transfer/datapackagecontentstreeview.h"
#include "transfertesthelpers.h"
#include "ui/savefilenamegetter.h"

#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zqtest {

// Writes a data file of the category whose body is the empty data's body with every
// byte set to `fill`, resized to `bodySize` when that is not negative.
inline QString makeDataFile(const LibrarianFolder &dir, const kyv::vyro::data::DataCategory *category,
                            const QString &name, char fill, int bodySize = -1)
{
    auto file = category->getFileFormatter().dynamicCast<kyv::vyro::file::ZqFile>();
    EXPECT_TRUE(file);
    if (!file)
        return {};
    EXPECT_EQ(file->load(category->emptyData(0)), kyv::vyro::file::AbstractFile::Error::None);
    file->setBody(QByteArray(bodySize < 0 ? file->body().size() : bodySize, fill));
    const QString path = dir.filePath(name);
    EXPECT_EQ(file->saveToFile(path), kyv::vyro::file::AbstractFile::Error::None);
    return path;
}

// A drop of files on a row of the package editor, as the computer list would make it.
inline bool dropOnPackageRow(kyv::vyro::gui::DataPackageContentsTreeView &view, QWidget *source, int row,
                             const QStringList &paths)
{
    auto payload = std::make_unique<kyv::vyro::data::MimeData>(source);
    payload->m_filePaths = paths;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    payload->setUrls(urls);
    const QModelIndex index = view.model()->index(row, 1);
    view.scrollTo(index);
    const QPoint at = view.visualRect(index).center();
    sendDrag(view.viewport(), DragStep::Enter, at, payload.get());
    sendDrag(view.viewport(), DragStep::Move, at, payload.get());
    return sendDrag(view.viewport(), DragStep::Drop, at, payload.get());
}

// Answers the save dialog with `answer` and remembers the proposed path.
struct SaveDialogAnswer {
    explicit SaveDialogAnswer(QString answer)
        : m_answer(std::move(answer))
    {
        kyv::vyro::etc::SaveFileNameGetter::setDialog(
            [this](QWidget *, const QString &, const QString &dir, const QString &, QString *, QFileDialog::Options) {
                proposals.append(dir);
                return m_answer;
            });
    }
    ~SaveDialogAnswer() { kyv::vyro::etc::SaveFileNameGetter::setDialog({}); }
    QString m_answer;
    QStringList proposals;
};

}  // namespace zqtest
