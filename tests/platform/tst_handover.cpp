#include "platform/Handover.h"
#include "support/Privileges.h"

#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using jessamar::platform::HandoverError;
using jessamar::platform::writeHandoverFile;

using support::contents;
using support::mode;

namespace {

// Gives the returned path as a QString, for the rows whose paths Qt can name. A HandoverError
// passes straight through to the caller.
QString handedOver(const QString& folder, const QString& file, std::string_view bytes)
{
    return QFile::decodeName(writeHandoverFile(folder, file, bytes).c_str());
}

// Two users besides root, unknown to the machine: the one the program runs as, and the
// other user who plants things in its way. Root alone can be either (the test runs as root
// of a user namespace for a developer, tests/support/privileged.sh); where it cannot, the
// rows run as the test's own user and those that need another user's files are skipped.
constexpr uid_t kUser = 61721;
constexpr uid_t kOther = 61722;
const bool kRoot = ::geteuid() == 0;
// Both uids must be usable, as a hostile row may need the program's user and the planter at once.
// kRoot without kOthers is possible: a user namespace that maps only one uid has a root that can
// give files to nobody else.
const bool kOthers = support::canGiveFilesTo(kUser) && support::canGiveFilesTo(kOther);

// Looks at the entry itself and never follows a link. A missing entry comes back with mode 0,
// which fails S_ISDIR, S_ISREG and S_ISLNK alike, so callers need no separate check for existence.
struct stat lstatOf(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

// Every entry below `dir`, named by its path in bytes, with what a change to it would show.
void snapshot(const QByteArray& dir, std::map<QByteArray, QByteArray>& entries)
{
    // A folder that cannot be opened adds nothing below itself; its own entry was already recorded
    // by the caller one level up.
    DIR* stream = ::opendir(dir.constData());
    if (!stream)
        return;
    while (const dirent* entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = dir + '/' + name;
        const struct stat st = lstatOf(path);
        // The octal mode includes the file type, so a private folder of uid 61721 reads "40700
        // 61721" and a private file of 25 bytes "100600 61721 25". Times are left out on purpose
        // of the comparison: making a file in a folder changes the folder's times, and existing
        // folders on the way to the document must still compare equal.
        QByteArray state = QByteArray::number(st.st_mode, 8) + ' ' + QByteArray::number(st.st_uid);
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            // readlink adds no terminating zero, so the length has to come from n; a failure (-1)
            // is recorded as an empty target.
            const ssize_t n = ::readlink(path.constData(), target, sizeof target);
            state += " -> " + QByteArray(target, n > 0 ? n : 0);
        } else if (S_ISREG(st.st_mode)) {
            state += ' ' + QByteArray::number(qint64(st.st_size));
        }
        entries[path] = state;
        // The mode comes from lstat, so a link to a folder is not entered. The walk therefore
        // stays inside the tree and cannot go round in a loop.
        if (S_ISDIR(st.st_mode))
            snapshot(path, entries);
    }
    ::closedir(stream);
}

// Reads through a byte path, because one row uses a folder name that is not UTF-8 and that a
// QString could not carry. A file that cannot be opened gives empty bytes, which then fail the
// comparison with the document.
QByteArray readBytes(const QByteArray& path)
{
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

// What the child reported: with `written` true, pathOrError is the path of the document, otherwise
// it is the message of the error.
struct Outcome {
    bool written = false;
    QByteArray pathOrError;
};

// Hands a document over in a child process with exactly `environment`, as `uid`, from
// `cwd`: a test can change its user only once, and the variables are read as bytes.
Outcome handOverAs(uid_t uid, const QByteArrayList& environment, const QByteArray& cwd, std::string_view bytes)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {false, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::clearenv();
        // Each variable is split at its first '=' only, so a value may itself contain one.
        for (const QByteArray& variable : environment) {
            const qsizetype equals = variable.indexOf('=');
            ::setenv(variable.left(equals).constData(), variable.mid(equals + 1).constData(), 1);
        }
        // The working folder matters for the rows with a relative XDG_CACHE_HOME: if "cache" were
        // taken relative to it, the document would land in $S/cwd/cache and the snapshot would
        // show it.
        bool ready = ::chdir(cwd.constData()) == 0;
        // Groups go first and the uid last, since a process that has given up root may no longer
        // change its groups. All three ids are set, so that no saved id leads back to root. When
        // the uid is already right the step is skipped, as an ordinary user may not call setgroups
        // at all.
        if (ready && uid != ::geteuid())
            ready = ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0;
        // The first byte tells the cases apart: "Y" is followed by the path, "N" by the message.
        // "Ncannot become the user" thus reaches the parent as {false, "cannot become the user"}.
        QByteArray report;
        try {
            if (!ready)
                throw HandoverError("cannot become the user");
            report =
                "Y" + QByteArray::fromStdString(writeHandoverFile("jessamar", "Gos_Hood_2-Inch.pdf", bytes).native());
        } catch (const HandoverError& error) {
            report = QByteArray("N") + error.what();
        }
        // _exit ends the child without running the exit handlers and static destructors it
        // inherited from the test, which belong to the parent.
        const bool sent = ::write(channel[1], report.constData(), size_t(report.size())) == report.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    // Reading ends when the last write end of the pipe is closed. That is why the parent has
    // closed its own copy first: with it open, read would wait forever after the child had gone.
    // Reading before waitpid also keeps a long report from blocking the child on a full pipe.
    QByteArray report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // An empty report is a failure too, since even an error message comes with its leading letter.
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.isEmpty())
        return {false, "the child did not report"};
    return {report.startsWith('Y'), report.mid(1)};
}

} // namespace

class TestHandover : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;
    // The user's cache, made by the first handover; no runtime folder to fall back on, so
    // that a refusal shows.
    QString base() const { return QDir(scratch.path()).canonicalPath() + "/cache"; }
    // The path is compared as text with what the handover returns, and the handover returns paths
    // with links resolved, so base() starts from the canonical path of the scratch folder.
    QString folder() const { return base() + "/jessamar"; }

private slots:
    // Qt Test calls this before every test function and every data row. It matters for the
    // environment as well as for the files, because the "missing" row points XDG_CACHE_HOME
    // elsewhere. On the first call there is no cache yet, and removeRecursively reports success
    // for a folder that does not exist.
    void init()
    {
        QVERIFY(scratch.isValid());
        QVERIFY(QDir(base()).removeRecursively());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(base()));
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void writesTheExactBytesPrivately()
    {
        // The length is given because of the zero byte: taken as a plain C string, the literal
        // would end after 9 of its 16 bytes.
        const std::string bytes("%PDF-1.2\r\0\xff end\r", 16);
        const QString path = handedOver("jessamar", "Gos_Hood_2-Inch.pdf", bytes);
        QCOMPARE(path, folder() + "/Gos_Hood_2-Inch.pdf");
        QCOMPARE(contents(path), QByteArray(bytes.data(), qsizetype(bytes.size())));
        // Neither folder existed before the call, so both modes are the handover's own doing.
        QCOMPARE(mode(base()), 0700);
        QCOMPARE(mode(folder()), 0700);
        QCOMPARE(mode(path), 0600);
        // Hidden entries are listed too, so a temporary file left beside the document would show.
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
        // mkpath leaves the mode to the umask; this narrows the folder to 0700, the mode the
        // handover gives a folder it makes itself.
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString name = folder() + "/Red-Tailed_Hood_1-Inch.pdf";
        const QString victim = base() + "/victim.txt";
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's own");
        file.close();
        if (planted == "link")
            QVERIFY(QFile::link(victim, name));
        else if (planted == "dangling")
            QVERIFY(QFile::link(base() + "/nowhere", name));
        else {
            QVERIFY(QFile::copy(victim, name));
            // Read, write and execute for everyone. The old file holds 14 bytes and the new
            // document 8, so writing over it without truncating would leave 6 old bytes behind,
            // and reusing it would keep the wide mode.
            QFile::setPermissions(name, QFileDevice::Permissions(0x7777));
        }

        const QString path = handedOver("jessamar", "Red-Tailed_Hood_1-Inch.pdf", "%PDF new");
        QCOMPARE(contents(path), QByteArray("%PDF new"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(mode(path), 0600);
        // Writing through the link would have changed the victim, or, for the dangling link,
        // created "nowhere".
        QCOMPARE(contents(victim), QByteArray("the user's own"));
        QVERIFY(!QFile::exists(base() + "/nowhere"));
    }

    // Read-only and foreign folders are rows of hostileFolders, run as a user whom the
    // mode binds.
    void refusesWhatItCannotUseSafely_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("folder is a link") << "folder-link";
        QTest::newRow("directory at the name") << "directory";
        QTest::newRow("cache cannot be made: its parent is missing") << "missing";
    }
    void refusesWhatItCannotUseSafely()
    {
        QFETCH(QString, fault);
        // The target of the planted folder link; it must still be empty after the refusal.
        QTemporaryDir elsewhere;
        QVERIFY(QDir().mkpath(base()));
        if (fault == "folder-link")
            QVERIFY(QFile::link(elsewhere.path(), folder()));
        else if (fault == "directory")
            QVERIFY(QDir().mkpath(folder() + "/Gos_Hood_1-Inch.pdf/keep"));
        else
            qputenv("XDG_CACHE_HOME", QFile::encodeName(base() + "/gone/cache"));

        QVERIFY_THROWS_EXCEPTION(HandoverError, writeHandoverFile("jessamar", "Gos_Hood_1-Inch.pdf", "%PDF"));

        QVERIFY(QDir(elsewhere.path()).isEmpty());
        // Only the last level of the cache path may be made: base() itself is created when its
        // parent exists, but "gone" is a missing parent and stays missing.
        QVERIFY(!QFile::exists(base() + "/gone"));
        // The inner folder keeps the directory from being empty, and its survival shows that
        // nothing was cleared away to make room.
        if (fault == "directory")
            QVERIFY(QDir(folder() + "/Gos_Hood_1-Inch.pdf/keep").exists());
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
        // Joined to folder(), "../escape.pdf" would come out as base()/escape.pdf, one level above
        // the folder.
        QVERIFY(!QFile::exists(base() + "/escape.pdf"));
    }

    // Folders that another user planted, or that the user's settings name badly. Each row
    // lays out a scratch folder $S (steps: "dir|file|link PATH MODE-or-TARGET OWNER"), runs
    // the handover in exactly `environment` (TMPDIR is always $S/tmp, a sticky shared folder
    // like /tmp), and expects the document in `expected`, or nothing written at all. $U is
    // the uid of the user the program runs as.
    void hostileFolders_data()
    {
        QTest::addColumn<QByteArrayList>("steps");
        QTest::addColumn<QByteArrayList>("environment");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("asRootToo");

        const QByteArray home = "HOME=$S/home", run = "XDG_RUNTIME_DIR=$S/run";
        const QByteArray cache = "$S/home/.cache/jessamar", runtime = "$S/run/jessamar";
        // A name in the shared temporary folder that anyone can guess, and so take first:
        // whatever stands there, the document goes to the user's own cache.
        QTest::newRow("another user's folder at $TMPDIR/jessamar-$U")
            << QByteArrayList{"dir $S/tmp/jessamar-$U 0700 other"} << QByteArrayList{home} << cache << true;
        QTest::newRow("link at $TMPDIR/jessamar-$U")
            << QByteArrayList{"link $S/tmp/jessamar-$U $S/victim other"} << QByteArrayList{home} << cache << true;
        QTest::newRow("file at $TMPDIR/jessamar-$U")
            << QByteArrayList{"file $S/tmp/jessamar-$U 0644 other"} << QByteArrayList{home} << cache << true;
        QTest::newRow("neither cache nor runtime folder: nothing, nowhere")
            << QByteArrayList{} << QByteArrayList{} << QByteArray() << true;
        QTest::newRow("HOME unset: the runtime folder") << QByteArrayList{} << QByteArrayList{run} << runtime << true;
        QTest::newRow("runtime folder of another user")
            << QByteArrayList{"dir $S/run 0700 other"} << QByteArrayList{run} << QByteArray() << true;
        QTest::newRow("runtime folder writable by all")
            << QByteArrayList{"dir $S/run 0777 user"} << QByteArrayList{run} << QByteArray() << true;
        QTest::newRow("runtime folder readable by others")
            << QByteArrayList{"dir $S/run 0755 user"} << QByteArrayList{run} << QByteArray() << true;
        QTest::newRow("runtime folder writable by all, cache fine: the cache")
            << QByteArrayList{"dir $S/run 0777 user"} << QByteArrayList{home, run} << cache << true;
        QTest::newRow("XDG_CACHE_HOME relative")
            << QByteArrayList{} << QByteArrayList{home, run, "XDG_CACHE_HOME=cache"} << cache << true;
        QTest::newRow("XDG_CACHE_HOME relative, but absolute to Qt")
            << QByteArrayList{} << QByteArrayList{home, run, "XDG_CACHE_HOME=:x"} << cache << true;
        QTest::newRow("XDG_CACHE_HOME a file")
            << QByteArrayList{"file $S/cache 0600 user"} << QByteArrayList{home, run, "XDG_CACHE_HOME=$S/cache"}
            << runtime << true;
        // Root writes into a read-only folder, and rightly: it is still root's own and
        // private. The row is about a user whom the mode binds.
        QTest::newRow("XDG_CACHE_HOME read-only")
            << QByteArrayList{"dir $S/cache 0500 user"} << QByteArrayList{home, run, "XDG_CACHE_HOME=$S/cache"}
            << runtime << false;
        QTest::newRow("XDG_CACHE_HOME another user's")
            << QByteArrayList{"dir $S/cache 0700 other"} << QByteArrayList{home, run, "XDG_CACHE_HOME=$S/cache"}
            << runtime << true;
        QTest::newRow("XDG_CACHE_HOME writable by others")
            << QByteArrayList{"dir $S/cache 0777 user"} << QByteArrayList{home, run, "XDG_CACHE_HOME=$S/cache"}
            << runtime << true;
        QTest::newRow("XDG_CACHE_HOME a link to a folder of the user's own")
            << QByteArrayList{"dir $S/home/kept 0700 user", "link $S/cache $S/home/kept user"}
            << QByteArrayList{home, run, "XDG_CACHE_HOME=$S/cache"} << QByteArray("$S/home/kept/jessamar") << true;
        QTest::newRow("XDG_CACHE_HOME a link to another user's folder")
            << QByteArrayList{"dir $S/theirs 0755 other", "link $S/cache $S/theirs user"}
            << QByteArrayList{home, run, "XDG_CACHE_HOME=$S/cache"} << runtime << true;
        QTest::newRow("home in a folder that others can change")
            << QByteArrayList{"dir $S/open 0777 root", "dir $S/open/home 0700 user"}
            << QByteArrayList{"HOME=$S/open/home", run} << runtime << true;
        QTest::newRow("home in a sticky shared folder")
            << QByteArrayList{"dir $S/tmp/home 0700 user"} << QByteArrayList{"HOME=$S/tmp/home", run}
            << QByteArray("$S/tmp/home/.cache/jessamar") << true;
        QTest::newRow("home whose name is not UTF-8")
            << QByteArrayList{"dir $S/h\xf6me 0700 user"} << QByteArrayList{"HOME=$S/h\xf6me", run}
            << QByteArray("$S/h\xf6me/.cache/jessamar") << true;
    }
    void hostileFolders()
    {
        QFETCH(QByteArrayList, steps);
        QFETCH(QByteArrayList, environment);
        QFETCH(QByteArray, expected);
        QFETCH(bool, asRootToo);

        const std::string document("%PDF-1.2 pattern\r\n\xff\x00 end", 25);
        std::vector<uid_t> users{::geteuid()};
        if (kOthers)
            users = asRootToo ? std::vector<uid_t>{0, kUser} : std::vector<uid_t>{kUser};
        else if (kRoot && !asRootToo)
            QSKIP("needs root: a user whom the mode binds, and root here cannot become one");
        for (const uid_t user : users) {
            QTemporaryDir dir;
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
            const QByteArray s = QFile::encodeName(QDir(dir.path()).canonicalPath());
            const auto expand = [&](QByteArray text) {
                return text.replace("$S", s).replace("$U", QByteArray::number(user));
            };
            const QByteArrayList layout{"dir $S/home 0700 user", "dir $S/run 0700 user", "dir $S/tmp 1777 root",
                                        "dir $S/cwd 0755 user", "dir $S/victim 0700 user"};
            for (const QByteArray& step : layout + steps) {
                const QByteArrayList word = expand(step).split(' ');
                const QByteArray& path = word[1];
                if (word[3] == "other" && !kOthers)
                    QSKIP("needs root: only root can give a folder to another user");
                if (word[0] == "dir") // a step may remake a folder of the layout
                    QVERIFY(::mkdir(path.constData(), 0700) == 0 || errno == EEXIST);
                else if (word[0] == "file")
                    QVERIFY(::close(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600)) == 0);
                else
                    QVERIFY(::symlink(word[2].constData(), path.constData()) == 0);
                const uid_t owner = word[3] == "other" ? kOther : word[3] == "user" ? user : ::geteuid();
                QVERIFY(::lchown(path.constData(), owner, owner) == 0);
                if (word[0] != "link")
                    QVERIFY(::chmod(path.constData(), mode_t(word[2].toUInt(nullptr, 8))) == 0);
            }
            QByteArrayList variables{"TMPDIR=" + s + "/tmp"};
            for (const QByteArray& variable : environment)
                variables.append(expand(variable));
            std::map<QByteArray, QByteArray> before, after;
            snapshot(s, before);

            const Outcome outcome = handOverAs(user, variables, s + "/cwd", document);
            snapshot(s, after);
            const QByteArray as = "as uid " + QByteArray::number(user) + ": ";

            if (expected.isEmpty()) {
                QVERIFY2(!outcome.written, as + "handed over " + outcome.pathOrError);
                QVERIFY2(after == before, as + "something was written");
                continue;
            }
            QVERIFY2(outcome.written, as + outcome.pathOrError);
            const QByteArray folder = expand(expected);
            const QByteArray file = folder + "/Gos_Hood_2-Inch.pdf";
            QCOMPARE(outcome.pathOrError, file);
            const struct stat folderStat = lstatOf(folder), fileStat = lstatOf(file);
            QVERIFY2(S_ISDIR(folderStat.st_mode) && folderStat.st_uid == user && (folderStat.st_mode & 07777) == 0700,
                     as);
            QVERIFY2(S_ISREG(fileStat.st_mode) && fileStat.st_uid == user && (fileStat.st_mode & 07777) == 0600, as);
            QCOMPARE(readBytes(file), QByteArray(document.data(), qsizetype(document.size())));
            // Nothing else changed: at most the folders on the way to the file were made.
            for (const auto& [path, state] : after) {
                const bool made = path == file || folder == path || folder.startsWith(path + '/');
                QVERIFY2(made ? !before.count(path) || before.at(path) == state
                              : before.count(path) && before.at(path) == state,
                         as + "changed: " + path);
            }
            for (const auto& [path, state] : before)
                QVERIFY2(after.count(path), as + "gone: " + path);
            std::error_code ignored; // Qt cannot remove what it cannot name
            std::filesystem::remove_all(s.toStdString(), ignored);
        }
    }
};

QTEST_GUILESS_MAIN(TestHandover)
#include "tst_handover.moc"
