// The faces Windows actually draws the windows in, on the Windows platform itself: the
// tables' faces where the system has them, else a sans-serif face of close metrics, never a
// serif one, and every caption and the whole unfolded hint still fit. Run in a Wine prefix
// with Tahoma and in one without, with JESSAMAR_TEST_FACES naming the faces expected there:
// "TAHOMA_FACE,MS_SANS_SERIF_FACE".

#include "support/MainWindow.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using support::shownWindow;

namespace {

QStringList expectedFaces()
{
    return qEnvironmentVariable("JESSAMAR_TEST_FACES").split(QLatin1Char(','));
}

QString drawnFace(const QWidget* control)
{
    return QFontInfo(control->font()).family();
}

} // namespace

class TestFontsDrawn : public QObject, support::MainWindowFixture {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
        QCOMPARE(expectedFaces().size(), 2);
        setUpProgram();
        QVERIFY(showMainWindow());
    }

    void mainWindowFaces_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Frame1", "Label7", "Label8", "Combo1", "Combo2", "Command1", "Command2", "Text1"})
            QTest::newRow(name) << name;
    }
    void mainWindowFaces()
    {
        QFETCH(QString, name);
        QCOMPARE(drawnFace(support::child(window, name)), expectedFaces()[1]);
    }

    void theHintShowsAllItsLines()
    {
        auto* button = support::child<QPushButton>(window, QStringLiteral("Command2"));
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width());
        QTest::mouseClick(button, Qt::LeftButton);
        auto* hint = support::child<QPlainTextEdit>(window, QStringLiteral("Text1"));
        QVERIFY(QFontInfo(hint->font()).bold());
        // The end of the text, "size.", lies inside the box, with nothing to scroll to.
        QTextCursor end(hint->document());
        end.movePosition(QTextCursor::End);
        const QRect last = hint->cursorRect(end);
        QVERIFY2(last.bottom() < hint->viewport()->height(),
                 qPrintable(QStringLiteral("the last line ends at %1 in a box of %2")
                                .arg(last.bottom())
                                .arg(hint->viewport()->height())));
        QCOMPARE(hint->verticalScrollBar()->maximum(), 0);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void aboutWindowFaces()
    {
        QVERIFY(support::clickMenuCommand(window, QStringLiteral("?")));
        QWidget* about = nullptr;
        QTRY_VERIFY((about = shownWindow("frmAbout")) != nullptr);
        for (const char* name : {"lblURL", "lblCopyright", "lblVersion", "cmdOK"}) {
            auto* control = support::child(about, QString::fromLatin1(name));
            QVERIFY2(drawnFace(control) == expectedFaces()[0], qPrintable(name + (": " + drawnFace(control))));
        }
        for (const char* name : {"lblCopyright", "lblVersion"}) {
            auto* label = support::child<QLabel>(about, QString::fromLatin1(name));
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
        }
        about->close();
    }
};

QTEST_MAIN(TestFontsDrawn)
#include "tst_fonts_drawn.moc"
