#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace zqtest {

// Grabs `widget` (a grab that gives no picture fails the test) and, when ZQ_GRAB_DIR
// names a folder, saves the picture there as `file` to be looked at; a test writes its
// pictures nowhere else.
inline void grabWidget(QWidget *widget, const QString &file)
{
    const QPixmap shot = widget->grab();
    EXPECT_FALSE(shot.isNull()) << file.toStdString();
    const QString folder = qEnvironmentVariable("ZQ_GRAB_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(shot.save(QDir(folder).filePath(file))) << file.toStdString();
    }
}

}  // namespace zqtest
