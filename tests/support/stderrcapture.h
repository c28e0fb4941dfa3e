#pragma once

// What the process writes to its standard error while a capture lives: the file
// descriptor itself, so library prints count as much as Qt's messages, and every Qt
// message besides (a Qt built to log elsewhere when standard error is no terminal would
// not write it there).
//
//     zqtest::StderrCapture quiet;
//     ... code that must say nothing ...
//     EXPECT_EQ(quiet.text(), QString());
//
// text() ends the capture; the destructor ends it too.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QtGlobal>

#include <cstdio>

#include <unistd.h>

namespace zqtest {

class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        s_messages = &m_messages;
        m_previousHandler = qInstallMessageHandler(&StderrCapture::record);
        if (m_file.open()) {
            m_saved = ::dup(STDERR_FILENO);
            if (m_saved >= 0)
                ::dup2(m_file.handle(), STDERR_FILENO);
        }
    }
    ~StderrCapture() { stop(); }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // The bytes written to the descriptor, then the Qt messages, one a line.
    QString text()
    {
        stop();
        QString out = QString::fromLocal8Bit(m_written);
        for (const QString &message : std::as_const(m_messages))
            out += message + QLatin1Char('\n');
        return out;
    }

private:
    static void record(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (s_messages)
            s_messages->append(message);
    }
    void stop()
    {
        if (m_stopped)
            return;
        m_stopped = true;
        qInstallMessageHandler(m_previousHandler);
        s_messages = nullptr;
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        if (m_file.isOpen() && m_file.seek(0))
            m_written = m_file.readAll();
    }

    static inline QStringList *s_messages = nullptr;
    QTemporaryFile m_file;
    int m_saved = -1;
    bool m_stopped = false;
    QtMessageHandler m_previousHandler = nullptr;
    QStringList m_messages;
    QByteArray m_written;
};

}  // namespace zqtest
