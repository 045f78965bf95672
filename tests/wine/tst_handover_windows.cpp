// The hand-over file on Windows: written whole into the user's own folder, replaced by the
// next hand-over of its name, handed over again while a viewer holds it open, never through
// a link, and never left half written.

#include "platform/Handover.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <windows.h>

#include <utility>

using jessamar::platform::HandoverError;
using jessamar::platform::setHandoverWriteForTesting;
using jessamar::platform::writeHandoverFile;

namespace {

const QString kFolder = QStringLiteral("jessamar-test");

QString folderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + kFolder;
}

QByteArray contentOf(const std::filesystem::path& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A viewer as Windows viewers often are: the file open, its deletion not shared.
struct OpenInViewer {
    HANDLE handle;
    explicit OpenInViewer(const std::filesystem::path& path)
        : handle(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~OpenInViewer() { ::CloseHandle(handle); }
};

} // namespace

class TestHandoverWindows : public QObject {
    Q_OBJECT
private slots:
    void init() { QDir(folderPath()).removeRecursively(); }
    void cleanup() { setHandoverWriteForTesting(nullptr); }

    void writesAndReplaces()
    {
        const auto first = writeHandoverFile(kFolder, QStringLiteral("Gos_Hood_1-Inch.pdf"), "first");
        QCOMPARE(QDir::cleanPath(QString::fromStdWString(first.wstring())),
                 folderPath() + QStringLiteral("/Gos_Hood_1-Inch.pdf"));
        QCOMPARE(contentOf(first), QByteArray("first"));
        const auto second = writeHandoverFile(kFolder, QStringLiteral("Gos_Hood_1-Inch.pdf"), "second, longer");
        QCOMPARE(second, first);
        QCOMPARE(contentOf(second), QByteArray("second, longer"));
        QCOMPARE(QDir(folderPath()).entryList(QDir::Files | QDir::Hidden), QStringList{"Gos_Hood_1-Inch.pdf"});
    }

    void fileHeldOpenByTheViewer()
    {
        const auto path = writeHandoverFile(kFolder, QStringLiteral("a.pdf"), "the document");
        OpenInViewer viewer(path);
        QVERIFY(viewer.handle != INVALID_HANDLE_VALUE);
        // The same document again: the file there is handed over once more.
        QCOMPARE(writeHandoverFile(kFolder, QStringLiteral("a.pdf"), "the document"), path);
        // Another one cannot take its place while the viewer holds it: said so, nothing left over.
        QVERIFY_THROWS_EXCEPTION(HandoverError, writeHandoverFile(kFolder, QStringLiteral("a.pdf"), "another"));
        QCOMPARE(contentOf(path), QByteArray("the document"));
        QCOMPARE(QDir(folderPath()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.pdf"});
    }

    void refusesWhatIsNotAPlainName_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"", ".hidden.pdf", "a/b.pdf", "a\\b.pdf", "c:b.pdf", "b.pdf.", "b.pdf ", "a*.pdf", "a\nb.pdf"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void refusesWhatIsNotAPlainName()
    {
        QFETCH(QString, name);
        QVERIFY_THROWS_EXCEPTION(HandoverError, writeHandoverFile(kFolder, name, "x"));
        // The folder's name is held to the same rule, so it never leads out of the data folder.
        QVERIFY_THROWS_EXCEPTION(HandoverError, writeHandoverFile(name, QStringLiteral("a.pdf"), "x"));
    }

    void refusesALinkedFolder()
    {
        const QString target = QDir::tempPath() + QStringLiteral("/jessamar-elsewhere");
        QDir().mkpath(target);
        QDir().mkpath(QFileInfo(folderPath()).path());
        const std::wstring link = QDir::toNativeSeparators(folderPath()).toStdWString();
        // Wine 8 says yes and makes none.
        if (!::CreateSymbolicLinkW(link.c_str(), QDir::toNativeSeparators(target).toStdWString().c_str(),
                                   SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
            || ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES)
            QSKIP("this system makes no folder links");
        QVERIFY_THROWS_EXCEPTION(HandoverError, writeHandoverFile(kFolder, QStringLiteral("a.pdf"), "x"));
        QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList());
        ::RemoveDirectoryW(link.c_str());
    }

    // Temporary files of writes killed before their move go; one that another instance is
    // still writing stays, and so does a name that only looks like one.
    void removesWhatKilledWritesLeft()
    {
        QVERIFY(QDir().mkpath(folderPath()));
        const auto plant = [](const QString& name) {
            QFile file(folderPath() + QLatin1Char('/') + name);
            return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.2 cut sh") > 0;
        };
        QVERIFY(plant(QStringLiteral(".a.pdf.part-1234")));
        QVERIFY(plant(QStringLiteral(".b.pdf.part-1234")));
        QVERIFY(plant(QStringLiteral(".a.pdf.part-1234.keep")));
        const std::wstring writing = QDir::toNativeSeparators(folderPath() + "/.c.pdf.part-99999").toStdWString();
        HANDLE writer = ::CreateFileW(writing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        QVERIFY(writer != INVALID_HANDLE_VALUE);
        const auto endWriter = qScopeGuard([&writer] {
            if (writer != INVALID_HANDLE_VALUE)
                ::CloseHandle(std::exchange(writer, INVALID_HANDLE_VALUE));
        });
        writeHandoverFile(kFolder, QStringLiteral("a.pdf"), "the document");
        QCOMPARE(QDir(folderPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({".a.pdf.part-1234.keep", ".c.pdf.part-99999", "a.pdf"}));
        // Once that writer is gone, its file is a leftover too.
        ::CloseHandle(std::exchange(writer, INVALID_HANDLE_VALUE));
        writeHandoverFile(kFolder, QStringLiteral("b.pdf"), "another");
        QCOMPARE(QDir(folderPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({".a.pdf.part-1234.keep", "a.pdf", "b.pdf"}));
    }

    void fullDiskLeavesNothing()
    {
        setHandoverWriteForTesting([](int, const void*, std::size_t size) -> ssize_t { return size > 4 ? 4 : 0; });
        QVERIFY_THROWS_EXCEPTION(HandoverError,
                                 writeHandoverFile(kFolder, QStringLiteral("a.pdf"), "longer than four"));
        QCOMPARE(QDir(folderPath()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestHandoverWindows)
#include "tst_handover_windows.moc"
