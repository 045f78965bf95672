#include "forms/ErrorMode.h"

#include <QTest>

#include <stdexcept>

using namespace jessamar::forms;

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

    // An error no handler caught is named to the user and ends the program; the hook
    // stands in for the message box and the ending.
    void anUncaughtErrorIsNamed()
    {
        QStringList shown;
        setUncaughtErrorHookForTesting([&](const QString& message) { shown << message; });
        bool after = false;
        withDefaultErrorHandling([&] {
            throw std::runtime_error("cannot show the window");
            after = true;
        });
        withDefaultErrorHandling([] {});
        setUncaughtErrorHookForTesting(nullptr);
        QVERIFY(!after);
        QCOMPARE(shown, QStringList{"Run-time error: cannot show the window"});
    }
};

QTEST_GUILESS_MAIN(TestErrorMode)
#include "tst_error_mode.moc"
