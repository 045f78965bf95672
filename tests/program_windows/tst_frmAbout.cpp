#include "assets/Pictures.h"
#include "forms/Lifetime.h"
#include "forms/Twips.h"
#include "platform/Fonts.h"
#include "support/RecordingDesktop.h"
#include "support/Widgets.h"
#include "windows/Author.h"
#include "windows/frmAbout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using jessamar::forms::twipsToPixels;
using jessamar::windows::aboutWindow;
using jessamar::windows::frmAbout;
using support::child;

namespace {

// The window's controls and their places, by name.
QMap<QString, QRect> placesOf(QWidget* window)
{
    QMap<QString, QRect> places;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        places.insert(control->objectName(), control->geometry());
    return places;
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

    support::RecordingDesktop desktop;
    QPointer<frmAbout> about;

    void waitGone(QPointer<frmAbout>& window)
    {
        QTRY_VERIFY(window.isNull());
        QVERIFY(!aboutWindow().window());
    }

private slots:
    void initTestCase()
    {
        jessamar::platform::installFontSubstitutes();
        jessamar::platform::setDesktopForTesting(&desktop);
    }

    void init()
    {
        desktop.reset();
        about = &aboutWindow().show();
        QVERIFY(QTest::qWaitForWindowActive(about));
    }

    void cleanup()
    {
        delete about;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(jessamar::forms::openWindows().isEmpty());
    }

    void closes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("okClicks");
        QTest::newRow("OK") << "OK" << 1;
        QTest::newRow("Enter") << "Enter" << 1;
        QTest::newRow("Esc") << "Esc" << 1;
        QTest::newRow("close box") << "close box" << 0;
    }

    // Every way out unloads the window: it is destroyed, not merely hidden.
    void closes()
    {
        QFETCH(QString, how);
        QFETCH(int, okClicks);
        auto* ok = child<QPushButton>(about, "cmdOK");
        QSignalSpy clicks(ok, &QPushButton::clicked);
        QCOMPARE(QApplication::focusWidget(), ok);
        if (how == "OK")
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (how == "Enter")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (how == "Esc")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            about->windowHandle()->close();
        waitGone(about);
        QCOMPARE(clicks.size(), okClicks);
    }

    void showingAgainGivesNoSecondWindow()
    {
        frmAbout* again = &aboutWindow().show();
        QCOMPARE(again, about.data());
        QCOMPARE(QApplication::activeWindow(), about.data());
        QCOMPARE(jessamar::forms::openWindows().size(), 1);
    }

    // Moved by the user, then closed: the next one is built afresh and centred again.
    void rebuiltWindowIsCentredAgain()
    {
        // Centred as the outer window the layout reckons with: client area, title bar and borders.
        const QPoint centred = about->pos();
        const QRect screen = about->screen()->availableGeometry();
        const QSize outer(twipsToPixels(6270 + 90), twipsToPixels(4815 + 390));
        QVERIFY(qAbs(QRect(centred, outer).center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(QRect(centred, outer).center().y() - screen.center().y()) <= 1);
        about->move(centred + QPoint(-200, 150));
        QTest::mouseClick(child<QPushButton>(about, "cmdOK"), Qt::LeftButton);
        waitGone(about);

        about = &aboutWindow().show();
        QVERIFY(QTest::qWaitForWindowActive(about));
        QCOMPARE(about->pos(), centred);
    }

    void addressClickOpensTheTag_data()
    {
        QTest::addColumn<bool>("refusing");
        QTest::newRow("desktop accepts") << false;
        QTest::newRow("desktop refuses") << true;
    }

    // The tag, not the caption, is what opens; once a click; the answer changes nothing.
    void addressClickOpensTheTag()
    {
        QFETCH(bool, refusing);
        desktop.failing = refusing;
        auto* link = child<QLabel>(about, "lblURL");
        QCOMPARE(link->text(), QString::fromUtf8(jessamar::windows::authorAddress()));
        QCOMPARE(link->property("tag").toString(), link->text());

        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(desktop.addresses, QStringList{link->text()});
        link->setProperty("tag", QStringLiteral("https://elsewhere.example/"));
        QTest::mouseClick(link, Qt::LeftButton);
        // A double click as the window system delivers it: press, release, press, double click, release.
        QTest::mouseDClick(about->windowHandle(), Qt::LeftButton, {}, link->geometry().center());
        QCOMPARE(desktop.addresses,
                 (QStringList{link->text(), "https://elsewhere.example/", "https://elsewhere.example/"}));

        // Any button clicks, as on the preview window.
        QTest::mouseClick(link, Qt::RightButton);
        QCOMPARE(desktop.addresses.size(), 4);
        QVERIFY(about->isVisible());
        QCOMPARE(QApplication::activeWindow(), about.data());
        QCOMPARE(jessamar::forms::openWindows().size(), 1);
    }

    void pressThenRelease_data()
    {
        QTest::addColumn<QPoint>("release"); // from the link's top-left corner
        QTest::addColumn<int>("opened");
        QTest::newRow("released on the link") << QPoint(2, 2) << 1;
        QTest::newRow("released beside the link") << QPoint(-6, 2) << 0;
        QTest::newRow("released outside the window") << QPoint(2, -400) << 0;
    }

    // A press on the link is a click only if the button comes up over it again.
    void pressThenRelease()
    {
        QFETCH(QPoint, release);
        QFETCH(int, opened);
        auto* link = child<QLabel>(about, "lblURL");
        QWindow* window = about->windowHandle();
        const QPoint corner = link->mapTo(about, QPoint(0, 0));
        QTest::mousePress(window, Qt::LeftButton, {}, corner + QPoint(link->width() / 2, link->height() / 2));
        QTest::mouseRelease(window, Qt::LeftButton, {}, corner + release);
        QCOMPARE(desktop.addresses.size(), opened);
        QVERIFY(about->isVisible());
    }

    void otherLabelsDoNothing()
    {
        const auto places = placesOf(about);
        for (const char* name : {"lblCopyright", "lblVersion"})
            QTest::mouseClick(child(about, name), Qt::LeftButton);
        QVERIFY(desktop.addresses.isEmpty());
        QVERIFY(about->isVisible());
        QCOMPARE(placesOf(about), places);
    }

    void cursorOverEachLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("hand");
        QTest::newRow("address") << "lblURL" << true;
        QTest::newRow("notice") << "lblCopyright" << true;
        QTest::newRow("version") << "lblVersion" << false;
    }

    void cursorOverEachLabel()
    {
        QFETCH(QString, label);
        QFETCH(bool, hand);
        QWidget* control = child(about, label.toLatin1());
        const QCursor cursor = control->cursor();
        if (hand) {
            QCOMPARE(cursor.shape(), Qt::BitmapCursor);
            QCOMPARE(cursor.hotSpot(), QPoint(6, 1));
            QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
            QCOMPARE(cursor.pixmap().toImage(), jessamar::assets::handCursor().pixmap().toImage());
        } else {
            QVERIFY(!control->testAttribute(Qt::WA_SetCursor));
            QCOMPARE(cursor.shape(), Qt::ArrowCursor);
        }
    }

    // The address label takes the width of its text on one line, from its fixed left edge;
    // nothing else moves.
    void longerAddressWidensOnlyTheLink()
    {
        frmAbout shortAddress(QStringLiteral("https://a.example/"));
        frmAbout longAddress(QStringLiteral("https://a-much-longer-address.example/falconry/hoods/jessamar/"));
        auto placesShort = placesOf(&shortAddress);
        auto placesLong = placesOf(&longAddress);
        const QRect shortLink = placesShort.take("lblURL");
        const QRect longLink = placesLong.take("lblURL");
        QCOMPARE(placesShort, placesLong);
        QCOMPARE(longLink.topLeft(), QPoint(twipsToPixels(240), twipsToPixels(4320)));
        QCOMPARE(shortLink.topLeft(), longLink.topLeft());
        QCOMPARE(shortLink.height(), longLink.height());
        QVERIFY(longLink.width() > shortLink.width());
        for (frmAbout* window : {&shortAddress, &longAddress}) {
            auto* link = child<QLabel>(window, "lblURL");
            QCOMPARE(link->width(), link->sizeHint().width());
            QVERIFY(link->fontMetrics().horizontalAdvance(link->text()) <= link->width());
            QVERIFY(link->height() >= link->fontMetrics().height());
            QCOMPARE(link->property("tag").toString(), link->text());
        }
    }

    // What the table must make true: the fixed client area, every label's text whole in
    // its box, everything on the picture's plain ground, only the link underlined, and
    // OK the one control that takes the focus.
    void layoutHolds()
    {
        const QSize client(twipsToPixels(6270), twipsToPixels(4815));
        QCOMPARE(about->size(), client);
        QCOMPARE(about->minimumSize(), client);
        QCOMPARE(about->maximumSize(), client);
        QCOMPARE(about->windowTitle(), QStringLiteral("About Goshawk & Red-Tailed Hawk Jessamar..."));
        const Qt::WindowFlags flags = about->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        const QRect plainGround(0, 249, 481, 81);
        // Tahoma, named as the face that stands in for it where the system lacks it.
        const QString tahoma = jessamar::platform::dialogFont("Tahoma").family();
        for (const char* name : {"cmdOK", "lblURL", "lblCopyright", "lblVersion"}) {
            QWidget* control = child(about, name);
            QVERIFY2(QRect(QPoint(0, 0), client).contains(control->geometry()), name);
            QVERIFY2(plainGround.contains(control->geometry()), name);
            QCOMPARE(control->font().family(), tahoma);
            QCOMPARE(control->font().pointSizeF(), 8.25);
            QCOMPARE(control->font().weight(), QFont::Normal);
            QCOMPARE(control->font().underline(), QByteArray(name) == "lblURL");
        }
        QCOMPARE(child<QLabel>(about, "lblVersion")->text(), QStringLiteral("Version: 1.0"));
        QCOMPARE(child<QLabel>(about, "lblCopyright")->text(), QString::fromUtf8(jessamar::windows::authorNotice));
        for (const char* name : {"lblCopyright", "lblVersion"}) {
            auto* label = child<QLabel>(about, name);
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
            QVERIFY2(label->fontMetrics().height() <= label->height() + 1, name);
        }

        auto* ok = child<QPushButton>(about, "cmdOK");
        QVERIFY(ok->isDefault());
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), ok);
        }
    }

    // The picture lies unscaled at the corner, and the labels draw only their black
    // letters over it: no white box where a label stands.
    void labelsAreTransparentOverThePicture()
    {
        const QImage shown = about->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = jessamar::assets::aboutPicture().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QPoint& at : {QPoint(0, 0), QPoint(240, 100), QPoint(417, 320), QPoint(100, 200)})
            QCOMPARE(shown.pixel(at), picture.pixel(at));
        for (const char* name : {"lblURL", "lblCopyright", "lblVersion"}) {
            const QRect box = child(about, name)->geometry();
            int dark = 0;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    const QColor colour = QColor::fromRgb(shown.pixel(x, y));
                    QVERIFY2(colour != Qt::white, name);
                    if (colour.lightness() < 64)
                        ++dark;
                }
            }
            QVERIFY2(dark > 20, name);
        }
    }
};

QTEST_MAIN(TestAbout)
#include "tst_frmAbout.moc"
