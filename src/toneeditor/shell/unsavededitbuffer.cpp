#include "toneeditor/shell/unsavededitbuffer.h"

#include "psdata/psdatacontainer.h"
#include "toneeditor/shell/unsavedbufferfolder.h"

#include <QFile>

namespace kyv::ted::gui {

UnsavedEditBuffer::UnsavedEditBuffer(PsFileProblem problem, QObject *parent)
    : QObject(parent)
    , m_problem(std::move(problem))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &UnsavedEditBuffer::writeDue);
}

UnsavedEditBuffer::~UnsavedEditBuffer()
{
    // The temporary files go with the buffer, and so do the writes still waiting.
    m_timer.stop();
}

bool UnsavedEditBuffer::edit(const QString &baseName, PsDataContainer *source)
{
    if (!isUsablePsBaseName(baseName))
        return true;
    if (!m_files.contains(baseName)) {
        // In this run's own folder, which the next start removes should this run be killed.
        QSharedPointer<QTemporaryFile> file(new QTemporaryFile(UnsavedBufferFolder::fileTemplate()));
        if (!file->open()) {
            m_problem(QStringLiteral("Cannot Keep the Edits of ") + baseName, file->fileTemplate());
            return false;
        }
        file->close();
        m_files.insert(baseName, file);
        emit added(baseName);
    }
    Waiting &waiting = m_waiting[baseName];
    waiting.container = source;
    // The first edit after a quiet spell is written at once; edits that follow closely
    // (a fader drag) are written together when the interval is over.
    if (!waiting.lastWrite.isValid() || waiting.lastWrite.elapsed() >= m_writeInterval)
        write(baseName);
    else
        schedule();
    return true;
}

bool UnsavedEditBuffer::write(const QString &baseName)
{
    const auto waiting = m_waiting.find(baseName);
    if (waiting == m_waiting.end())
        return true;
    const QPointer<PsDataContainer> container = waiting->container;
    waiting->container.clear();
    const auto file = m_files.constFind(baseName);
    if (!container || file == m_files.constEnd())
        return true;
    ++m_writeCount;
    const QString path = (*file)->fileName();
    bool saved = true;
    try {
        container->save(path);
    } catch (...) {
        saved = false;
    }
    // The interval counts from the end of a write, so that a slow disk gets its pause too.
    waiting->lastWrite.start();
    if (!saved) {
        m_problem(QStringLiteral("Cannot Keep the Edits of ") + baseName + QStringLiteral(": ") + path, path);
        return false;
    }
    emit written(baseName);
    return true;
}

void UnsavedEditBuffer::schedule()
{
    qint64 wait = -1;
    for (auto it = m_waiting.constBegin(); it != m_waiting.constEnd(); ++it) {
        if (!it->container)
            continue;
        const qint64 left = qMax<qint64>(0, m_writeInterval - it->lastWrite.elapsed());
        wait = wait < 0 ? left : qMin(wait, left);
    }
    if (wait < 0)
        m_timer.stop();
    else if (!m_timer.isActive() || m_timer.remainingTime() > wait)
        m_timer.start(int(wait));
}

void UnsavedEditBuffer::writeDue()
{
    const QStringList names = m_waiting.keys();
    for (const QString &name : names) {
        const Waiting &waiting = m_waiting[name];
        if (waiting.container && waiting.lastWrite.elapsed() >= m_writeInterval)
            write(name);
    }
    schedule();
}

void UnsavedEditBuffer::flush(const QString &baseName)
{
    const auto waiting = m_waiting.constFind(baseName);
    if (waiting != m_waiting.constEnd() && waiting->container)
        write(baseName);
}

void UnsavedEditBuffer::flushAll()
{
    const QStringList names = m_waiting.keys();
    for (const QString &name : names)
        flush(name);
    m_timer.stop();
}

void UnsavedEditBuffer::remove(const QString &baseName)
{
    m_waiting.remove(baseName);
    m_files.remove(baseName);
}

QStringList UnsavedEditBuffer::orderedNames(const QStringList &listed) const
{
    QStringList names;
    for (const QString &name : listed)
        if (m_files.contains(name) && !names.contains(name))
            names.append(name);
    QStringList unlisted;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it)
        if (!names.contains(it.key()))
            unlisted.append(it.key());
    unlisted.sort();
    return names + unlisted;
}

QString UnsavedEditBuffer::path(const QString &baseName) const
{
    const auto file = m_files.constFind(baseName);
    return file == m_files.constEnd() ? QString() : (*file)->fileName();
}

bool UnsavedEditBuffer::read(const QString &baseName, QByteArray &bytes)
{
    const auto file = m_files.constFind(baseName);
    if (file == m_files.constEnd())
        return false;
    flush(baseName);
    QFile buffered((*file)->fileName());
    if (!buffered.open(QIODevice::ReadOnly))
        return false;
    bytes = buffered.readAll();
    return true;
}

}  // namespace kyv::ted::gui

#include "moc_unsavededitbuffer.cpp"
