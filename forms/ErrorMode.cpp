/*
 * Keeps exceptions from leaving a handler: either each failing statement is dropped and the next
 * one runs, or the failure becomes a message for the hook, if one is set, or for a box before the
 * program ends.
 */
#include "forms/ErrorMode.h"

#include "forms/Lifetime.h"

#include <QMessageBox>
#include <QString>

#include <exception>

namespace jessamar::forms {

namespace {
std::function<void(const QString&)>& uncaughtErrorHook()
{
    // Empty until a test sets it, which selects the message box.
    static std::function<void(const QString&)> hook;
    return hook;
}

QString describe(std::exception_ptr error)
{
    try {
        // Rethrowing is how the error's type is recovered; only a std::exception carries a text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
} // namespace

void ignoringErrors(std::initializer_list<Statement> statements) noexcept
{
    for (const Statement& statement : statements) {
        try {
            // What a statement did before it threw stays done.
            statement();
        } catch (...) {
            // Dropped on purpose: this handler's policy is to go on with the next statement.
        }
    }
}

void withDefaultErrorHandling(const Statement& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        const QString message = QStringLiteral("Run-time error: %1").arg(describe(std::current_exception()));
        if (auto& hook = uncaughtErrorHook()) {
            // A hook that throws ends the program, since this function is noexcept.
            hook(message);
            return;
        }
        QMessageBox::critical(nullptr, QStringLiteral("Jessamar"), message);
        endProgram(1);
    }
}

void setUncaughtErrorHookForTesting(std::function<void(const QString&)> hook)
{
    uncaughtErrorHook() = std::move(hook);
}

} // namespace jessamar::forms
