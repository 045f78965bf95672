/*
 * Checks writeHandoverFile on the real file system, with XDG_RUNTIME_DIR pointed at a temporary
 * directory. The tests look at the bytes and mode bits of what it writes, at what becomes of
 * things already lying at the target name, and at the cases where it must throw HandoverError. All
 * tests share that one directory, so init() puts it back before every test function and data row.
 */
#include "platform/Handover.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using jessamar::platform::HandoverError;
using jessamar::platform::writeHandoverFile;

namespace {
// Uses lstat so that a link left at the path is measured itself, not its target. If the call
// fails, the zeroed struct gives 0, which matches none of the expected modes.
int mode(const QString& path)
{
    struct stat st {};
    lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// The marker text keeps a file that can't be opened from passing for an empty one.
QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}
} // namespace

class TestHandover : public QObject {
    Q_OBJECT

    QTemporaryDir runtime;
    QString folder() const { return runtime.path() + "/jessamar"; }

private slots:
    void init()
    {
        QVERIFY(runtime.isValid());
        // Set anew each time because the "missing" row points the variable at a directory that
        // does not exist.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // The link itself has to go first: removeRecursively() would work on the folder it leads
        // to, or do nothing if that is gone, and the link would stay for the next row.
        if (QFileInfo(folder()).isSymLink())
            QFile::remove(folder());
        QDir(folder()).removeRecursively();
    }

    void writesTheExactBytesPrivately()
    {
        // The explicit length of 16 carries the string past its NUL byte; without it the string
        // would end after the first carriage return, at 9 bytes.
        const std::string bytes("%PDF-1.2\r\0\xff end\r", 16);
        const QString path = writeHandoverFile("jessamar", "Gos_Hood_2-Inch.pdf", bytes);
        QCOMPARE(path, folder() + "/Gos_Hood_2-Inch.pdf");
        QCOMPARE(read(path), QByteArray(bytes.data(), qsizetype(bytes.size())));
        QCOMPARE(mode(folder()), 0700);
        QCOMPARE(mode(path), 0600);
        // Hidden entries are listed too, so a leftover temporary file would show.
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Gos_Hood_2-Inch.pdf"});
    }

    // Whatever an earlier run or someone else left at the name, the new document takes its
    // place as a private file, and nothing the name pointed at is touched.
    void replacesWhatLiesAtTheName_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("link to a file of the user's") << "link";
        QTest::newRow("link to nowhere") << "dangling";
        QTest::newRow("earlier file, other bytes, open mode") << "file";
    }
    void replacesWhatLiesAtTheName()
    {
        QFETCH(QString, planted);
        QDir().mkpath(folder());
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString name = folder() + "/Red-Tailed_Hood_1-Inch.pdf";
        const QString victim = runtime.path() + "/victim.txt";
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's own");
        file.close();
        if (planted == "link")
            QVERIFY(QFile::link(victim, name));
        else if (planted == "dangling")
            QVERIFY(QFile::link(runtime.path() + "/nowhere", name));
        else {
            QVERIFY(QFile::copy(victim, name));
            // Qt's 0x7777 means read, write and execute for everyone, 0777 on disk, so the 0600
            // below cannot be inherited from this file. Its 14 bytes also outlast the 8 new ones,
            // so overwriting without truncating would show.
            QFile::setPermissions(name, QFileDevice::Permissions(0x7777));
        }

        const QString path = writeHandoverFile("jessamar", "Red-Tailed_Hood_1-Inch.pdf", "%PDF new");
        QCOMPARE(read(path), QByteArray("%PDF new"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(mode(path), 0600);
        QCOMPARE(read(victim), QByteArray("the user's own"));
        // Writing through the dangling link would have created this file.
        QVERIFY(!QFile::exists(runtime.path() + "/nowhere"));
    }

    void refusesWhatItCannotUseSafely_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("folder is a link") << "folder-link";
        QTest::newRow("directory at the name") << "directory";
        QTest::newRow("runtime directory missing") << "missing";
        QTest::newRow("runtime directory read-only") << "read-only";
    }
    void refusesWhatItCannotUseSafely()
    {
        QFETCH(QString, fault);
        // Permission bits don't stop root, so the expected exception would not come.
        if (geteuid() == 0 && fault == "read-only")
            QSKIP("root writes into read-only folders");
        QTemporaryDir elsewhere;
        if (fault == "folder-link")
            QVERIFY(QFile::link(elsewhere.path(), folder()));
        else if (fault == "directory")
            QVERIFY(QDir().mkpath(folder() + "/Gos_Hood_1-Inch.pdf/keep"));
        else if (fault == "missing")
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path() + "/gone"));
        else
            QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::ExeOwner);

        QVERIFY_THROWS_EXCEPTION(HandoverError, writeHandoverFile("jessamar", "Gos_Hood_1-Inch.pdf", "%PDF"));

        QVERIFY(QDir(elsewhere.path()).isEmpty());
        if (fault == "directory")
            QVERIFY(QDir(folder() + "/Gos_Hood_1-Inch.pdf/keep").exists());
        // Makes the directory writable again after the read-only row, so that it can be cleared
        // and finally removed.
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void refusesNamesThatAreNotPlain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("path") << "../escape.pdf";
        QTest::newRow("hidden") << ".hidden.pdf";
        QTest::newRow("empty") << "";
    }
    void refusesNamesThatAreNotPlain()
    {
        QFETCH(QString, name);
        QVERIFY_THROWS_EXCEPTION(HandoverError, writeHandoverFile("jessamar", name, "%PDF"));
        // Seen from folder(), "../escape.pdf" lands here, directly in the runtime directory.
        QVERIFY(!QFile::exists(runtime.path() + "/escape.pdf"));
    }
};

QTEST_GUILESS_MAIN(TestHandover)
#include "tst_handover.moc"
