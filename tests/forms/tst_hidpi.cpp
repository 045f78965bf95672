// On a high-density screen every window keeps its twips geometry: twice the device pixels
// at scale 2, text and pictures scaled together, nothing cut off that fits at scale 1, and
// the hint still hidden while folded.
//
// Qt takes its scale when the application starts, so each case measures the windows in
// child processes of this test (started with --measure), once at scale 1 and once on the
// high-density screen, and compares the two.
#include "assets/Pictures.h"
#include "forms/Lifetime.h"
#include "platform/Fonts.h"
#include "support/RecordingDesktop.h"
#include "support/Run.h"
#include "windows/Varlane.h"
#include "windows/frmAbout.h"
#include "windows/frmExample.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstring>

namespace {

// Whether a control's caption fits its width, for the controls that show one line.
bool captionFits(const QWidget* widget)
{
    const QFontMetrics metrics = widget->fontMetrics();
    if (auto* button = qobject_cast<const QPushButton*>(widget))
        return metrics.horizontalAdvance(button->text()) + 8 <= button->width();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().isEmpty() || label->wordWrap()
               || metrics.horizontalAdvance(label->text()) <= label->width();
    if (auto* frame = qobject_cast<const QGroupBox*>(widget))
        return metrics.horizontalAdvance(frame->title()) + 16 <= frame->width();
    return true;
}

// Child mode: shows one window and writes what it measures, in device pixels, to
// DIR/geometry.txt ("name x y width height fits" per control, "window width height",
// "client top height", "font height") and its picture to DIR/window.png.
int measure(int argc, char** argv)
{
    QApplication application(argc, argv);
    jessamar::platform::installFontSubstitutes();
    support::RecordingDesktop desktop;
    jessamar::platform::setDesktopForTesting(&desktop);
    const QString which = QString::fromLocal8Bit(argv[2]);
    const QString directory = QString::fromLocal8Bit(argv[3]);

    QWidget* window = nullptr;
    if (which.startsWith(QLatin1String("Varlane")))
        window = new jessamar::windows::Varlane;
    else if (which == QLatin1String("frmAbout"))
        window = new jessamar::windows::frmAbout;
    else if (which == QLatin1String("frmExample"))
        window = new jessamar::windows::frmExample;
    if (!window)
        return 2;
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return 3;
    if (which == QLatin1String("Varlane unfolded")) {
        const int folded = window->height();
        window->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        if (!QTest::qWaitFor([&] { return window->height() != folded; }, 20000))
            return 5;
    }

    const qreal ratio = window->devicePixelRatioF();
    const auto device = [ratio](int v) { return qRound(v * ratio); };
    QFile file(directory + QStringLiteral("/geometry.txt"));
    if (!file.open(QIODevice::WriteOnly))
        return 4;
    QTextStream out(&file);
    out << "window " << device(window->width()) << ' ' << device(window->height()) << '\n';
    out << "font " << device(QFontMetrics(window->font()).height()) << '\n';
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        const QWidget* client = main->centralWidget();
        out << "client " << device(client->y()) << ' ' << device(client->height()) << '\n';
    }
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const QString name = child->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name == QLatin1String("client"))
            continue;
        const QPoint at = child->mapTo(window, QPoint(0, 0));
        out << name << ' ' << device(at.x()) << ' ' << device(at.y()) << ' ' << device(child->width()) << ' '
            << device(child->height()) << ' ' << int(captionFits(child)) << '\n';
    }
    out.flush();
    window->grab().toImage().save(directory + QStringLiteral("/window.png"));
    delete window;
    return 0;
}

struct Measurement {
    QMap<QString, QList<int>> lines;
    QImage picture;
};

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

    QTemporaryDir work;

    // Runs the child in `environment` and reads what it measured.
    Measurement measureIn(const QString& window, const QStringList& environment, const QString& name)
    {
        const QString directory = work.filePath(name);
        QDir().mkpath(directory);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_SCALE_FACTOR");
        env.remove("QT_FONT_DPI");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const QString& setting : environment)
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        const support::Run child =
            support::run(QCoreApplication::applicationFilePath(), {"--measure", window, directory}, 30000, env);
        Measurement result;
        if (child.status != 0) {
            qWarning("measuring %s with %s failed (status %d): %s", qPrintable(window),
                     qPrintable(environment.join(' ')), child.status, qPrintable(child.output()));
            return result;
        }
        QFile file(directory + "/geometry.txt");
        file.open(QIODevice::ReadOnly);
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() < 2)
                continue;
            QList<int> values;
            for (qsizetype i = 1; i < fields.size(); ++i)
                values << fields[i].toInt();
            result.lines.insert(QString::fromUtf8(fields[0]), values);
        }
        result.picture = QImage(directory + "/window.png");
        return result;
    }

private slots:
    void initTestCase() { QVERIFY(work.isValid()); }

    // At scale 2 the About window shows its picture's double pixel for pixel, not the small
    // one enlarged: compared above the labels and the button, where nothing covers it.
    void aboutPictureAtScale2IsItsDouble()
    {
        const Measurement shown = measureIn("frmAbout", {"QT_SCALE_FACTOR=2"}, "about-picture-2");
        QVERIFY(!shown.picture.isNull());
        const QImage source = jessamar::assets::aboutPicture(2).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(source.size(), QSize(962, 660));
        const int labelsTop = shown.lines.value("lblVersion").value(1);
        QVERIFY(labelsTop > 400);
        const QRect compared(0, 0, std::min(source.width(), shown.picture.width()), labelsTop);
        const QImage screen = shown.picture.convertToFormat(QImage::Format_RGB32);
        int different = 0;
        for (int y = compared.top(); y <= compared.bottom(); ++y) {
            for (int x = compared.left(); x <= compared.right(); ++x)
                different += screen.pixel(x, y) != source.pixel(x, y);
        }
        QCOMPARE(different, 0);
    }

    void windowsScaleTogether_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("environment");

        // A screen of 192 logical dpi, as an X server at 192 dpi reports it.
        const QString screen = work.filePath("screen-192dpi.json");
        QFile config(screen);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(R"({"screens": [{"name": "hidpi", "x": 0, "y": 0, "width": 2560, "height": 2048,)"
                     R"( "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();

        const struct {
            const char* name;
            QStringList environment;
        } screens[] = {
            {"QT_SCALE_FACTOR=2", {"QT_SCALE_FACTOR=2"}},
            {"192 dpi", {"QT_QPA_PLATFORM=offscreen:configfile=" + screen}},
        };
        for (const auto& s : screens) {
            for (const char* window : {"Varlane", "Varlane unfolded", "frmAbout", "frmExample"})
                QTest::addRow("%s, %s", window, s.name) << QString::fromLatin1(window) << s.environment;
        }
    }

    void windowsScaleTogether()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, environment);
        const QString tag =
            QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]"), "_");
        const Measurement base = measureIn(window, {"QT_SCALE_FACTOR=1"}, tag + "-1");
        const Measurement high = measureIn(window, environment, tag + "-2");
        QVERIFY(!base.lines.isEmpty());
        QVERIFY(!high.lines.isEmpty());

        // Every control, and the window itself, twice as many device pixels each way; the
        // twips become pixels edge by edge, so a size may be off by one either way.
        QCOMPARE(high.lines.keys(), base.lines.keys());
        for (auto it = base.lines.cbegin(); it != base.lines.cend(); ++it) {
            const QList<int>& small = it.value();
            const QList<int>& large = high.lines.value(it.key());
            const qsizetype measures = it.key() == "font" ? 1 : std::min<qsizetype>(small.size(), 4);
            for (qsizetype i = 0; i < measures; ++i) {
                const int tolerance = it.key() == "font" ? 3 : 2;
                QVERIFY2(qAbs(large[i] - 2 * small[i]) <= tolerance,
                         qPrintable(QStringLiteral("%1: measure %2 is %3 at scale 2, %4 at scale 1")
                                        .arg(it.key())
                                        .arg(i)
                                        .arg(large[i])
                                        .arg(small[i])));
            }
            // A caption that fits at scale 1 fits at scale 2.
            if (small.size() == 5)
                QVERIFY2(large[4] >= small[4], qPrintable(it.key() + " is cut off at scale 2"));
        }

        if (window == "Varlane") {
            const QList<int> client = high.lines.value("client");
            QVERIFY2(high.lines.value("Text1").value(1) >= client.value(0) + client.value(1),
                     "the hint shows while folded");
        }

        // The window's picture at scale 2, brought down to scale 1, is the same picture:
        // text and pictures grew together, and nothing moved or was cut off.
        QCOMPARE(high.picture.size(), base.picture.size() * 2);
        const QImage a = base.picture.convertToFormat(QImage::Format_RGB32);
        const QImage b = high.picture.scaled(base.picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
        double difference = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                difference += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
            }
        }
        difference /= 3.0 * a.width() * a.height();
        qInfo("%s: mean difference %.2f of 255", qPrintable(window), difference);
        QVERIFY2(difference < 6, qPrintable(QString::number(difference)));
    }
};

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0)
        return measure(argc, argv);
    QApplication application(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
