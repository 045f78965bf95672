// The log file on Windows: two copies of the program that share one JESSAMAR_LOG, both
// started before either writes, keep every line of both and what the file held before.

#include "platform/Logging.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kLines = 25;

QByteArray lineOf(const QString& copy, int i)
{
    return QStringLiteral("jessamar.pick: %1 line %2").arg(copy).arg(i).toUtf8();
}

// A copy as the program writes its log: opened once at start, then one line at a time, each
// written and flushed, here when told to on standard input; it answers on standard output.
int writeLines(const QString& log, const QString& copy)
{
    QFile file;
    QString reason;
    if (!jessamar::platform::openLogFile(file, log, reason)) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    std::printf("opened\n");
    std::fflush(stdout);
    char request[16];
    for (int i = 0; std::fgets(request, sizeof request, stdin); ++i) {
        if (file.write(lineOf(copy, i) + '\n') < 0 || !file.flush())
            return 2;
        std::printf("written\n");
        std::fflush(stdout);
    }
    return 0;
}

// The copy's next answer, within the deadline.
QByteArray answerOf(QProcess& copy)
{
    return copy.canReadLine() || copy.waitForReadyRead(20000) ? copy.readLine().trimmed() : QByteArray("(nothing)");
}

} // namespace

class TestLogWindows : public QObject {
    Q_OBJECT
private slots:
    // The copies take turns, a line each: a copy that wrote where the file ended when it
    // opened it, or where its own last line ended, would write over the other's.
    void twoCopiesKeepEveryLine()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // In a folder of the user's, as Windows users name them.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Zoë Ann")));
        const QString log = dir.filePath(QStringLiteral("Zoë Ann/jessamar-log.txt"));
        {
            QFile earlier(log);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier start's line\r\n");
        }
        const QStringList names{QStringLiteral("A"), QStringLiteral("B")};
        QProcess copies[2];
        for (int c = 0; c < 2; ++c) {
            copies[c].start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write-log"), log, names[c]});
            const QByteArray answer = answerOf(copies[c]);
            QVERIFY2(answer == "opened",
                     qPrintable(names[c] + " opened no log: " + answer + copies[c].readAllStandardError()));
        }
        for (int i = 0; i < kLines; ++i)
            for (int c = 0; c < 2; ++c) {
                copies[c].write("line\n");
                const QByteArray answer = answerOf(copies[c]);
                QVERIFY2(answer == "written", qPrintable(names[c] + " wrote no line: " + answer));
            }
        for (QProcess& copy : copies) {
            copy.closeWriteChannel();
            QVERIFY(copy.waitForFinished(20000));
            QCOMPARE(copy.exitCode(), 0);
        }

        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QByteArray> expected{"an earlier start's line"};
        for (int i = 0; i < kLines; ++i)
            for (const QString& name : names)
                expected << lineOf(name, i);
        QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        for (QByteArray& line : lines)
            line.chop(1); // CR
        QCOMPARE(lines, expected);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--write-log") == 0) {
        const QStringList arguments = QCoreApplication::arguments();
        return writeLines(arguments[2], arguments[3]);
    }
    TestLogWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_log_windows.moc"
