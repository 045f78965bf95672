#include "windows/frmExample.h"

#include "assets/Pictures.h"
#include "platform/ControlEvents.h"
#include "platform/Fonts.h"
#include "platform/Layout.h"
#include "platform/Lifetime.h"
#include "platform/WindowRow.h"

#include <QLabel>

namespace jessamar::windows {

namespace {

using platform::ControlKind;
using platform::ControlRow;
using namespace platform; // the control flags

constexpr WindowRow kWindow = {
    "frmExample", frmExample::title, BorderStyle::Sizable, true, StartPosition::SystemDefault, 10170, 8625};

const ControlRow kControls[] = {
    {"Image1", ControlKind::Picture, nullptr, nullptr, 240, 120, 9735, 8295, 0, nullptr, Stretch | NoFocus},
};

} // namespace

frmExample::frmExample()
{
    applyWindowRow(this, kWindow);
    setWindowIcon(pictures::previewIcon());
    QPalette ground = palette();
    ground.setColor(QPalette::Window, ground.color(QPalette::Button));
    setPalette(ground);

    const auto built = platform::buildControls(this, kControls, platform::dialogFont("MS Sans Serif"));
    Image1 = qobject_cast<QLabel*>(built[0]);
    Image1->setPixmap(pictures::previewPicture(devicePixelRatioF()));
    // A screen reader names the picture at once; the tooltip itself waits for the mouse.
    Image1->setAccessibleName(QString::fromUtf8(pictureToolTip));

    using platform::handler;
    onClick(this, handler([this] { Form_Click(); }));
    onMouseMove(this, handler([this] { Form_MouseMove(); }));
    onClick(Image1, handler([this] { Image1_Click(); }));
    onMouseMove(Image1, handler([this] { Image1_MouseMove(); }));
    placeAtStartPosition(this, kWindow);
}

void frmExample::Form_Click()
{
    close();
}

void frmExample::Form_MouseMove()
{
    Image1->setToolTip(QString::fromUtf8(pictureToolTip));
}

void frmExample::Image1_Click()
{
    close();
}

void frmExample::Image1_MouseMove()
{
    Image1->setToolTip(QString::fromUtf8(pictureToolTip));
}

platform::SingleWindow<frmExample>& previewWindow()
{
    static platform::SingleWindow<frmExample> window;
    return window;
}

} // namespace jessamar::windows
