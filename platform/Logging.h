#pragma once

#include <QFile>
#include <QLoggingCategory>
#include <QString>

#include <filesystem>

namespace jessamar::platform {

// "jessamar.open": what the desktop's open call was asked to open, where a failure is
// ignored by design. Silent unless QT_LOGGING_RULES="jessamar.*.debug=true" or JESSAMAR_LOG
// (below) switch it on, with "jessamar.pick".
Q_DECLARE_LOGGING_CATEGORY(lcOpen)

// A path as the log shows it: as text, in the system's own spelling, on every system.
QString loggedPath(const std::filesystem::path& path);

// When the environment variable JESSAMAR_LOG names a file, switches the program's
// categories (jessamar.*) on and appends their lines to that file too: a windowed program on
// Windows has no standard error that anyone sees. Called once at start.
void startLog();

// Writes one line of one of the program's categories: to standard error, to the file of
// JESSAMAR_LOG, and to the system's debugger output where it has one (Windows).
void writeLogLine(const char* category, const QString& message);

// The system's part: opens `file` on `name` to append lines, without waiting for anything
// (a FIFO that no one reads, a device that does not answer). False, with the reason, where
// it cannot or where `name` is no file for a log.
bool openLogFile(QFile& file, const QString& name, QString& reason);

// The system's part: a line for a debugger (OutputDebugString on Windows); nothing on Linux.
void writeDebuggerLine(const QString& line);

} // namespace jessamar::platform
