// The faces Windows actually draws the windows in, on the Windows platform itself: the
// tables' faces where the system has them, else a sans-serif face of close metrics, never a
// serif one, that draws every letter of every text of the three windows, and every caption
// and the whole unfolded hint still fit. Run in a Wine prefix with Tahoma and in a stock one
// without it, with JESSAMAR_TEST_FACES naming the faces expected there:
// "TAHOMA_FACE,MS_SANS_SERIF_FACE".

#include "support/MainWindow.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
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

// The texts a control draws, each in one line, as the user reads them.
QStringList textsOf(const QWidget* control)
{
    QStringList texts;
    if (const auto* label = qobject_cast<const QLabel*>(control))
        texts << label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        texts << button->text();
    else if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        texts << frame->title();
    else if (const auto* list = qobject_cast<const QComboBox*>(control))
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
    else if (const auto* bar = qobject_cast<const QMenuBar*>(control))
        for (const QAction* command : bar->actions())
            texts << command->text();
    else if (const auto* box = qobject_cast<const QPlainTextEdit*>(control))
        texts << box->toPlainText().split(QLatin1Char('\n'));
    for (QString& text : texts)
        text.remove(QLatin1Char('&')); // a mnemonic's mark is drawn as its underline
    return texts;
}

// The letters of `text` that `font` does not draw: drawn as one line, as a control draws
// it, the place of each letter but a space has no ink, or no face has its glyph.
QString undrawnLetters(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    const int margin = metrics.height();
    QImage line(metrics.horizontalAdvance(text) + 2 * margin, 2 * margin, QImage::Format_RGB32);
    line.fill(Qt::white);
    QPainter painter(&line);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(margin, margin / 2 + metrics.ascent(), text);
    painter.end();
    QString undrawn;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isSpace())
            continue;
        const int from = margin + metrics.horizontalAdvance(text.left(i));
        const int to = margin + metrics.horizontalAdvance(text.left(i + 1));
        bool ink = false;
        for (int y = 0; y < line.height() && !ink; ++y)
            for (int x = from; x < to && !ink; ++x)
                ink = qGray(line.pixel(x, y)) < 224;
        if (!ink || !metrics.inFont(text[i]))
            undrawn += text[i];
    }
    return undrawn;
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

    // Every letter of every text of each window leaves ink where it stands: a face that
    // has a glyph but draws it as nothing ("1- nch") fails here, whatever its name.
    void everyLetterIsDrawn_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::newRow("main window") << QString() << "Varlane";
        QTest::newRow("About") << "?"
                               << "frmAbout";
        QTest::newRow("preview") << "Current Project..."
                                 << "frmExample";
    }
    void everyLetterIsDrawn()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QWidget* shown = window;
        if (!command.isEmpty()) {
            QVERIFY(support::clickMenuCommand(window, command));
            QTRY_VERIFY((shown = shownWindow(name.toLatin1().constData())) != nullptr);
        }
        int texts = 0;
        for (const QWidget* control : shown->findChildren<QWidget*>()) {
            for (const QString& text : textsOf(control)) {
                ++texts;
                const QString undrawn = undrawnLetters(text, control->font());
                QVERIFY2(undrawn.isEmpty(),
                         qPrintable(QStringLiteral("%1 \"%2\" in %3: \"%4\" is not drawn")
                                        .arg(control->objectName(), text, drawnFace(control), undrawn)));
            }
        }
        QVERIFY(name == QLatin1String("frmExample") || texts > 0);
        if (shown != window)
            shown->close();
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
