#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

namespace jessamar::forms {

using Statement = std::function<void()>;

// Runs a handler's statements with errors ignored one by one: a statement that fails is
// abandoned and the next one runs. Nothing is shown or logged.
void ignoringErrors(std::initializer_list<Statement> statements) noexcept;

// Runs a handler that has no error handling of its own. An error that escapes it gets the
// program's default treatment: a message box that names the error, then the program ends
// with status 1.
void withDefaultErrorHandling(const Statement& handler) noexcept;

// For tests only: replaces the message box and the ending by a call of `hook` with the
// error's text. Pass nullptr to restore the default.
void setUncaughtErrorHookForTesting(std::function<void(const QString&)> hook);

} // namespace jessamar::forms
