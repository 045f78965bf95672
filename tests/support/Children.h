#pragma once

#include <QFile>
#include <QStringList>

#include <unistd.h>

namespace support {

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

// The children that have ended but were never reaped, or the entry that says /proc cannot
// tell.
inline QStringList zombieChildren()
{
    QStringList zombies;
    for (const QString& child : childProcesses()) {
        if (child.endsWith(QLatin1String(") Z")) || child.startsWith('('))
            zombies << child;
    }
    return zombies;
}

} // namespace support
