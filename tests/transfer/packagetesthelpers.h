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

// Answers the save dialog with `answer` and remembers the proposed path. Given a list,
// answers from it in order (the last one again once it is used up) and reports
// `selectedFilter` as the filter the user chose, as a typed name without extension is
// answered.
struct SaveDialogAnswer {
    explicit SaveDialogAnswer(QString answer)
        : SaveDialogAnswer(QStringList{std::move(answer)}, QString())
    {
    }
    SaveDialogAnswer(QStringList answers, QString selectedFilter)
        : m_answers(std::move(answers))
        , m_selectedFilter(std::move(selectedFilter))
    {
        kyv::vyro::etc::SaveFileNameGetter::setDialog(
            [this](QWidget *, const QString &, const QString &dir, const QString &, QString *selected,
                   QFileDialog::Options) {
                proposals.append(dir);
                if (selected && !m_selectedFilter.isEmpty())
                    *selected = m_selectedFilter;
                return m_answers.size() > 1 ? m_answers.takeFirst() : m_answers.value(0);
            });
    }
    ~SaveDialogAnswer() { kyv::vyro::etc::SaveFileNameGetter::setDialog({}); }
    QStringList m_answers;
    QString m_selectedFilter;
    QStringList proposals;
};

}  // namespace zqtest
