#include "forms/Lifetime.h"

#include "patterns/documents/Documents.h"
#include "support/Files.h"
#include "support/MainWindow.h"
#include "windows/Varlane.h"

#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

// On a real desktop with the real open call: when the desktop cannot open documents (no
// PDF application registered, and its opener missing or knowing none) a pick is silent and
// harmless, and once the desktop can again the next pick reaches the viewer, byte for byte.

using support::handed;
using support::handedFiles;

namespace {

// Children of this process that have ended but were never reaped.
QStringList zombieChildren()
{
    QStringList zombies;
    QFile children(QStringLiteral("/proc/self/task/%1/children").arg(::gettid()));
    if (!children.open(QIODevice::ReadOnly))
        return zombies;
    for (const QByteArray& pid : children.readAll().split(' ')) {
        QFile stat("/proc/" + QString::fromLatin1(pid.trimmed()) + "/stat");
        if (!pid.trimmed().isEmpty() && stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            if (line.mid(line.lastIndexOf(')') + 2, 1) == "Z")
                zombies << QString::fromLatin1(line.left(line.indexOf(')') + 1));
        }
    }
    return zombies;
}

} // namespace

class TestPickFaultsOnDesktop : public QObject, support::MainWindowFixture {
    Q_OBJECT

    QComboBox* goshawk() const { return window->findChild<QComboBox*>("Combo1"); }

    // The fault has had time to run its course (xdg-open gives up within a second).
    void expectSilence()
    {
        QTest::qWait(1500);
        QCOMPARE(handedFiles(), QStringList());
        QVERIFY(!jessamar::forms::programEnded());
        QCOMPARE(jessamar::forms::openWindows(), QWidgetList{window.data()});
        QVERIFY(window->isActiveWindow());
        QCOMPARE(goshawk()->currentText(), QStringLiteral("1-Inch"));
    }

    // The next pick, "1.75-Inch", reaches the viewer whole.
    void expectTheNextPickToWork()
    {
        QTest::keyClick(goshawk(), Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(handedFiles().size(), 1, 10000);
        QVERIFY(handedFiles().first().endsWith("-fake-viewer-Gos_Hood_1.75-Inch.pdf"));
        const auto expected = jessamar::documents::patternDocument(jessamar::documents::Species::Goshawk, 175);
        QFile file(handed() + "/" + handedFiles().first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(expected.data(), qsizetype(expected.size())));
        // Every opener the picks started has been reaped.
        QTRY_COMPARE_WITH_TIMEOUT(zombieChildren(), QStringList(), 5000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!handed().isEmpty());
        setUpProgram(DesktopUse::Real);
    }

    void init()
    {
        // The program itself stays quiet; what xdg-open prints is the desktop's own.
        QTest::failOnWarning(QRegularExpression(".*"));
        for (const QString& name : handedFiles())
            QFile::remove(handed() + "/" + name);
        QVERIFY(showMainWindow());
        goshawk()->setFocus();
    }

    void cleanup() { delete window; }

    // Without a registered PDF application the desktop's opener is asked; where it cannot
    // answer either the pick is silent.
    void pickWithoutAnApplication_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("reachedBy");
        QTest::newRow("the opener answers") << qgetenv("PATH") << "-xdg-open-Gos_Hood_1-Inch.pdf";
        QTest::newRow("the opener knows no application") << qgetenv("MACHINE_PATH") << QString();
        QTest::newRow("no opener on the path") << QByteArray("/nonexistent") << QString();
    }

    void pickWithoutAnApplication()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, reachedBy);
        const QString entry = qEnvironmentVariable("XDG_DATA_HOME") + "/applications/fake-viewer.desktop";
        const QString defaults = qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list";
        QVERIFY(QFile::rename(entry, entry + ".off"));
        QVERIFY(QFile::rename(defaults, defaults + ".off"));
        const QByteArray ownPath = qgetenv("PATH");
        qputenv("PATH", path);
        QTest::keyClick(goshawk(), Qt::Key_Down);
        qputenv("PATH", ownPath);
        if (reachedBy.isEmpty()) {
            expectSilence();
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(handedFiles().size(), 1, 10000);
            QVERIFY2(handedFiles().first().endsWith(reachedBy), qPrintable(handedFiles().first()));
            QVERIFY(QFile::remove(handed() + "/" + handedFiles().first()));
        }
        QVERIFY(QFile::rename(entry + ".off", entry));
        QVERIFY(QFile::rename(defaults + ".off", defaults));
        // The desktop's index learns of the files back in place from its file monitors, a
        // moment later; until then the pick would take the recording opener.
        QTest::qWait(500);
        expectTheNextPickToWork();
    }
};

QTEST_MAIN(TestPickFaultsOnDesktop)
#include "tst_pick_faults_on_desktop.moc"
