#include "windows/frmExample.h"

namespace jessamar::windows {

frmExample::frmExample()
{
    setObjectName(QStringLiteral("frmExample"));
    setWindowTitle(QStringLiteral("Project Under Development..."));
}

platform::SingleWindow<frmExample>& previewWindow()
{
    static platform::SingleWindow<frmExample> window;
    return window;
}

} // namespace jessamar::windows
