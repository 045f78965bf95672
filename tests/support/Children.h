#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <unistd.h>

namespace support {

// The ids of the processes that `pid`'s threads started.
inline QList<pid_t> childrenOf(pid_t pid)
{
    QList<pid_t> ids;
    for (const QString& task :
         QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        if (list.open(QIODevice::ReadOnly)) {
            for (const QByteArray& id : list.readAll().split(' ')) {
                if (!id.trimmed().isEmpty())
                    ids << pid_t(id.trimmed().toInt());
            }
        }
    }
    return ids;
}

// Ends what a failed test left running: every process that this one started, and theirs,
// so that the next test does not meet them.
inline void endDescendants(pid_t pid = ::getpid())
{
    for (const pid_t child : childrenOf(pid)) {
        endDescendants(child);
        ::kill(child, SIGKILL);
    }
}

// The processes that this thread started and that have not been reaped, each as
// "PID (NAME) STATE". When /proc cannot tell, one entry saying so, so that a test that
// expects none fails rather than passes.
inline QStringList childProcesses()
{
    const QString path = QStringLiteral("/proc/self/task/%1/children").arg(::gettid());
    QFile list(path);
    if (!list.open(QIODevice::ReadOnly))
        return {QStringLiteral("(cannot read %1: %2)").arg(path, list.errorString())};
    QStringList found;
    for (const QByteArray& pid : list.readAll().split(' ')) {
        if (pid.trimmed().isEmpty())
            continue;
        QFile stat("/proc/" + QString::fromLatin1(pid.trimmed()) + "/stat");
        // A child that is gone by now has been reaped.
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            found << QString::fromLocal8Bit(line.left(line.lastIndexOf(')') + 3));
        }
    }
    return found;
}

} // namespace support
