// What the command line does: --help and --version answer on stdout with status 0 before
// anything needs a display; whatever else is left once Qt has taken its own options is
// refused in one line with status 2, before a window opens.

#include "support/Run.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display"); // the offscreen platform, else no display at all
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // the whole of stdout, as a pattern
        QTest::addColumn<QString>("err");
        const QString usage = QStringLiteral("Usage: jessamar \\[--help \\| --version\\]\n(.+\n)+");
        QTest::newRow("--help, no display") << QStringList{"--help"} << false << 0 << usage << "";
        QTest::newRow("--version, no display")
            << QStringList{"--version"} << false << 0 << "jessamar " JESSAMAR_VERSION_TEXT "\n"
            << "";
        QTest::newRow("--version after Qt's own option")
            << QStringList{"-platform", "offscreen", "--version"} << true << 0 << "jessamar " JESSAMAR_VERSION_TEXT "\n"
            << "";
        QTest::newRow("an unknown option") << QStringList{"--size=2"} << true << 2 << ""
                                           << "jessamar: unknown option '--size=2' (see 'jessamar --help')\n";
        QTest::newRow("a file, which it does not take")
            << QStringList{"-platform", "offscreen", "Gos_Hood_1-Inch.pdf"} << true << 2 << ""
            << "jessamar: takes no file 'Gos_Hood_1-Inch.pdf' (see 'jessamar --help')\n";
    }
    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        if (display)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const support::Run ran = support::run(QStringLiteral(JESSAMAR_PROGRAM), arguments, 30000, environment);
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(out)).match(ran.out).hasMatch(),
                 qPrintable(ran.out));
        QCOMPARE(ran.err, err);
        QCOMPARE(ran.status, status);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
