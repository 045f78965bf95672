#include "platform/WindowRow.h"

#include "platform/Accessibility.h"
#include "platform/Layout.h"
#include "platform/Taskbar.h"
#include "platform/Twips.h"

#include <QWidget>

namespace jessamar::platform {

void applyWindowRow(QWidget* window, const WindowRow& row)
{
    installAccessibility(); // before the window or its controls are first heard
    window->setObjectName(QString::fromUtf8(row.name));
    window->setWindowTitle(QString::fromUtf8(row.caption));

    const QSize client(platform::twipsToPixels(row.clientWidth), platform::twipsToPixels(row.clientHeight));
    constexpr Qt::WindowFlags closeBoxOnly =
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (row.border) {
    case BorderStyle::FixedSingle:
        window->setWindowFlags(Qt::Window | closeBoxOnly);
        window->setFixedSize(client);
        break;
    case BorderStyle::FixedDialog:
        window->setWindowFlags(Qt::Dialog | closeBoxOnly);
        window->setFixedSize(client);
        break;
    case BorderStyle::Sizable:
        window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        window->resize(client);
        break;
    }

    // Last: it makes the native window, after which the flags must not change.
    if (!row.showInTaskbar)
        keepOffTaskbar(window);
}

void placeAtStartPosition(QWidget* window, const WindowRow& row)
{
    if (row.startPosition == StartPosition::CentreScreen)
        centreOnScreen(window);
}

} // namespace jessamar::platform
