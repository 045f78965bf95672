#pragma once

#include <QLoggingCategory>
#include <QString>

#include <filesystem>

namespace jessamar::platform {

// What the program does where a failure is ignored by design, for finding out why nothing
// opened. Silent by default; QT_LOGGING_RULES="jessamar.*.debug=true" shows them, and so
// does JESSAMAR_LOG (below).
Q_DECLARE_LOGGING_CATEGORY(lcPick) // "jessamar.pick": a pick in a size list, down to the handover
Q_DECLARE_LOGGING_CATEGORY(lcOpen) // "jessamar.open": the desktop's open call

// A path as the log shows it: as text, in the system's own spelling, on every system.
QString loggedPath(const std::filesystem::path& path);

// When the environment variable JESSAMAR_LOG names a file, switches the categories above on
// and appends their lines to that file too: a windowed program on Windows has no standard
// error that anyone sees. Called once at start.
void startLog();

// Writes one line of a category above: to standard error, to the file of JESSAMAR_LOG, and
// to the system's debugger output where it has one (Windows).
void writeLogLine(const char* category, const QString& message);

// The system's part: a line for a debugger (OutputDebugString on Windows); nothing on Linux.
void writeDebuggerLine(const QString& line);

} // namespace jessamar::platform
