#include "app/Program.h"

#include "app/CommandLine.h"
#include "assets/Pictures.h"
#include "forms/Lifetime.h"
#include "platform/Fonts.h"
#include "platform/Logging.h"
#include "platform/RunningMark.h"
#include "platform/SessionBus.h"
#include "windows/Varlane.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

namespace jessamar {

namespace {

// Until the application object has been made, that is until Qt has connected to a
// display, a fatal message from Qt means that no display could be opened: say so in one
// line, with Qt's own reason, and leave with status 1 rather than abort with a core dump.
bool g_started = false;
QString g_startupReason;

// Until the main window is up and the event loop runs, a thread that Qt cannot start is one
// that start-up needs (the display's event reader, the session bus's connection): Qt
// would wait for it for ever. Leave with status 1 and the reason instead.
bool g_windowUp = false;

[[noreturn]] void cannotStart(const char* why, const QString& reason)
{
    std::fprintf(stderr, "jessamar: cannot start %s: %s\n", why, qPrintable(reason));
    std::_Exit(1);
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!g_windowUp && message.startsWith(QLatin1String("QThread::start: Thread creation error")))
        cannotStart("without a thread", message.mid(message.indexOf(QLatin1Char('(')) + 1).chopped(1));
    if (!g_started) {
        if (type != QtFatalMsg) {
            if (g_startupReason.isEmpty())
                g_startupReason = message.section(QLatin1Char('\n'), 0, 0).trimmed();
            return;
        }
        cannotStart("without a display",
                    g_startupReason.isEmpty() ? message.section(QLatin1Char('\n'), 0, 0) : g_startupReason);
    }
    // Our own log lines reach here only when switched on (QT_LOGGING_RULES, JESSAMAR_LOG);
    // Qt's own debug and info lines never show.
    const bool ours = context.category && std::strncmp(context.category, "jessamar.", 9) == 0;
    if (ours && (type == QtDebugMsg || type == QtInfoMsg)) {
        platform::writeLogLine(context.category, message);
        return;
    }
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "jessamar: %s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}

// Memory that runs out as the program starts (a tight ulimit -v) surfaces as a
// std::bad_alloc that nothing can catch on its way through Qt: the same message and status.
// Anything else gets the C++ library's own ending, which names the exception.
std::terminate_handler g_libraryTerminate = nullptr;

void endWithoutMemory()
{
    if (!g_windowUp) {
        try {
            if (const std::exception_ptr error = std::current_exception())
                std::rethrow_exception(error);
        } catch (const std::bad_alloc&) {
            // Nothing that allocates.
            std::fputs("jessamar: cannot start without memory: out of memory\n", stderr);
            std::_Exit(1);
        } catch (...) {
        }
    }
    g_libraryTerminate ? g_libraryTerminate() : std::abort();
}

} // namespace

void useProgramFonts()
{
    platform::installFontSubstitutes();
    // The program's own font for whatever sets none (tooltips, messages, a new text box's
    // empty document), so that start-up loads no face of the desktop's default font too.
    QApplication::setFont(platform::dialogFont("MS Sans Serif"));
}

int runProgram(int argc, char** argv)
{
    if (const auto status = answerHelpOrVersion(argc, argv))
        return *status;
    g_libraryTerminate = std::set_terminate(endWithoutMemory);
    platform::holdRunningMark();
    platform::startLog();
    qInstallMessageHandler(messageHandler);
    platform::holdQtOffASilentSessionBus();
    QApplication application(argc, argv);
    if (const auto status = refuseLeftArguments(argc, argv))
        return *status;
    QApplication::setApplicationName(QStringLiteral("jessamar"));
    QApplication::setDesktopFileName(QStringLiteral("org.jessamar.Jessamar"));
    QApplication::setWindowIcon(assets::mainIcon());
    g_started = true;
    g_startupReason.clear();
    platform::releaseTheSessionBus();
    useProgramFonts();

    (new windows::Varlane)->show();
    QTimer::singleShot(0, [] { g_windowUp = true; });
    const int status = QApplication::exec();

    // Windows that the ending only hid, or that outlived the main window, go now.
    forms::destroyAllWindows();
    return status;
}

} // namespace jessamar
