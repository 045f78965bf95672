#include "forms/Lifetime.h"
#include "forms/Twips.h"
#include "platform/Fonts.h"
#include "support/Widgets.h"
#include "windows/frmExample.h"

#include <QLabel>
#include <QTest>

using jessamar::forms::twipsToPixels;
using jessamar::windows::frmExample;
using jessamar::windows::previewWindow;

namespace {

QLabel* picture(QWidget* window)
{
    return support::child<QLabel>(window, "Image1");
}

const QString toolTipText = QStringLiteral("This is an Eyaslog program that I am currently working on...");

} // namespace

class TestPreview : public QObject {
    Q_OBJECT

    QPointer<frmExample> preview;

    // A point on the margin left of the picture, or the middle of the picture, in the
    // coordinates of the widget that receives it.
    QPair<QWidget*, QPoint> target(const QString& where)
    {
        if (where == "margin")
            return {preview.data(), QPoint(twipsToPixels(120), twipsToPixels(4000))};
        return {picture(preview), picture(preview)->rect().center()};
    }

private slots:
    void initTestCase() { jessamar::platform::installFontSubstitutes(); }

    void init()
    {
        preview = &previewWindow().show();
        QVERIFY(QTest::qWaitForWindowActive(preview));
    }

    void cleanup()
    {
        delete preview;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(jessamar::forms::openWindows().isEmpty());
    }

    void places_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("margin") << "margin";
        QTest::newRow("picture") << "picture";
    }

    // Any click inside the window closes it, with any button.
    void clickCloses_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<Qt::MouseButton>("button");
        for (const char* where : {"margin", "picture"}) {
            QTest::addRow("%s, left", where) << where << Qt::LeftButton;
            QTest::addRow("%s, right", where) << where << Qt::RightButton;
        }
        QTest::newRow("picture, middle") << "picture" << Qt::MiddleButton;
    }

    void clickCloses()
    {
        QFETCH(QString, where);
        QFETCH(Qt::MouseButton, button);
        const auto [widget, at] = target(where);
        QTest::mouseClick(widget, button, {}, at);
        QTRY_VERIFY(preview.isNull());
        QVERIFY(!previewWindow().window());
    }

    void pressReleasedElsewhere_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("outside"); // released outside the window, else on the margin
        QTest::newRow("picture, released on the margin") << "picture" << false;
        QTest::newRow("picture, released outside the window") << "picture" << true;
        QTest::newRow("margin, released outside the window") << "margin" << true;
    }

    // A press that comes up over something else is no click: the window stays.
    void pressReleasedElsewhere()
    {
        QFETCH(QString, where);
        QFETCH(bool, outside);
        const auto [widget, at] = target(where);
        const auto [margin, onMargin] = target("margin");
        QWindow* window = preview->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, widget->mapTo(preview, at));
        QTest::mouseRelease(window, Qt::LeftButton, {}, outside ? QPoint(-8, 8) : onMargin);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
    }

    void keysDoNothing()
    {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_Tab})
            QTest::keyClick(preview, key);
        QVERIFY(preview->isVisible());
        QVERIFY(picture(preview)->toolTip().isEmpty());
    }

    // A move without a button sets the picture's tooltip, over the margin as over the
    // picture; a window built afresh starts without it.
    void firstMoveSetsTheToolTip_data() { places_data(); }

    void firstMoveSetsTheToolTip()
    {
        QFETCH(QString, where);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(picture(preview)->toolTip().isEmpty());
            QVERIFY(preview->toolTip().isEmpty());
            const auto [widget, at] = target(where);
            // Through the window system, as the pointer moves with no button held; each round
            // to a new point, since a move to where the pointer already is is no move.
            QTest::mouseMove(preview->windowHandle(), widget->mapTo(preview, at) + QPoint(round * 4, round * 3));
            QTRY_COMPARE(picture(preview)->toolTip(), toolTipText);
            QVERIFY(preview->toolTip().isEmpty());

            preview->close();
            QTRY_VERIFY(preview.isNull());
            preview = &previewWindow().show();
            QVERIFY(QTest::qWaitForWindowActive(preview));
        }
    }

    void showingAgainGivesNoSecondWindow()
    {
        QCOMPARE(&previewWindow().show(), preview.data());
        QCOMPARE(jessamar::forms::openWindows().size(), 1);
    }

    // Maximising or resizing shows more or less of the ground; the picture stays put.
    void resizingMovesNothing()
    {
        const QRect place = twipsToPixels(240, 120, 9735, 8295);
        QCOMPARE(preview->size(), QSize(twipsToPixels(10170), twipsToPixels(8625)));
        QCOMPARE(picture(preview)->geometry(), place);

        preview->showMaximized();
        QTRY_VERIFY(preview->isMaximized());
        QCOMPARE(picture(preview)->geometry(), place);
        preview->showNormal();
        preview->resize(300, 200);
        QTRY_COMPARE(preview->size(), QSize(300, 200));
        QCOMPARE(picture(preview)->geometry(), place);
    }

    // The screenshot fills the picture's box, each axis scaled on its own, on the
    // button-face ground; the frame can be sized, minimised and maximised.
    void windowAndPictureHold()
    {
        QCOMPARE(preview->windowTitle(), QStringLiteral("Project Under Development..."));
        const Qt::WindowFlags flags = preview->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(preview->minimumSize() != preview->maximumSize());

        const QImage shown = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor ground = preview->palette().color(QPalette::Button);
        QCOMPARE(QColor(shown.pixel(2, 2)), ground);
        QCOMPARE(QColor(shown.pixel(shown.width() - 3, shown.height() - 3)), ground);

        QLabel* image = picture(preview);
        QCOMPARE(image->focusPolicy(), Qt::NoFocus);
        const QImage drawn = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage stretched = image->pixmap()
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32)
                                     .scaled(image->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(image->pixmap().size(), QSize(675, 628));
        QCOMPARE(drawn.size(), QSize(649, 553));
        // Corners and middle match the whole picture squeezed into the box, which an
        // unscaled or aspect-kept picture would not.
        for (const QPoint& at : {QPoint(5, 5), QPoint(643, 5), QPoint(5, 547), QPoint(643, 547), QPoint(324, 276)}) {
            const QColor a = QColor::fromRgb(drawn.pixel(at));
            const QColor b = QColor::fromRgb(stretched.pixel(at));
            QVERIFY2(qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 60,
                     qPrintable(QStringLiteral("at %1,%2").arg(at.x()).arg(at.y())));
        }
    }
};

QTEST_MAIN(TestPreview)
#include "tst_frmExample.moc"
