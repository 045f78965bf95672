#include "forms/ErrorMode.h"
#include "forms/Lifetime.h"
#include "support/Run.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <stdexcept>

using namespace jessamar::forms;

namespace {

// The child's side of defaultErrorHandling: a window open, a handler under the default
// treatment that throws KIND ("std" or "other") or, with "none", returns (and the program is
// then left), and a user who reads any message box that comes up and presses its button. It
// prints what the box said, whether the program had ended before it showed, and how many
// windows were open once the event loop returned; its status is the event loop's.
int runUncaughtError(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QByteArray kind = argv[2];
    // Made as the program makes its windows: the ending deletes them.
    (new QWidget)->show();
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        user.stop();
        std::printf("box: %s|%s|%s|ended before: %s\n", qPrintable(box->windowTitle()), qPrintable(box->text()),
                    box->icon() == QMessageBox::Critical ? "critical" : "not critical", programEnded() ? "yes" : "no");
        box->buttons().value(0)->click();
    });
    user.start(10);
    QTimer::singleShot(0, [kind] {
        withDefaultErrorHandling([kind] {
            if (kind == "std")
                throw std::runtime_error("cannot show the window");
            if (kind == "other")
                throw 42;
        });
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    });
    const int status = QApplication::exec();
    std::printf("windows left: %d\n", int(openWindows().size()));
    destroyAllWindows();
    return status;
}

} // namespace

class TestErrorMode : public QObject {
    Q_OBJECT

private slots:
    // A failing statement is skipped and every later one still runs.
    void ignoringErrorsGoesOnWithTheNextStatement()
    {
        QStringList ran;
        ignoringErrors({
            [&] { ran << "first"; },
            [&] { throw std::runtime_error("disk full"); },
            [&] {
                ran << "third";
                throw 42;
            },
            [&] { ran << "fourth"; },
        });
        QCOMPARE(ran, (QStringList{"first", "third", "fourth"}));
    }

    // The default treatment, as the program gets it, in a program of its own: an error that
    // escapes a handler brings up a message box that names it, and once the user has read
    // it the program ends with status 1 and no window open; a handler that does not fail
    // shows nothing and ends nothing.
    void defaultErrorHandling_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::newRow("a standard exception")
            << "std"
            << "box: Jessamar|Run-time error: cannot show the window|critical|ended before: no\nwindows left: 0\n"
            << 1;
        QTest::newRow("anything else thrown")
            << "other"
            << "box: Jessamar|Run-time error: unknown error|critical|ended before: no\nwindows left: 0\n"
            << 1;
        QTest::newRow("no error") << "none"
                                  << "windows left: 1\n"
                                  << 0;
    }

    void defaultErrorHandling()
    {
        QFETCH(QString, kind);
        QFETCH(QString, output);
        QFETCH(int, status);
        const support::Run child =
            support::run(QCoreApplication::applicationFilePath(), {"--uncaught-error", kind}, 30000);
        QVERIFY2(child.status != -1, qPrintable("the child crashed or did not end: " + child.output()));
        // Windows' C library writes a line's end as CR LF.
        QCOMPARE(QString(child.out).remove(QLatin1Char('\r')), output);
        QCOMPARE(child.status, status);
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--uncaught-error") == 0)
        return runUncaughtError(argc, argv);
    QCoreApplication application(argc, argv);
    TestErrorMode test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_error_mode.moc"
