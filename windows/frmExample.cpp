#include "windows/frmExample.h"

#include "assets/Pictures.h"
#include "forms/ControlEvents.h"
#include "forms/Layout.h"
#include "forms/Lifetime.h"
#include "forms/Tables.h"
#include "forms/WindowRow.h"
#include "platform/Fonts.h"

#include <QLabel>

namespace jessamar::windows {

namespace {

using namespace forms::tables;

constexpr WindowRow kWindow = {
    "frmExample", frmExample::title, BorderStyle::Sizable, true, StartPosition::SystemDefault, 10170, 8625};

const ControlRow kControls[] = {
    {"Image1", ControlKind::Picture, nullptr, nullptr, 240, 120, 9735, 8295, 0, nullptr, Stretch | NoFocus},
};

} // namespace

frmExample::frmExample()
{
    applyWindowRow(this, kWindow);
    setWindowIcon(assets::previewIcon());
    QPalette ground = palette();
    ground.setColor(QPalette::Window, ground.color(QPalette::Button));
    setPalette(ground);

    const auto built = forms::buildControls(this, kControls, platform::dialogFont("MS Sans Serif"));
    Image1 = built.get<QLabel>("Image1");
    Image1->setPixmap(assets::previewPicture(devicePixelRatioF()));
    // A screen reader names the picture at once; the tooltip itself waits for the mouse. The
    // window takes the focus itself, having no control that does, so that opening it is heard
    // as its picture's text and how to close it.
    Image1->setAccessibleName(QString::fromUtf8(pictureToolTip));
    setAccessibleDescription(QString::fromUtf8(pictureToolTip)
                             + QStringLiteral(" Alt+F4 or a click closes this window."));
    setFocusPolicy(Qt::StrongFocus);

    // The picture's click and move are the window's: the same two handlers.
    using forms::handler;
    for (QWidget* target : {static_cast<QWidget*>(this), static_cast<QWidget*>(Image1)}) {
        onClick(target, handler([this] { Form_Click(); }));
        onMouseMove(target, handler([this] { Form_MouseMove(); }));
    }
    placeAtStartPosition(this, kWindow);
}

void frmExample::Form_Click()
{
    close();
}

// Moving over the ground already sets the picture's tooltip, before the mouse reaches the picture.
void frmExample::Form_MouseMove()
{
    Image1->setToolTip(QString::fromUtf8(pictureToolTip));
}

forms::SingleWindow<frmExample>& previewWindow()
{
    // Built on the first call; every later call returns the same holder.
    static forms::SingleWindow<frmExample> window;
    return window;
}

} // namespace jessamar::windows
