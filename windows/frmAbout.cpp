#include "windows/frmAbout.h"

namespace jessamar::windows {

frmAbout::frmAbout()
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Goshawk & Red-Tailed Hawk Jessamar..."));
}

platform::SingleWindow<frmAbout>& aboutWindow()
{
    static platform::SingleWindow<frmAbout> window;
    return window;
}

} // namespace jessamar::windows
