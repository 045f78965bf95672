#include "platform/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace jessamar::platform {

// Warnings only unless switched on: the debug lines stay quiet.
Q_LOGGING_CATEGORY(lcOpen, "jessamar.open", QtWarningMsg)

namespace {

QFile* g_logFile = nullptr;

} // namespace

QString loggedPath(const std::filesystem::path& path)
{
    // Qt reads the path in the system's own form (wide characters on Windows, bytes taken as
    // UTF-8 on Linux) and gives it back with the system's separators.
    return QDir::toNativeSeparators(QFileInfo(path).filePath());
}

void startLog()
{
    const QString name = qEnvironmentVariable("JESSAMAR_LOG");
    if (name.isEmpty())
        return;
    static QFile file;
    QString reason;
    if (!openLogFile(file, name, reason)) {
        std::fprintf(stderr, "jessamar: cannot write the log to %s: %s\n", qPrintable(name), qPrintable(reason));
        return;
    }
    g_logFile = &file;
    QLoggingCategory::setFilterRules(QStringLiteral("jessamar.*.debug=true"));
}

void writeLogLine(const char* category, const QString& message)
{
    const QString line = QString::fromLatin1(category) + QLatin1String(": ") + message;
    std::fprintf(stderr, "%s\n", qPrintable(line));
    if (g_logFile) {
        g_logFile->write((line + QLatin1Char('\n')).toUtf8());
        g_logFile->flush();
    }
    writeDebuggerLine(line);
}

} // namespace jessamar::platform
