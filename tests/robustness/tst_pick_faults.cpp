#include "forms/Lifetime.h"

#include "patterns/documents/Documents.h"
#include "platform/Handover.h"
#include "support/Files.h"
#include "support/ListedSizes.h"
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
#include <utility>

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

class TestPickFaults;
// One row of the fault table: plants its fault before the pick.
using Fault = void (TestPickFaults::*)();
Q_DECLARE_METATYPE(Fault)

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
        // What a row that failed half way planted goes, so that the next row does not meet it.
        std::exchange(planted.clear, [] {})();
        setHandoverWriteForTesting(nullptr);
        if (!mounted.isEmpty())
            ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
        mounted.clear();
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        delete window;
    }

    // Each row plants its fault; the pick after it fails or hands over the document, and
    // once the fault is taken away the next pick of the same size works.
    void pickSurvivesTheFault_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("pickFails");
        QTest::newRow("runtime directory missing") << &TestPickFaults::runtimeMissing << true;
        QTest::newRow("runtime directory read-only") << &TestPickFaults::runtimeReadOnly << true;
        QTest::newRow("runtime directory full") << &TestPickFaults::runtimeFull << true;
        QTest::newRow("disk fills up half way through the file") << &TestPickFaults::diskFillsUp << true;
        QTest::newRow("disk takes no more bytes") << &TestPickFaults::diskTakesNoMore << true;
        QTest::newRow("write interrupted by a signal") << &TestPickFaults::writeInterrupted << false;
        QTest::newRow("directory planted at the file's name") << &TestPickFaults::directoryAtTheName << true;
        QTest::newRow("link planted at the folder's name") << &TestPickFaults::linkAtTheFolder << true;
        QTest::newRow("folder of another user") << &TestPickFaults::foreignFolder << true;
        QTest::newRow("folder open to others") << &TestPickFaults::openFolder << false;
        QTest::newRow("link planted at the file's name") << &TestPickFaults::linkAtTheName << false;
        QTest::newRow("earlier file, other bytes, other mode") << &TestPickFaults::earlierFile << false;
        QTest::newRow("earlier file of another user") << &TestPickFaults::foreignFile << false;
        QTest::newRow("part file of an interrupted earlier run") << &TestPickFaults::partFile << false;
        QTest::newRow("part files of killed runs, one still written") << &TestPickFaults::staleParts << false;
        QTest::newRow("part file still written by a program with this pid, in another pid namespace")
            << &TestPickFaults::livePart << false;
        QTest::newRow("path of 4,095 bytes in the cache") << &TestPickFaults::path4095 << false;
        QTest::newRow("path of 4,096 bytes in the cache") << &TestPickFaults::path4096 << false;
    }

    void pickSurvivesTheFault()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, pickFails);
        planted = {};
        planted.handedPath = firstName();
        (this->*fault)();
        // Not planted: the row was skipped, or failed, and has said why.
        if (!planted.done || QTest::currentTestFailed())
            return;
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
            QCOMPARE(desktop.documents[0].path, planted.handedPath);
            QCOMPARE(desktop.documents[0].bytes, document(100));
            QCOMPARE(mode(planted.handedPath), 0600);
            QCOMPARE(mode(QFileInfo(planted.handedPath).path()), 0700);
        }
        planted.afterPick();
        if (QTest::currentTestFailed())
            return;
        // Nothing half-made is left behind, whether or not the pick got through.
        if (QFileInfo(folder()).isDir() && !QFileInfo(folder()).isSymLink()) {
            for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
                QVERIFY2(!name.contains(".part") || planted.kept.contains(name), qPrintable(name));
        }

        std::exchange(planted.clear, [] {})();
        desktop.clear();
        press(Qt::Key_Down); // the second size, "1.75-Inch"
        press(Qt::Key_Up); // "1-Inch" again, where the fault was
        QCOMPARE(desktop.documents.size(), std::size_t(2));
        QCOMPARE(desktop.documents[0].bytes, document(jessamar::patterns::listedSizes[1]));
        QCOMPARE(desktop.documents[1].path, firstName());
        QCOMPARE(desktop.documents[1].bytes, document(100));
        QCOMPARE(mode(firstName()), 0600);
        QCOMPARE(contents(victim()), victimBefore);
        planted.afterClear();
    }

private:
    // What a row planted, and what it expects beyond what every row does.
    struct Planted {
        bool done = false; // in place: not skipped, nothing failed on the way
        std::function<void()> clear = [] {}; // takes the fault away again
        QString handedPath; // where the first pick's file goes when it works
        QStringList kept; // what looks half-made in the folder but is not the pick's to remove
        std::function<void()> afterPick = [] {};
        std::function<void()> afterClear = [] {};
    };
    Planted planted;
    QFile writing; // a part file that another instance still writes
    QProcess writer; // another instance, holding its part file's lock

    // Root, or root of a user namespace (tests/support/privileged.sh): permissions bind it
    // only on a read-only mount, and it may give files to others where they are mapped.
    static bool root() { return ::geteuid() == 0; }
    QString userDir() const { return scratch.path() + "/home"; }
    void userDirUntouched()
    {
        QCOMPARE(QDir(userDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"notes.txt"});
    }

    void runtimeMissing()
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch.path() + "/gone"));
        planted.clear = [this] { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime())); };
        planted.done = true;
    }

    void runtimeReadOnly()
    {
        if (root()) {
            if (!mountRuntime(MS_RDONLY, "mode=0700"))
                QSKIP("needs a tmpfs mount: root ignores permissions and this machine lets none be mounted");
            planted.clear = [this] {
                QCOMPARE(::mount(nullptr, QFile::encodeName(runtime()).constData(), nullptr, MS_REMOUNT, "mode=0700"),
                         0);
            };
        } else {
            QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::ExeOwner);
            planted.clear = [this] {
                QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            };
        }
        planted.done = true;
    }

    void runtimeFull()
    {
        if (!mountRuntime(0, "size=16k,mode=0700"))
            QSKIP("needs root: this machine lets no tmpfs be mounted; the half-written rows stand in for it");
        QVERIFY(QDir().mkdir(folder()));
        QFile filler(runtime() + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {}
        filler.close();
        planted.clear = [this] { QVERIFY(QFile::remove(runtime() + "/filler")); };
        planted.done = true;
    }

    void failingDisk(jessamar::platform::HandoverWrite write)
    {
        setHandoverWriteForTesting(write);
        planted.clear = [] { setHandoverWriteForTesting(nullptr); };
        planted.done = true;
    }
    void diskFillsUp() { failingDisk(fillsUpHalfWay); }
    void diskTakesNoMore() { failingDisk(makesNoProgress); }
    void writeInterrupted() { failingDisk(interruptedOnce); }

    void directoryAtTheName()
    {
        QVERIFY(QDir().mkpath(firstName() + "/kept"));
        writeFile(firstName() + "/kept/file", "kept");
        planted.afterPick = [this] { QCOMPARE(contents(firstName() + "/kept/file"), QByteArray("kept")); };
        planted.clear = [this] { QVERIFY(QDir(firstName()).removeRecursively()); };
        planted.done = true;
    }

    void linkAtTheFolder()
    {
        QVERIFY(QFile::link(userDir(), folder()));
        planted.afterPick = [this] { userDirUntouched(); };
        planted.clear = [this] { QVERIFY(QFile::remove(folder())); };
        planted.done = true;
    }

    void foreignFolder()
    {
        if (!support::canGiveFilesTo(65534))
            QSKIP("needs root: only root can give a folder to another user");
        QVERIFY(QDir().mkdir(folder()));
        QCOMPARE(::chown(QFile::encodeName(folder()).constData(), 65534, 65534), 0);
        planted.clear = [this] { QVERIFY(QDir(folder()).removeRecursively()); };
        planted.done = true;
    }

    void openFolder()
    {
        QVERIFY(QDir().mkdir(folder()));
        QCOMPARE(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
        planted.done = true;
    }

    void linkAtTheName()
    {
        QVERIFY(QDir().mkdir(folder()));
        QVERIFY(QFile::link(victim(), firstName()));
        planted.afterPick = [this] { userDirUntouched(); };
        planted.done = true;
    }

    void earlierFile()
    {
        QVERIFY(QDir().mkdir(folder()));
        writeFile(firstName(), "%PDF-1.2 of an older build");
        QCOMPARE(::chmod(QFile::encodeName(firstName()).constData(), 0644), 0);
        planted.done = true;
    }

    void foreignFile()
    {
        if (!support::canGiveFilesTo(65534))
            QSKIP("needs root: only root can give a file to another user");
        earlierFile();
        QCOMPARE(::chown(QFile::encodeName(firstName()).constData(), 65534, 65534), 0);
    }

    void partFile()
    {
        QVERIFY(QDir().mkdir(folder()));
        writeFile(folder() + QStringLiteral("/.Gos_Hood_1-Inch.pdf.part-%1").arg(::getpid()), "%PDF-1.2 cut sh");
        planted.done = true;
    }

    void staleParts()
    {
        // Runs killed between writing and renaming, of this document and of another.
        QVERIFY(QDir().mkdir(folder()));
        writeFile(folder() + "/.Gos_Hood_1-Inch.pdf.part-1234", "%PDF-1.2 cut sh");
        writeFile(folder() + "/.Red-Tailed_Hood_2-Inch.pdf.part-1234", "%PDF-1.2 cut short");
        // A write still under way holds its lock; a name that only looks like a part.
        planted.kept = QStringList{".Gos_Hood_1-Inch.pdf.part-1234.keep", ".Gos_Hood_2-Inch.pdf.part-99999"};
        writeFile(folder() + '/' + planted.kept[0], "the user's own");
        writing.setFileName(folder() + '/' + planted.kept[1]);
        QVERIFY(writing.open(QIODevice::WriteOnly));
        QCOMPARE(::flock(writing.handle(), LOCK_EX), 0);
        planted.clear = [this] { writing.close(); };
        planted.afterPick = [this] {
            QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                     QStringList({planted.kept[0], planted.kept[1], "Gos_Hood_1-Inch.pdf"}));
        };
        // Once its writer is gone, the part file that was still written is a leftover too.
        planted.afterClear = [this] {
            QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                     QStringList({planted.kept[0], "Gos_Hood_1-Inch.pdf", support::listedFiles("Gos_Hood_")[1]}));
        };
        planted.done = true;
    }

    void livePart()
    {
        // Pids start low in each pid namespace: two instances sharing a cache can have the
        // same one.
        QVERIFY(QDir().mkdir(folder()));
        planted.kept = QStringList{QStringLiteral(".Gos_Hood_1-Inch.pdf.part-%1").arg(::getpid())};
        const QString part = folder() + '/' + planted.kept[0];
        writeFile(part, "%PDF-1.2 still being writ");
        writer.start("flock", {part, "sleep", "120"});
        // A lock that this test gets it gives back at once, as the probe closes.
        const auto heldByAnother = [part] {
            QFile probe(part);
            return probe.open(QIODevice::ReadOnly) && ::flock(probe.handle(), LOCK_EX | LOCK_NB) != 0;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(heldByAnother(),
                                  qPrintable("flock(1) never held the part file: " + writer.errorString()), 20000);
        planted.afterPick = [part] { QCOMPARE(contents(part), QByteArray("%PDF-1.2 still being writ")); };
        planted.clear = [this] {
            writer.kill();
            writer.waitForFinished();
        };
        planted.done = true;
    }

    // A home so deep that the file's path in its cache is `length` bytes long; the system
    // opens no path of PATH_MAX bytes or more.
    void deepPath(int length)
    {
        const QString inCache = "/.cache/jessamar/Gos_Hood_1-Inch.pdf";
        const QString deepHome =
            deepFolder(QDir(scratch.path()).canonicalPath() + "/deep", length - int(inCache.size()));
        QVERIFY(!deepHome.isEmpty());
        if (length < PATH_MAX)
            planted.handedPath = deepHome + inCache;
        else
            planted.afterPick = [deepHome] { QVERIFY(!QFileInfo::exists(deepHome + "/.cache/jessamar")); };
        const QByteArray ownHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(deepHome));
        qunsetenv("XDG_CACHE_HOME");
        planted.clear = [this, ownHome] {
            qputenv("HOME", ownHome);
            qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.path() + "/cache"));
        };
        planted.done = true;
    }
    void path4095() { deepPath(4095); }
    void path4096() { deepPath(4096); }
};

QTEST_MAIN(TestPickFaults)
#include "tst_pick_faults.moc"
