#pragma once

#include "forms/Lifetime.h"
#include "platform/Fonts.h"
#include "support/RecordingDesktop.h"
#include "windows/Varlane.h"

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
        jessamar::forms::restartProgramForTesting();
        window = new jessamar::windows::Varlane;
        window->show();
        if (!QTest::qWaitForWindowExposed(window, 20000))
            return false;
        window->activateWindow();
        return QTest::qWaitForWindowActive(window, 20000);
    }

    RecordingDesktop desktop;
    QPointer<jessamar::windows::Varlane> window;
};

} // namespace support
