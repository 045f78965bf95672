// Twips become pixels at the screen's logical density. CTest runs this test on offscreen
// screens of 96, 120 and 144 dpi (JESSAMAR_TEST_DPI names the one it set up); the rows are
// worked out by hand from 1440 twips an inch, each rectangle's edges rounded, not its size.
#include "forms/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using jessamar::forms::twipsToPixels;

class TestTwips : public QObject {
    Q_OBJECT

    static int dpi() { return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()); }

private slots:
    void initTestCase()
    {
        // A screen set up wrongly would run the 96-dpi rows under another test's name.
        QCOMPARE(dpi(), qEnvironmentVariableIntValue("JESSAMAR_TEST_DPI"));
    }

    void lengths_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        // An inch is the density's own count of pixels; the folded main window's client
        // height (2310 twips) lands on a half pixel at 120 dpi and goes up.
        const int folded[][2] = {{96, 154}, {120, 193}, {144, 231}};
        for (const auto& [rowDpi, pixels] : folded) {
            if (rowDpi != dpi())
                continue;
            QTest::addRow("inch at %d dpi", rowDpi) << 1440 << rowDpi;
            QTest::addRow("folded client height at %d dpi", rowDpi) << 2310 << pixels;
        }
    }

    void lengths()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(twipsToPixels(twips), pixels);
    }

    void rectangles_data()
    {
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QRect>("pixels");
        struct Row {
            int dpi;
            const char* name;
            QRect twips;
            QRect pixels;
        };
        // Where the size converted alone would round otherwise, the row says so.
        const Row rows[] = {
            {96, "preview picture", {240, 120, 9735, 8295}, {16, 8, 649, 553}},
            {96, "label", {1695, 2175, 1230, 270}, {113, 145, 82, 18}},
            {120, "an edge on a half pixel (98 wide by its size)", {90, 45, 1170, 1115}, {8, 4, 97, 93}},
            {120, "an edge on a half pixel (98 high by its size)", {45, 90, 1115, 1170}, {4, 8, 93, 97}},
            {120, "preview picture", {240, 120, 9735, 8295}, {20, 10, 811, 691}},
            {144, "an edge on a half pixel (112 high by its size)", {90, 45, 1170, 1115}, {9, 5, 117, 111}},
            {144, "an edge on a half pixel (112 wide by its size)", {45, 90, 1115, 1170}, {5, 9, 111, 117}},
            {144, "preview picture", {240, 120, 9735, 8295}, {24, 12, 974, 830}},
        };
        for (const Row& row : rows) {
            if (row.dpi == dpi())
                QTest::addRow("%s at %d dpi", row.name, row.dpi) << row.twips << row.pixels;
        }
    }

    // Controls that touch in twips touch in pixels: the neighbours right of and below a
    // rectangle begin where it ends.
    void rectangles()
    {
        QFETCH(QRect, twips);
        QFETCH(QRect, pixels);
        const auto convert = [](const QRect& r) { return twipsToPixels(r.x(), r.y(), r.width(), r.height()); };
        QCOMPARE(convert(twips), pixels);
        QCOMPARE(convert(twips.translated(twips.width(), 0)).left(), pixels.right() + 1);
        QCOMPARE(convert(twips.translated(0, twips.height())).top(), pixels.bottom() + 1);
    }
};

QTEST_MAIN(TestTwips)
#include "tst_twips.moc"
