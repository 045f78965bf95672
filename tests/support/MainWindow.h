#pragma once

#include "app/Varlane.h"
#include "platform/Fonts.h"
#include "platform/Lifetime.h"
#include "support/RecordingDesktop.h"

#include <QPointer>
#include <QTest>

namespace support {

// What a test of the main window starts from: the program's fonts, the recording desktop in
// place of the real one, and the main window built afresh. A test class derives from it
// beside QObject.
class MainWindowFixture {
protected:
    enum class DesktopUse { Recording, Real };

    // Once, before the first test.
    void setUpProgram(DesktopUse use = DesktopUse::Recording)
    {
        jessamar::platform::installFontSubstitutes();
        if (use == DesktopUse::Recording)
            jessamar::platform::setDesktopForTesting(&desktop);
    }

    // The program started as a user starts it: a new main window, shown and active. False
    // when it never became active; the deadlines hold on a busy machine too.
    [[nodiscard]] bool showMainWindow()
    {
        jessamar::platform::restartProgramForTesting();
        window = new jessamar::Varlane;
        window->show();
        if (!QTest::qWaitForWindowExposed(window, 20000))
            return false;
        window->activateWindow();
        return QTest::qWaitForWindowActive(window, 20000);
    }

    RecordingDesktop desktop;
    QPointer<jessamar::Varlane> window;
};

} // namespace support
