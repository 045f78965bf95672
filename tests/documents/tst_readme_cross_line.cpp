// The README tells a falconer how long the cross line must measure on a true-size print.
// Those figures are checked against the line as each built document draws it, so that
// the README and the patterns cannot drift apart.
#include "documents/DocumentReader.h"
#include "patterns/documents/BaseDrawings.h"
#include "patterns/documents/DocumentSet.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace jessamar::documents;

namespace {

// The sizes the two lists offer, in hundredths of an inch: the documents a user can open.
bool reachable(const DocumentEntry& entry)
{
    return entry.sizeHundredths == 100 || entry.sizeHundredths == 175 || entry.sizeHundredths == 200
           || entry.sizeHundredths == 225;
}

constexpr double kMmPerPoint = 25.4 / 72.0;
// Every page coordinate lies on a 1/600-inch grid, so a drawn length may differ from the
// drawing's own by up to one grid step.
constexpr double kGridPoints = 0.12;

struct ReadmeRow {
    double millimetres = 0;
    double inches = 0;
    double nearest32nd = 0; // in inches
};

// "1 1/16", "2 13/32", "2": inches.
double parseMixedInches(const QString& text)
{
    const QStringList parts = text.simplified().split(QLatin1Char(' '));
    double value = parts.value(0).toDouble();
    if (parts.size() == 2) {
        const QStringList fraction = parts[1].split(QLatin1Char('/'));
        value += fraction.value(0).toDouble() / fraction.value(1).toDouble();
    }
    return value;
}

QMap<QString, ReadmeRow> readmeTable()
{
    QFile file(QStringLiteral(JESSAMAR_README));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", JESSAMAR_README);
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression row(
        QStringLiteral(R"(^\| [^|]+ \| `([^`]+\.pdf)` \| ([0-9.]+) \| ([0-9.]+) \| ([0-9 /]+) \|$)"),
        QRegularExpression::MultilineOption);
    QMap<QString, ReadmeRow> table;
    for (auto it = row.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        if (table.contains(match.captured(1)))
            qFatal("the README lists %s twice", qPrintable(match.captured(1)));
        table.insert(match.captured(1),
                     {match.captured(2).toDouble(), match.captured(3).toDouble(), parseMixedInches(match.captured(4))});
    }
    return table;
}

// The longest horizontal segment the content draws at height y (within half a grid step).
double longestHorizontalAt(const docreader::Content& content, double y)
{
    double longest = 0;
    for (const docreader::Segment& s : content.segments()) {
        if (s.a.y == s.b.y && std::abs(s.a.y / 100.0 - y) <= kGridPoints / 2 + 1e-6)
            longest = std::max(longest, std::abs(s.b.x - s.a.x) / 100.0);
    }
    return longest;
}

const Element& crossLine(const BaseDrawing& drawing)
{
    for (const Element& element : drawing.elements) {
        if (element.outline == Outline::CrossLine)
            return element;
    }
    qFatal("the %s drawing has no cross line", drawing.name);
}

} // namespace

class TestReadmeCrossLine : public QObject {
    Q_OBJECT

    QMap<QString, ReadmeRow> table;

private slots:
    void initTestCase() { table = readmeTable(); }

    // One row for each document that a list opens, and no other.
    void readmeListsEveryReachableDocument()
    {
        QStringList listed;
        for (const DocumentEntry& entry : documentSet()) {
            if (reachable(entry))
                listed << QString::fromLatin1(entry.fileName);
        }
        QCOMPARE(listed.size(), 8);
        QStringList inReadme = table.keys();
        inReadme.sort();
        listed.sort();
        QCOMPARE(inReadme, listed);
    }

    void readmeMatchesTheDrawnCrossLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("scaleHundredths");
        QTest::addColumn<int>("species");
        for (const DocumentEntry& entry : documentSet()) {
            if (reachable(entry))
                QTest::newRow(entry.fileName) << QString::fromLatin1(entry.fileName) << entry.scaleHundredths
                                             << int(entry.species);
        }
    }

    void readmeMatchesTheDrawnCrossLine()
    {
        QFETCH(QString, file);
        QFETCH(int, scaleHundredths);
        QFETCH(int, species);

        bool inflated = false;
        const std::string pdf = docreader::readFile(JESSAMAR_DOCUMENT_DIR "/" + file.toStdString());
        const docreader::Content content = docreader::parseContent(docreader::inflate(docreader::streamData(pdf), &inflated));
        QVERIFY2(inflated && !content.text.empty(), qPrintable(file));

        const double k = scaleHundredths / 100.0;
        const Element& cross = crossLine(baseDrawing(Species(species)));
        const double y = 2.25 + k * cross.from.y / 100.0;
        const double drawn = longestHorizontalAt(content, y);
        const double designed = k * (cross.to.x - cross.from.x) / 100.0;
        QVERIFY2(std::abs(drawn - designed) <= kGridPoints + 1e-6,
                 qPrintable(QStringLiteral("drawn %1 pt, designed %2 pt").arg(drawn).arg(designed)));

        QVERIFY(table.contains(file));
        const ReadmeRow row = table.value(file);
        // Each figure is the drawn length rounded to the README's precision, give or take
        // the grid step.
        const auto near = [](double listed, double measured, double precision, double grid) {
            return std::abs(listed - measured) <= precision / 2 + grid + 1e-9;
        };
        QVERIFY2(near(row.millimetres, drawn * kMmPerPoint, 0.1, kGridPoints * kMmPerPoint),
                 qPrintable(QStringLiteral("README %1 mm, drawn %2 mm").arg(row.millimetres).arg(drawn * kMmPerPoint)));
        QVERIFY2(near(row.inches, drawn / 72, 0.01, kGridPoints / 72),
                 qPrintable(QStringLiteral("README %1 in, drawn %2 in").arg(row.inches).arg(drawn / 72)));
        QVERIFY2(near(row.nearest32nd, drawn / 72, 1.0 / 32, kGridPoints / 72),
                 qPrintable(QStringLiteral("README %1 in, drawn %2 in").arg(row.nearest32nd).arg(drawn / 72)));
    }
};

QTEST_GUILESS_MAIN(TestReadmeCrossLine)
#include "tst_readme_cross_line.moc"
