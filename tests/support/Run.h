#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace support {

// What a finished program left: its exit status (-1 when it crashed or did not finish in
// time) and what it wrote to each channel.
struct Run {
    int status = -1;
    QString out;
    QString err;
    QString output() const { return out + err; }
};

// Runs a program to its end, or for timeoutMs at most, in `environment` (this process's
// own when empty).
inline Run run(const QString& program, const QStringList& arguments, int timeoutMs = 90000,
               const QProcessEnvironment& environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs))
        return {-1, {}, QStringLiteral("%1 did not finish: %2").arg(program, process.errorString())};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace support
