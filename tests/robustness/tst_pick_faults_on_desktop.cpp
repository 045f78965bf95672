#include "forms/Lifetime.h"

#include "patterns/documents/Documents.h"
#include "support/Children.h"
#include "support/DesktopApplications.h"
#include "support/Files.h"
#include "support/ListedSizes.h"
#include "support/MainWindow.h"
#include "support/Run.h"
#include "windows/Varlane.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// On a real desktop with the real open call: when the desktop cannot open documents (no
// PDF application registered, and its opener missing or knowing none) a pick is silent and
// harmless, and once the desktop can again the next pick reaches the viewer, byte for byte.
// Faults of the session (its bus going away, no thread to be had, the program's own signal
// state and descriptors) neither end the program nor reach the viewer.

using support::childProcesses;
using support::defaultApplication;
using support::handed;
using support::handedFiles;

namespace {

QString desktopEntry()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + "/applications/fake-viewer.desktop";
}

QString defaults()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list";
}

const QString viewer = QStringLiteral("fake-viewer.desktop");

// Whether a thread of this process has that name.
bool threadRuns(const QByteArray& name)
{
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm("/proc/self/task/" + task + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            return true;
    }
    return false;
}

void* endAtOnce(void*)
{
    return nullptr;
}

bool aThreadStarts()
{
    pthread_t thread;
    if (::pthread_create(&thread, nullptr, endAtOnce, nullptr) != 0)
        return false;
    ::pthread_join(thread, nullptr);
    return true;
}

// While it lives no thread can be created in this process, as under a tight `ulimit -v`:
// the address space may grow by 256 MiB, enough for what a pick allocates, and a new
// thread's stack, by default, takes a GiB (so no stack that the C library keeps for reuse
// fits either).
class NoThreads {
public:
    NoThreads()
    {
        ::pthread_getattr_default_np(&m_defaults);
        pthread_attr_t huge;
        ::pthread_attr_init(&huge);
        ::pthread_attr_setstacksize(&huge, std::size_t(1) << 30);
        ::pthread_setattr_default_np(&huge);
        ::pthread_attr_destroy(&huge);
        ::getrlimit(RLIMIT_AS, &m_limit);
        rlimit capped = m_limit;
        capped.rlim_cur = addressSpace() + (rlim_t(256) << 20);
        ::setrlimit(RLIMIT_AS, &capped);
    }
    ~NoThreads()
    {
        ::setrlimit(RLIMIT_AS, &m_limit);
        ::pthread_setattr_default_np(&m_defaults);
        ::pthread_attr_destroy(&m_defaults);
    }
    NoThreads(const NoThreads&) = delete;
    NoThreads& operator=(const NoThreads&) = delete;

private:
    static rlim_t addressSpace()
    {
        QFile status("/proc/self/status");
        status.open(QIODevice::ReadOnly);
        const QByteArray text = status.readAll();
        const QByteArray line = text.mid(text.indexOf("VmSize:") + 7);
        return rlim_t(line.left(line.indexOf("kB")).trimmed().toULongLong()) << 10;
    }

    pthread_attr_t m_defaults;
    rlimit m_limit;
};

// A session bus of the test's own, and what the program announces on it: GIO tells the bus
// of each application it launches.
class SessionBus {
public:
    explicit SessionBus(const QString& socket)
        : m_address("unix:path=" + socket)
    {
    }
    ~SessionBus()
    {
        resume();
        stop();
        if (m_silent >= 0)
            ::close(m_silent);
    }
    QByteArray address() const { return m_address.toUtf8(); }

    // Starts the bus and returns once it takes connections.
    bool start()
    {
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--address=" + m_address, "--print-address=1"});
        return m_daemon.waitForReadyRead(10000);
    }
    void stop()
    {
        for (QProcess* process : {&m_monitor, &m_daemon}) {
            process->kill();
            process->waitForFinished();
        }
    }
    // The bus stops answering, as a stopped dbus-daemon; it still takes connections.
    void pause() { ::kill(pid_t(m_daemon.processId()), SIGSTOP); }
    void resume()
    {
        if (m_daemon.state() == QProcess::Running)
            ::kill(pid_t(m_daemon.processId()), SIGCONT);
    }
    // In the bus's place, a socket that takes connections and never answers; false when it
    // cannot be made.
    bool startSilent()
    {
        const QByteArray path = QFile::encodeName(m_address.mid(10));
        sockaddr_un socket{};
        socket.sun_family = AF_UNIX;
        if (std::size_t(path.size()) >= sizeof socket.sun_path)
            return false;
        std::memcpy(socket.sun_path, path.constData(), std::size_t(path.size()));
        QFile::remove(QFile::decodeName(path));
        m_silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        return m_silent >= 0 && ::bind(m_silent, reinterpret_cast<const sockaddr*>(&socket), sizeof socket) == 0
               && ::listen(m_silent, 64) == 0;
    }
    // Starts listening for announced launches; returns once it listens.
    bool listen()
    {
        m_heard.clear();
        m_monitor.start("dbus-monitor", {"--address", m_address,
                                         "type='signal',interface='org.gtk.gio.DesktopAppInfo',member='Launched'"});
        return QTest::qWaitFor([this] { return heard().contains("member=NameLost"); }, 10000);
    }
    QByteArray heard()
    {
        m_heard += m_monitor.readAllStandardOutput();
        return m_heard;
    }
    bool heardALaunch() { return heard().contains("member=Launched"); }
    // Of `children` ("PID (NAME) STATE"), those that are not the bus's own processes.
    QStringList others(const QStringList& children) const
    {
        QStringList found;
        for (const QString& child : children) {
            const qint64 pid = child.section(' ', 0, 0).toLongLong();
            if (pid != m_daemon.processId() && pid != m_monitor.processId())
                found << child;
        }
        return found;
    }

private:
    QString m_address;
    QProcess m_daemon;
    QProcess m_monitor;
    QByteArray m_heard;
    int m_silent = -1;
};

// How the stand-in viewer found itself started, as it put it down.
QByteArray startedAs()
{
    QFile file(qEnvironmentVariable("STARTED_AS"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The signals that the viewer started with ignored ("SigIgn") or blocked ("SigBlk"), one
// bit each, from signal 1 up; all of them when it said nothing.
quint64 viewersSignals(const QByteArray& field)
{
    const QByteArray started = startedAs();
    const qsizetype at = started.indexOf(field + ":\t");
    bool read = false;
    const quint64 bits = at < 0 ? 0 : started.mid(at + field.size() + 2, 16).toULongLong(&read, 16);
    return read ? bits : ~quint64(0);
}

// The viewer's descriptors beyond the standard three, but for those its shell opened on its
// own script, each as "N -> what it names".
QByteArrayList viewersOtherDescriptors()
{
    QByteArrayList others;
    for (const QByteArray& line : startedAs().split('\n')) {
        const qsizetype arrow = line.indexOf(" -> ");
        if (arrow > 0 && line.left(arrow).toInt() > 2 && !line.endsWith("/bin/fake-viewer"))
            others << line;
    }
    return others;
}

// glibc's posix_spawn leaves the C library's own two signals ignored in the child, whatever
// it is asked; the C library of a program that uses them sets them up itself.
constexpr quint64 cLibrarysOwn = (quint64(1) << 31) | (quint64(1) << 32);

} // namespace

class TestPickFaultsOnDesktop;
// One row of the session table: what the session does around the picks, and what they meet.
using Session = void (TestPickFaultsOnDesktop::*)(SessionBus&);
Q_DECLARE_METATYPE(Session)

class TestPickFaultsOnDesktop : public QObject, support::MainWindowFixture {
    Q_OBJECT

    QByteArray ownPath;

    QComboBox* goshawk() const { return window->findChild<QComboBox*>("Combo1"); }

    // Once the opener has ended, the fault has run its course: nothing reached a viewer and
    // the program is as it was.
    void expectSilence()
    {
        QTRY_VERIFY2_WITH_TIMEOUT(childProcesses().isEmpty(),
                                  qPrintable("still running: " + childProcesses().join(", ")), 20000);
        QCOMPARE(handedFiles(), QStringList());
        QVERIFY(!jessamar::forms::programEnded());
        QCOMPARE(jessamar::forms::openWindows(), QWidgetList{window.data()});
        QVERIFY(window->isActiveWindow());
        QCOMPARE(goshawk()->currentText(), QStringLiteral("1-Inch"));
    }

    // The next pick, the second size ("1.75-Inch"), reaches the viewer whole.
    void expectTheNextPickToWork()
    {
        QTest::keyClick(goshawk(), Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(handedFiles().size(), 1, 20000);
        QVERIFY(handedFiles().first().endsWith("-fake-viewer-" + support::listedFiles("Gos_Hood_")[1]));
        const auto expected = jessamar::documents::patternDocument(jessamar::documents::Species::Goshawk,
                                                                   jessamar::patterns::listedSizes[1]);
        QFile file(handed() + "/" + handedFiles().first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(expected.data(), qsizetype(expected.size())));
        // Every opener the picks started has ended and been reaped.
        QTRY_VERIFY2_WITH_TIMEOUT(childProcesses().isEmpty(),
                                  qPrintable("still running or not reaped: " + childProcesses().join(", ")), 20000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!handed().isEmpty());
        ownPath = qgetenv("PATH");
        setUpProgram(DesktopUse::Real);
    }

    void init()
    {
        // The program itself stays quiet; what xdg-open prints is the desktop's own.
        QTest::failOnWarning(QRegularExpression(".*"));
        for (const QString& name : handedFiles())
            QFile::remove(handed() + "/" + name);
        // What a row before started has ended, and the desktop's index knows the viewer
        // again (a row before took it away).
        QTRY_VERIFY2_WITH_TIMEOUT(childProcesses().isEmpty(),
                                  qPrintable("still running: " + childProcesses().join(", ")), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(defaultApplication("application/pdf"), viewer, 20000);
        QVERIFY(showMainWindow());
        goshawk()->setFocus();
    }

    // A row that failed half way leaves the desktop as the next row expects it.
    void cleanup()
    {
        if (QTest::currentTestFailed())
            support::endDescendants();
        qputenv("PATH", ownPath);
        for (const QString& file : {desktopEntry(), defaults()}) {
            if (QFile::exists(file + ".off"))
                QFile::rename(file + ".off", file);
        }
        delete window;
    }

    // Without a registered PDF application the desktop's opener is asked; where it cannot
    // answer either the pick is silent. The machine's own xdg-open runs with every setting it
    // reads pinned by the test session (no mailcap, no browser).
    void pickWithoutAnApplication_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("reachedBy");
        QTest::newRow("the opener answers") << qgetenv("PATH") << "-xdg-open-Gos_Hood_1-Inch.pdf";
        QTest::newRow("the opener knows no application") << qgetenv("NO_METHOD_PATH") << QString();
        QTest::newRow("the machine's opener knows no application") << qgetenv("MACHINE_PATH") << QString();
        QTest::newRow("no opener on the path") << QByteArray("/nonexistent") << QString();
    }

    void pickWithoutAnApplication()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, reachedBy);
        QVERIFY(!path.isEmpty());
        QVERIFY(QFile::rename(desktopEntry(), desktopEntry() + ".off"));
        QVERIFY(QFile::rename(defaults(), defaults() + ".off"));
        QTRY_COMPARE_WITH_TIMEOUT(defaultApplication("application/pdf"), QString(), 20000);
        qputenv("PATH", path);
        QTest::keyClick(goshawk(), Qt::Key_Down);
        qputenv("PATH", ownPath);
        if (reachedBy.isEmpty()) {
            expectSilence();
            if (QTest::currentTestFailed())
                return;
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(handedFiles().size(), 1, 20000);
            QVERIFY2(handedFiles().first().endsWith(reachedBy), qPrintable(handedFiles().first()));
            QVERIFY(QFile::remove(handed() + "/" + handedFiles().first()));
        }
        QVERIFY(QFile::rename(desktopEntry() + ".off", desktopEntry()));
        QVERIFY(QFile::rename(defaults() + ".off", defaults()));
        // Until the desktop's index has seen the files back, a pick would take the opener.
        QTRY_COMPARE_WITH_TIMEOUT(defaultApplication("application/pdf"), viewer, 20000);
        expectTheNextPickToWork();
    }

    // The session around the picks fails them, on a session bus of the test's own. The
    // program never ends nor waits, every pick reaches a viewer (the desktop's application
    // or, where GIO cannot run or its bus does not answer, the desktop's opener), and the
    // viewer starts as it would from the desktop, whatever the program inherited. Each row
    // runs in a process of its own, as a program started afresh: what one row leaves in GIO
    // (its threads, a connection to a bus gone since) cannot reach another.
    void pickSurvivesTheSession_data()
    {
        QTest::addColumn<Session>("session");
        QTest::newRow("no thread can be created") << &TestPickFaultsOnDesktop::noThreads;
        QTest::newRow("session bus ends after a pick and comes back") << &TestPickFaultsOnDesktop::busEnds;
        QTest::newRow("a parent's descriptor, signals ignored and blocked") << &TestPickFaultsOnDesktop::inherited;
        QTest::newRow("a bus that never answers, from the first pick") << &TestPickFaultsOnDesktop::silent;
        QTest::newRow("a bus that never answers, after a first pick") << &TestPickFaultsOnDesktop::silentAfter;
        QTest::newRow("a bus stopped before the first pick") << &TestPickFaultsOnDesktop::stopped;
    }

    void pickSurvivesTheSession()
    {
        QFETCH(Session, session);
        if (!qEnvironmentVariableIsSet("ONE_ROW")) {
            QProcessEnvironment oneRow = QProcessEnvironment::systemEnvironment();
            oneRow.insert(QStringLiteral("ONE_ROW"), QStringLiteral("1"));
            const support::Run row =
                support::run(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("pickSurvivesTheSession:") + QTest::currentDataTag()}, 90000, oneRow);
            QVERIFY2(row.status == 0, qPrintable(row.output()));
            return;
        }
        QTemporaryDir dir;
        SessionBus bus(dir.filePath("bus"));
        const QByteArray ownBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address());
        const auto restoreBus = qScopeGuard([&] { qputenv("DBUS_SESSION_BUS_ADDRESS", ownBus); });
        (this->*session)(bus);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!jessamar::forms::programEnded());
        QCOMPARE(jessamar::forms::openWindows(), QWidgetList{window.data()});
        // Every viewer and opener the picks started has ended and been reaped.
        QTRY_VERIFY2_WITH_TIMEOUT(bus.others(childProcesses()).isEmpty(),
                                  qPrintable("still running or not reaped: " + bus.others(childProcesses()).join(", ")),
                                  20000);
    }

private:
    // The next pick, the `count`th handed file, reaches the viewer by `way`; empty when it
    // does, else what came instead.
    QString pick(int count, const QString& way)
    {
        QTest::keyClick(goshawk(), Qt::Key_Down);
        if (!QTest::qWaitFor([count] { return handedFiles().size() == count; }, 10000))
            return QStringLiteral("no viewer got pick %1: %2").arg(count).arg(handedFiles().join(' '));
        return handedFiles().last().contains(way) ? QString() : "not " + way + ": " + handedFiles().last();
    }

    // Two picks 0.3 s apart, the next two sizes, each reaching the viewer within a few
    // seconds, by `way` where it is given.
    QString twoPicks(const QString& way)
    {
        const qsizetype before = handedFiles().size();
        const QString first = goshawk()->itemText(goshawk()->currentIndex() + 1);
        const QString second = goshawk()->itemText(goshawk()->currentIndex() + 2);
        QTest::keyClick(goshawk(), Qt::Key_Down);
        QTest::qWait(300);
        QTest::keyClick(goshawk(), Qt::Key_Down);
        if (!QTest::qWaitFor([before] { return handedFiles().size() == before + 2; }, 5000))
            return "not both picks reached the viewer: " + handedFiles().join(' ');
        const QStringList reached = handedFiles().mid(before);
        return reached[0].contains(way + "Gos_Hood_") && reached[0].endsWith("_" + first + ".pdf")
                       && reached[1].contains(way + "Gos_Hood_") && reached[1].endsWith("_" + second + ".pdf")
                   ? QString()
                   : "not " + way + first + ", " + second + ": " + reached.join(' ');
    }

    void noThreads(SessionBus& bus)
    {
        QVERIFY2(!threadRuns("gdbus"), "GIO connected to a session bus before the first pick");
        QVERIFY2(bus.start(), "the session bus did not start");
        {
            const NoThreads withoutThreads;
            QVERIFY2(!aThreadStarts(), "a thread could still be created");
            QCOMPARE(pick(1, "-xdg-open-Gos_Hood_1-Inch.pdf"), QString());
        }
        QVERIFY2(bus.listen(), "nothing listened on the session bus");
        QCOMPARE(pick(2, "-fake-viewer-" + support::listedFiles("Gos_Hood_")[1]), QString());
        QTRY_VERIFY2_WITH_TIMEOUT(bus.heardALaunch(), bus.heard().constData(), 10000);
    }

    void busEnds(SessionBus& bus)
    {
        QVERIFY2(bus.start(), "the session bus did not start");
        QVERIFY2(bus.listen(), "nothing listened on the session bus");
        QCOMPARE(pick(1, "-fake-viewer-Gos_Hood_1-Inch.pdf"), QString());
        QTRY_VERIFY2_WITH_TIMEOUT(bus.heardALaunch(), bus.heard().constData(), 10000);
        bus.stop();
        QCOMPARE(pick(2, "-fake-viewer-" + support::listedFiles("Gos_Hood_")[1]), QString());
        // A bus back at the same address hears of the next launch.
        QVERIFY2(bus.start(), "the session bus did not start again");
        QVERIFY2(bus.listen(), "nothing listened on the session bus");
        QCOMPARE(pick(3, "-fake-viewer-" + support::listedFiles("Gos_Hood_")[2]), QString());
        QTRY_VERIFY2_WITH_TIMEOUT(bus.heardALaunch(), bus.heard().constData(), 10000);
    }

    void inherited(SessionBus& bus)
    {
        QVERIFY2(bus.start(), "the session bus did not start");
        // A descriptor that the program's parent left open, as a shell does.
        const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int parents = ::dup2(nothing, 251);
        ::close(nothing);
        const auto closeParents = qScopeGuard([parents] { ::close(parents); });
        // As the program runs once GIO has connected to the bus.
        QCOMPARE(pick(1, "-fake-viewer-Gos_Hood_1-Inch.pdf"), QString());
        QCOMPARE(viewersSignals("SigIgn") & ~cLibrarysOwn, quint64(0));
        QCOMPARE(viewersSignals("SigBlk"), quint64(0));
        QCOMPARE(viewersOtherDescriptors(), QByteArrayList());
        // Started in the background by a shell, which makes it ignore SIGINT and SIGQUIT,
        // and with a signal blocked.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction ownInterrupt {};
        struct sigaction ownQuit {};
        ::sigaction(SIGINT, &ignore, &ownInterrupt);
        ::sigaction(SIGQUIT, &ignore, &ownQuit);
        sigset_t blocked, ownMask;
        ::sigemptyset(&blocked);
        ::sigaddset(&blocked, SIGUSR2);
        ::pthread_sigmask(SIG_BLOCK, &blocked, &ownMask);
        const QString reached = pick(2, "-fake-viewer-" + support::listedFiles("Gos_Hood_")[1]);
        ::pthread_sigmask(SIG_SETMASK, &ownMask, nullptr);
        ::sigaction(SIGQUIT, &ownQuit, nullptr);
        ::sigaction(SIGINT, &ownInterrupt, nullptr);
        QCOMPARE(reached, QString());
        QCOMPARE(viewersSignals("SigIgn"), quint64(0));
        QCOMPARE(viewersSignals("SigBlk"), quint64(0));
        QCOMPARE(viewersOtherDescriptors(), QByteArrayList());
    }

    void silent(SessionBus& bus)
    {
        QVERIFY2(bus.startSilent(), "no socket could stand in for the bus");
        QCOMPARE(twoPicks("-xdg-open-"), QString());
    }

    void silentAfter(SessionBus& bus)
    {
        QVERIFY2(bus.start(), "the session bus did not start");
        QCOMPARE(pick(1, "-fake-viewer-Gos_Hood_1-Inch.pdf"), QString());
        bus.stop();
        QVERIFY2(bus.startSilent(), "no socket could stand in for the bus");
        // The program learns of the bus's end a moment later: until then a pick may still
        // launch over the connection it held, after that it finds the stand-in silent.
        QCOMPARE(twoPicks(QString()), QString());
    }

    void stopped(SessionBus& bus)
    {
        QVERIFY2(bus.start(), "the session bus did not start");
        bus.pause();
        QCOMPARE(twoPicks("-xdg-open-"), QString());
    }
};

QTEST_MAIN(TestPickFaultsOnDesktop)
#include "tst_pick_faults_on_desktop.moc"
