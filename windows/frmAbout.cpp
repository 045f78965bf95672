#include "windows/frmAbout.h"

#include "assets/Pictures.h"
#include "forms/Accessibility.h"
#include "forms/ControlEvents.h"
#include "forms/ErrorMode.h"
#include "forms/Layout.h"
#include "forms/Lifetime.h"
#include "forms/Tables.h"
#include "forms/WindowRow.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"

#include "config.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <array>

namespace jessamar::windows {

namespace {

using namespace forms::tables;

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
         Underline | AutoSize | HandCursor},
        {"lblCopyright", ControlKind::Label, nullptr, authorNotice, 240, 4080, 3015, 195, 2, nullptr, HandCursor},
        {"lblVersion", ControlKind::Label, nullptr, "Version: " JESSAMAR_VERSION, 240, 3840, 1410, 225, 1, nullptr,
         None},
    }};
}

} // namespace

frmAbout::frmAbout(const QString& address)
{
    applyWindowRow(this, kWindow);
    m_picture = assets::aboutPicture(devicePixelRatioF());
    setWindowIcon(assets::aboutIcon());
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    ground.setColor(QPalette::WindowText, Qt::black);
    setPalette(ground);

    const QByteArray addressText = address.toUtf8();
    const auto rows = controlTable(addressText.constData());
    const auto built =
        forms::buildControls(this, rows, platform::dialogFont("Tahoma"), assets::handCursor(devicePixelRatioF()));
    cmdOK = built.get<QPushButton>("cmdOK");
    lblURL = built.get<QLabel>("lblURL");
    lblCopyright = built.get<QLabel>("lblCopyright");
    lblVersion = built.get<QLabel>("lblVersion");
    lblURL->setProperty("tag", address);
    for (QLabel* label : {lblURL, lblCopyright, lblVersion})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    forms::setTabOrder(forms::tabStopsOf(rows, built));

    using forms::handler;
    connect(cmdOK, &QPushButton::clicked, this, handler([this] { cmdOK_Click(); }));
    // The Click event, also when a screen reader presses the link; cmdOK keeps the only focus.
    forms::makePressableLink(lblURL, handler([this] { forms::withDefaultErrorHandling([this] { lblURL_Click(); }); }));
    onClick(lblCopyright, handler([this] { lblCopyright_Click(); }));

    // Opened, the window is read whole: title, version, notice and address.
    forms::describeByLabels(this, {lblVersion, lblCopyright, lblURL});
    cmdOK->setFocus();
    placeAtStartPosition(this, kWindow);
}

void frmAbout::paintEvent(QPaintEvent*)
{
    // The sharp picture where the window has come to a screen with more device pixels, the
    // plain one where it has left it.
    if ((devicePixelRatioF() > 1) != (m_picture.devicePixelRatio() > 1))
        m_picture = assets::aboutPicture(devicePixelRatioF());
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

forms::SingleWindow<frmAbout>& aboutWindow()
{
    static forms::SingleWindow<frmAbout> window;
    return window;
}

} // namespace jessamar::windows
