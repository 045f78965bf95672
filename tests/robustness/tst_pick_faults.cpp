#include "forms/Lifetime.h"

#include "patterns/documents/Documents.h"
#include "platform/Handover.h"
#include "support/Files.h"
#include "support/MainWindow.h"
#include "support/Privileges.h"
#include "windows/Varlane.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Faults met by a real pick in the main window: the pick stays silent, the user's files
// stay as they were, a partly written file never reaches the viewer, and once the fault is
// gone the next pick of the same size works. Faults that the handover can simply replace
// (a link or an old file at the name) must not even make the pick fail.

using jessamar::documents::Species;
using jessamar::platform::setHandoverWriteForTesting;

using support::contents;
using support::mode;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray document(int sizeHundredths)
{
    const auto bytes = jessamar::documents::patternDocument(Species::Goshawk, sizeHundredths);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Stand-ins for write(2), each a disk that misbehaves in its own way; g_writes counts
// their calls in one test row.
int g_writes = 0;
ssize_t fillsUpHalfWay(int fd, const void* data, std::size_t size)
{
    if (g_writes++ == 0)
        return ::write(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
}
ssize_t makesNoProgress(int, const void*, std::size_t)
{
    return 0;
}
ssize_t interruptedOnce(int fd, const void* data, std::size_t size)
{
    if (g_writes++ == 0) {
        errno = EINTR;
        return -1;
    }
    return ::write(fd, data, size);
}

// Makes a folder inside `base` whose path is `length` bytes long, and returns that path.
QString deepFolder(QString base, int length)
{
    while (base.size() + 1 + 200 < length)
        base += '/' + QString(200, 'd');
    base += '/' + QString(length - base.size() - 1, 'e');
    return QDir().mkpath(base) ? base : QString();
}

bool mountTmpfs(const QString& path, unsigned long flags, const char* options)
{
    return ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", flags, options) == 0;
}

} // namespace

class TestPickFaults : public QObject, support::MainWindowFixture {
    Q_OBJECT

    QTemporaryDir scratch;
    QString mounted;

    // Without links: the handover names its folder as the system resolves it.
    QString runtime() const { return QDir(scratch.path()).canonicalPath() + "/run"; }
    QString folder() const { return runtime() + "/jessamar"; }
    QString firstName() const { return folder() + "/Gos_Hood_1-Inch.pdf"; }
    QString victim() const { return scratch.path() + "/home/notes.txt"; }
    QComboBox* goshawk() const { return window->findChild<QComboBox*>("Combo1"); }

    void press(Qt::Key key) { QTest::keyClick(goshawk(), key); }

    bool mountRuntime(unsigned long flags, const char* options)
    {
        if (!mountTmpfs(runtime(), flags, options))
            return false;
        mounted = runtime();
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        setUpProgram();
    }

    void init()
    {
        QDir(runtime()).removeRecursively();
        QVERIFY(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QDir().mkpath(scratch.path() + "/home"));
        writeFile(victim(), "the user's own notes");
        QFile::setPermissions(victim(), QFile::ReadOwner | QFile::WriteOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
        // A cache that cannot be used sends every pick to the runtime folder, where each
        // row plants its fault.
        writeFile(scratch.path() + "/cache", "not a folder");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.path() + "/cache"));

        g_writes = 0;
        desktop.reset();
        QVERIFY(showMainWindow());
        goshawk()->setFocus();
    }

    void cleanup()
    {
        setHandoverWriteForTesting(nullptr);
        if (!mounted.isEmpty())
            ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
        mounted.clear();
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        delete window;
    }

    void pickSurvivesTheFault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("pickFails");
        QTest::newRow("runtime directory missing") << "missing" << true;
        QTest::newRow("runtime directory read-only") << "read-only" << true;
        QTest::newRow("runtime directory full") << "full" << true;
        QTest::newRow("disk fills up half way through the file") << "half-written" << true;
        QTest::newRow("disk takes no more bytes") << "no-progress" << true;
        QTest::newRow("write interrupted by a signal") << "interrupted" << false;
        QTest::newRow("directory planted at the file's name") << "directory" << true;
        QTest::newRow("link planted at the folder's name") << "folder-link" << true;
        QTest::newRow("folder of another user") << "foreign-folder" << true;
        QTest::newRow("folder open to others") << "open-folder" << false;
        QTest::newRow("link planted at the file's name") << "link" << false;
        QTest::newRow("earlier file, other bytes, other mode") << "old-file" << false;
        QTest::newRow("earlier file of another user") << "foreign-file" << false;
        QTest::newRow("part file of an interrupted earlier run") << "part-file" << false;
        QTest::newRow("part files of killed runs, one still written") << "stale-parts" << false;
        QTest::newRow("part file still written by a program with this pid, in another pid namespace")
            << "live-part" << false;
        QTest::newRow("path of 4,095 bytes in the cache") << "path-4095" << false;
        QTest::newRow("path of 4,096 bytes in the cache") << "path-4096" << false;
    }

    void pickSurvivesTheFault()
    {
        QFETCH(QString, fault);
        QFETCH(bool, pickFails);
        // Root, or root of a user namespace (tests/support/privileged.sh): permissions
        // bind it only on a read-only mount, and it may give files to others where they are
        // mapped.
        const bool root = ::geteuid() == 0;
        const bool others = support::canGiveFilesTo(65534);
        const QString userDir = scratch.path() + "/home";

        // Plant the fault; `clear` takes it away again.
        std::function<void()> clear = [] {};
        QString handedPath = firstName(); // where the first pick's file goes when it works
        QStringList kept; // what looks half-made in the folder but is not the pick's to remove
        QFile writing; // a part file that another instance still writes
        QProcess writer; // another instance, holding its part file's lock
        QString deepHome;
        if (fault == "missing") {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch.path() + "/gone"));
            clear = [&] { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime())); };
        } else if (fault == "read-only") {
            if (root) {
                if (!mountRuntime(MS_RDONLY, "mode=0700"))
                    QSKIP("needs a tmpfs mount: root ignores permissions and this machine lets none be mounted");
                clear = [&] {
                    QCOMPARE(
                        ::mount(nullptr, QFile::encodeName(runtime()).constData(), nullptr, MS_REMOUNT, "mode=0700"),
                        0);
                };
            } else {
                QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::ExeOwner);
                clear = [&] {
                    QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                };
            }
        } else if (fault == "full") {
            if (!mountRuntime(0, "size=16k,mode=0700"))
                QSKIP("needs root: this machine lets no tmpfs be mounted; the half-written rows stand in for it");
            QVERIFY(QDir().mkdir(folder()));
            QFile filler(runtime() + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {}
            filler.close();
            clear = [&] { QVERIFY(QFile::remove(runtime() + "/filler")); };
        } else if (fault == "half-written" || fault == "no-progress" || fault == "interrupted") {
            setHandoverWriteForTesting(fault == "half-written"  ? fillsUpHalfWay
                                       : fault == "no-progress" ? makesNoProgress
                                                                : interruptedOnce);
            clear = [] { setHandoverWriteForTesting(nullptr); };
        } else if (fault == "directory") {
            QVERIFY(QDir().mkpath(firstName() + "/kept"));
            writeFile(firstName() + "/kept/file", "kept");
            clear = [&] { QVERIFY(QDir(firstName()).removeRecursively()); };
        } else if (fault == "folder-link") {
            QVERIFY(QFile::link(userDir, folder()));
            clear = [&] { QVERIFY(QFile::remove(folder())); };
        } else if (fault == "foreign-folder") {
            if (!others)
                QSKIP("needs root: only root can give a folder to another user");
            QVERIFY(QDir().mkdir(folder()));
            QCOMPARE(::chown(QFile::encodeName(folder()).constData(), 65534, 65534), 0);
            clear = [&] { QVERIFY(QDir(folder()).removeRecursively()); };
        } else if (fault == "open-folder") {
            QVERIFY(QDir().mkdir(folder()));
            QCOMPARE(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
        } else if (fault == "link") {
            QVERIFY(QDir().mkdir(folder()));
            QVERIFY(QFile::link(victim(), firstName()));
        } else if (fault == "old-file" || fault == "foreign-file") {
            QVERIFY(QDir().mkdir(folder()));
            writeFile(firstName(), "%PDF-1.2 of an older build");
            QCOMPARE(::chmod(QFile::encodeName(firstName()).constData(), 0644), 0);
            if (fault == "foreign-file") {
                if (!others)
                    QSKIP("needs root: only root can give a file to another user");
                QCOMPARE(::chown(QFile::encodeName(firstName()).constData(), 65534, 65534), 0);
            }
        } else if (fault == "part-file") {
            QVERIFY(QDir().mkdir(folder()));
            writeFile(folder() + QStringLiteral("/.Gos_Hood_1-Inch.pdf.part-%1").arg(::getpid()), "%PDF-1.2 cut sh");
        } else if (fault == "stale-parts") {
            // Runs killed between writing and renaming, of this document and of another.
            QVERIFY(QDir().mkdir(folder()));
            writeFile(folder() + "/.Gos_Hood_1-Inch.pdf.part-1234", "%PDF-1.2 cut sh");
            writeFile(folder() + "/.Red-Tailed_Hood_2-Inch.pdf.part-1234", "%PDF-1.2 cut short");
            // A write still under way holds its lock; a name that only looks like a part.
            kept = QStringList{".Gos_Hood_1-Inch.pdf.part-1234.keep", ".Gos_Hood_2-Inch.pdf.part-99999"};
            writeFile(folder() + '/' + kept[0], "the user's own");
            writing.setFileName(folder() + '/' + kept[1]);
            QVERIFY(writing.open(QIODevice::WriteOnly));
            QCOMPARE(::flock(writing.handle(), LOCK_EX), 0);
            clear = [&] { writing.close(); };
        } else if (fault == "live-part") {
            // Pids start low in each pid namespace: two instances sharing a cache can have
            // the same one.
            QVERIFY(QDir().mkdir(folder()));
            kept = QStringList{QStringLiteral(".Gos_Hood_1-Inch.pdf.part-%1").arg(::getpid())};
            writeFile(folder() + '/' + kept[0], "%PDF-1.2 still being writ");
            writer.start("flock", {folder() + '/' + kept[0], "sleep", "120"});
            // A lock that this test gets it gives back at once, as the probe closes.
            const auto heldByAnother = [path = folder() + '/' + kept[0]] {
                QFile probe(path);
                return probe.open(QIODevice::ReadOnly) && ::flock(probe.handle(), LOCK_EX | LOCK_NB) != 0;
            };
            QTRY_VERIFY2_WITH_TIMEOUT(heldByAnother(),
                                      qPrintable("flock(1) never held the part file: " + writer.errorString()), 20000);
            clear = [&] {
                writer.kill();
                writer.waitForFinished();
            };
        } else if (fault.startsWith("path-")) {
            // A home so deep that the file's path in its cache is that many bytes long; the
            // system opens no path of PATH_MAX bytes or more.
            const int length = fault.mid(5).toInt();
            const QString inCache = "/.cache/jessamar/Gos_Hood_1-Inch.pdf";
            deepHome = deepFolder(QDir(scratch.path()).canonicalPath() + "/deep", length - int(inCache.size()));
            QVERIFY(!deepHome.isEmpty());
            if (length < PATH_MAX)
                handedPath = deepHome + inCache;
            const QByteArray ownHome = qgetenv("HOME");
            qputenv("HOME", QFile::encodeName(deepHome));
            qunsetenv("XDG_CACHE_HOME");
            clear = [this, ownHome] {
                qputenv("HOME", ownHome);
                qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.path() + "/cache"));
            };
        }
        const QByteArray victimBefore = contents(victim());
        const int victimMode = mode(victim());

        press(Qt::Key_Down); // "1-Inch"

        QCOMPARE(goshawk()->currentText(), QStringLiteral("1-Inch"));
        QVERIFY(!jessamar::forms::programEnded());
        QCOMPARE(jessamar::forms::openWindows(), QWidgetList{window.data()});
        QCOMPARE(QApplication::activeWindow(), window.data());
        QCOMPARE(contents(victim()), victimBefore);
        QCOMPARE(mode(victim()), victimMode);
        if (pickFails) {
            QCOMPARE(desktop.documents.size(), std::size_t(0));
        } else {
            QCOMPARE(desktop.documents.size(), std::size_t(1));
            QCOMPARE(desktop.documents[0].path, handedPath);
            QCOMPARE(desktop.documents[0].bytes, document(100));
            QCOMPARE(mode(handedPath), 0600);
            QCOMPARE(mode(QFileInfo(handedPath).path()), 0700);
        }
        if (fault == "directory")
            QCOMPARE(contents(firstName() + "/kept/file"), QByteArray("kept"));
        if (fault == "folder-link" || fault == "link")
            QCOMPARE(QDir(userDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{"notes.txt"});
        if (fault == "stale-parts")
            QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                     QStringList({kept[0], kept[1], "Gos_Hood_1-Inch.pdf"}));
        if (fault == "live-part")
            QCOMPARE(contents(folder() + '/' + kept[0]), QByteArray("%PDF-1.2 still being writ"));
        if (fault == "path-4096")
            QVERIFY(!QFileInfo::exists(deepHome + "/.cache/jessamar"));
        // Nothing half-made is left behind, whether or not the pick got through.
        if (QFileInfo(folder()).isDir() && !QFileInfo(folder()).isSymLink()) {
            for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
                QVERIFY2(!name.contains(".part") || kept.contains(name), qPrintable(name));
        }

        clear();
        desktop.clear();
        press(Qt::Key_Down); // "1.75-Inch"
        press(Qt::Key_Up); // "1-Inch" again, where the fault was
        QCOMPARE(desktop.documents.size(), std::size_t(2));
        QCOMPARE(desktop.documents[0].bytes, document(175));
        QCOMPARE(desktop.documents[1].path, firstName());
        QCOMPARE(desktop.documents[1].bytes, document(100));
        QCOMPARE(mode(firstName()), 0600);
        QCOMPARE(contents(victim()), victimBefore);
        // Once its writer is gone, the part file that was still written is a leftover too.
        if (fault == "stale-parts")
            QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                     QStringList({kept[0], "Gos_Hood_1-Inch.pdf", "Gos_Hood_1.75-Inch.pdf"}));
    }
};

QTEST_MAIN(TestPickFaults)
#include "tst_pick_faults.moc"
