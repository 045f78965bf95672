#include "app/Program.h"

#include "app/Varlane.h"
#include "platform/Fonts.h"
#include "platform/Program.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <cstdlib>

namespace jessamar {

namespace {

// Until the main window is up, a fatal message from Qt means that no display could be
// opened: say so in one line and leave with status 1 rather than abort with a core dump.
bool g_started = false;

void startupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg && !g_started) {
        std::fprintf(stderr, "jessamar: cannot start: no display could be opened (%s)\n",
                     qPrintable(message.section(QLatin1Char('\n'), 0, 0)));
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "jessamar: %s\n", qPrintable(message));
        std::abort();
    }
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "jessamar: %s\n", qPrintable(message));
}

} // namespace

int runProgram(int argc, char** argv)
{
    qInstallMessageHandler(startupMessageHandler);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jessamar"));
    QApplication::setDesktopFileName(QStringLiteral("org.jessamar.Jessamar"));
    g_started = true;
    platform::installFontSubstitutes();

    (new Varlane)->show();
    const int status = QApplication::exec();

    // Windows that the ending only hid, or that outlived the main window, go now.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->parentWidget())
            delete window;
    }
    return status;
}

} // namespace jessamar
