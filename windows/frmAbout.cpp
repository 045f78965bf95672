#include "windows/frmAbout.h"

#include "assets/Pictures.h"
#include "platform/Accessibility.h"
#include "platform/ControlEvents.h"
#include "platform/Desktop.h"
#include "platform/ErrorMode.h"
#include "platform/Fonts.h"
#include "platform/Layout.h"
#include "platform/Lifetime.h"
#include "platform/WindowRow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <array>

namespace jessamar::windows {

namespace {

using platform::ControlKind;
using platform::ControlRow;
using namespace platform; // the control flags

constexpr WindowRow kWindow = {
    "frmAbout", frmAbout::title, BorderStyle::FixedDialog, false, StartPosition::CentreScreen, 6270, 4815};

// The address label is laid out with the address it shows; its width in the table is
// replaced by the width of that text.
std::array<ControlRow, 4> controlTable(const char* address)
{
    return {{
        {"cmdOK", ControlKind::CommandButton, nullptr, "OK", 4800, 3840, 1260, 345, 0, nullptr,
         DefaultButton | CancelButton},
        {"lblURL", ControlKind::Label, nullptr, address, 240, 4320, 4710, 195, 3, nullptr,
         Underline | AutoSize | HandCursor | Transparent},
        {"lblCopyright", ControlKind::Label, nullptr, authorNotice, 240, 4080, 3015, 195, 2, nullptr,
         HandCursor | Transparent},
        {"lblVersion", ControlKind::Label, nullptr, frmAbout::version, 240, 3840, 1410, 225, 1, nullptr, Transparent},
    }};
}

} // namespace

frmAbout::frmAbout(const QString& address)
{
    applyWindowRow(this, kWindow);
    m_picture = pictures::aboutPicture(devicePixelRatioF());
    setWindowIcon(pictures::aboutIcon());
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    ground.setColor(QPalette::WindowText, Qt::black);
    setPalette(ground);

    const QByteArray addressText = address.toUtf8();
    const auto rows = controlTable(addressText.constData());
    const auto built =
        platform::buildControls(this, rows, platform::dialogFont("Tahoma"), pictures::handCursor(devicePixelRatioF()));
    cmdOK = qobject_cast<QPushButton*>(built[0]);
    lblURL = qobject_cast<QLabel*>(built[1]);
    lblCopyright = qobject_cast<QLabel*>(built[2]);
    lblVersion = qobject_cast<QLabel*>(built[3]);
    lblURL->setProperty("tag", address);
    for (QLabel* label : {lblURL, lblCopyright, lblVersion})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    platform::setTabOrder(platform::tabStopsOf(rows, built));

    using platform::handler;
    connect(cmdOK, &QPushButton::clicked, this, handler([this] { cmdOK_Click(); }));
    const auto openLink = handler([this] { platform::withDefaultErrorHandling([this] { lblURL_Click(); }); });
    onClick(lblURL, openLink);
    // A screen reader presses the link as the mouse clicks it; cmdOK keeps the only focus.
    platform::makePressableLink(lblURL, openLink);
    onClick(lblCopyright, handler([this] { lblCopyright_Click(); }));

    cmdOK->setFocus();
    placeAtStartPosition(this, kWindow);
}

void frmAbout::paintEvent(QPaintEvent*)
{
    // The sharp picture where the window has come to a screen with more device pixels, the
    // plain one where it has left it.
    if ((devicePixelRatioF() > 1) != (m_picture.devicePixelRatio() > 1))
        m_picture = pictures::aboutPicture(devicePixelRatioF());
    // Unscaled at the top-left corner; where the client area is larger, the white ground shows.
    QPainter(this).drawPixmap(0, 0, m_picture);
}

void frmAbout::reject()
{
    cmdOK->click();
}

void frmAbout::closeEvent(QCloseEvent* event)
{
    event->accept();
}

void frmAbout::cmdOK_Click()
{
    close();
}

void frmAbout::lblURL_Click()
{
    // The desktop's answer changes nothing here: no message, and the window stays as it is.
    platform::desktop().openAddress(lblURL->property("tag").toString());
}

void frmAbout::lblCopyright_Click() {}

platform::SingleWindow<frmAbout>& aboutWindow()
{
    static platform::SingleWindow<frmAbout> window;
    return window;
}

} // namespace jessamar::windows
