// The printing guide (docs/printing.md and the manual page) tells a falconer how long the
// width across the arms and the centre line must measure on a true-size print, and within
// what, how long the gaps are that the drawing itself leaves in a bottom edge, which lines
// a printer's hard margin takes away, and what an A4 sheet takes besides. Every one of
// those figures is checked against the lines as each built document draws them, so that
// the guide and the patterns cannot drift apart.
#include "patterns/ListedSizes.h"
#include "patterns/documents/BaseDrawings.h"
#include "patterns/documents/DocumentSet.h"
#include "patterns/documents/LineWork.h"
#include "support/DocumentReader.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>

using jessamar::patterns::listedSizes;
using namespace jessamar::documents;

namespace {

// The documents a user can open: those of the sizes the two lists offer.
bool reachable(const DocumentEntry& entry)
{
    return std::find(listedSizes.begin(), listedSizes.end(), entry.sizeHundredths) != listedSizes.end();
}

// "Goshawk 1.75-Inch": how the guide names a pattern.
QString patternName(const DocumentEntry& entry)
{
    return QStringLiteral("%1 %2-Inch")
        .arg(QLatin1String(baseDrawing(entry.species).name))
        .arg(entry.sizeHundredths / 100.0);
}

constexpr double kMmPerPoint = 25.4 / 72.0;
// Every page coordinate lies on a 1/600-inch grid, so a drawn length may differ from the
// drawing's own by up to one grid step.
constexpr double kGridPoints = 0.12;
constexpr double kPageWidth = 612, kPageHeight = 792;
// An A4 sheet (210 by 297 mm), with the Letter page set against its top left corner.
constexpr double kA4Width = 210 / kMmPerPoint, kA4Height = 297 / kMmPerPoint;
// The margins the guide's tables give, in inches.
constexpr double kMargins[] = {0, 0.125, 0.25};
// The guide has the ruler read to the half millimetre.
constexpr double kReadingStep = 0.5;
// The least that a print dialog's fitting shrinks a Letter page: to an A4 sheet's width.
constexpr double kLeastFitting = 1 - kA4Width / kPageWidth;

// What a margin takes away: millimetres of line, by part.
using Losses = QMap<QString, int>;

struct GuidePattern {
    QString file; // where the table names it
    double arms = 0, centre = 0, within = 0; // the ruler check, millimetres
    Losses eighthInch, quarterInch; // on Letter
    Losses onA4[3]; // on A4 beyond the left tip, for each of kMargins
    QList<double> gaps; // in the bottom edge, left to right, millimetres; one when they are alike
    bool hasLengths = false, hasLosses = false, hasA4 = false, hasGap = false;
};

bool allNumbers(const QStringList& cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const QString& cell) {
        bool ok = false;
        cell.toDouble(&ok);
        return ok;
    });
}

// "bottom edge 42 mm, left tip 13 mm", or "nothing"
Losses parseLosses(const QString& cell)
{
    static const QRegularExpression form(QStringLiteral(R"(^([a-z ]+) ([0-9]+) mm$)"));
    Losses losses;
    if (cell == QLatin1String("nothing"))
        return losses;
    for (const QString& item : cell.split(QStringLiteral(", "))) {
        const auto match = form.match(item);
        if (!match.hasMatch() || losses.contains(match.captured(1)))
            qFatal("a margin's loss reads \"%s\"", qPrintable(cell));
        losses.insert(match.captured(1), match.captured(2).toInt());
    }
    return losses;
}

// The rows of the guide's tables that name a pattern, in Markdown ("| a | b |") or in tbl
// with "|" between the cells. After the name (and the file's name, where it stands) three
// numbers give the ruler check (across the arms, the centre line, within), two cells what
// the margins take on Letter, three what A4 takes besides at each margin, one the length
// of each gap in the bottom edge.
QMap<QString, GuidePattern> guideTables(const char* path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    static const QRegularExpression name(QStringLiteral(R"(^(Goshawk|Red-Tailed Hawk) [0-9.]+-Inch$)"));
    QMap<QString, GuidePattern> patterns;
    for (QString line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('|')) && line.endsWith(QLatin1Char('|')))
            line = line.mid(1, line.size() - 2);
        QStringList cells = line.split(QLatin1Char('|'));
        for (QString& cell : cells)
            cell = cell.trimmed().remove(QLatin1Char('`'));
        if (!name.match(cells[0]).hasMatch())
            continue;
        GuidePattern& pattern = patterns[cells[0]];
        const QString file = cells.size() > 1 && cells[1].endsWith(QLatin1String(".pdf")) ? cells.takeAt(1) : QString();
        if (cells.size() == 4 && allNumbers(cells.mid(1)) && !pattern.hasLengths) {
            pattern.file = file;
            pattern.arms = cells[1].toDouble();
            pattern.centre = cells[2].toDouble();
            pattern.within = cells[3].toDouble();
            pattern.hasLengths = true;
        } else if (!file.isEmpty()) {
            qFatal("%s: %s is named in a row that is not the ruler check's", path, qPrintable(file));
        } else if (cells.size() == 3 && !pattern.hasLosses) {
            pattern.eighthInch = parseLosses(cells[1]);
            pattern.quarterInch = parseLosses(cells[2]);
            pattern.hasLosses = true;
        } else if (cells.size() == 4 && !pattern.hasA4) {
            for (int i = 0; i < 3; ++i)
                pattern.onA4[i] = parseLosses(cells[i + 1]);
            pattern.hasA4 = true;
        } else if (cells.size() == 2 && !pattern.hasGap) {
            // "7.1 and 7.2", or "12.5" for both
            for (const QString& figure : cells[1].split(QStringLiteral(" and "))) {
                bool ok = false;
                pattern.gaps.append(figure.toDouble(&ok));
                if (!ok)
                    qFatal("%s: the gaps of %s read \"%s\"", path, qPrintable(cells[0]), qPrintable(cells[1]));
            }
            pattern.hasGap = true;
        } else {
            qFatal("%s: a row of %s is not understood, or given twice", path, qPrintable(cells[0]));
        }
    }
    return patterns;
}

struct Page {
    docreader::Content content;
    std::vector<PlacedCurve> curves;
};

Page loadPage(const DocumentEntry& entry)
{
    bool inflated = false;
    const std::string pdf = docreader::readFile(JESSAMAR_DOCUMENT_DIR "/" + std::string(entry.fileName));
    Page page{docreader::parseContent(docreader::inflate(docreader::streamData(pdf), &inflated)),
              placeDrawing(baseDrawing(entry.species), entry.scaleHundredths)};
    if (!inflated || !page.content.error.empty() || page.content.runs.empty())
        qFatal("cannot read the line work of %s", entry.fileName);
    return page;
}

PagePoint toPoint(docreader::Vertex v)
{
    return {v.x / 100.0, v.y / 100.0};
}

const PlacedCurve& curveOf(const Page& page, Outline outline)
{
    for (const PlacedCurve& curve : page.curves) {
        if (curve.element().outline == outline)
            return curve;
    }
    qFatal("the drawing has no such line");
}

// The longest straight segment the content draws along the (horizontal or vertical) line
// from a to b, within half a grid step of it.
double longestDrawnAlong(const Page& page, const PlacedCurve& line)
{
    const auto near = [](double a, double b) { return std::abs(a - b) <= kGridPoints / 2 + 1e-6; };
    const PagePoint a = line.at(0), b = line.at(1);
    const bool horizontal = std::abs(a.y - b.y) < std::abs(a.x - b.x);
    double longest = 0;
    for (const docreader::Segment& s : page.content.segments()) {
        const PagePoint p = toPoint(s.a), q = toPoint(s.b);
        if (horizontal ? (p.y == q.y && near(p.y, a.y)) : (p.x == q.x && near(p.x, a.x)))
            longest = std::max(longest, std::hypot(q.x - p.x, q.y - p.y));
    }
    return longest;
}

// The outer corners of the two arms, where each side edge of the hood turns into its
// arm's end, as the content draws them: the vertex nearest each designed corner, which
// must stand within a grid step of it.
QList<PagePoint> drawnArmCorners(const Page& page)
{
    QList<PagePoint> corners;
    for (const PlacedCurve& curve : page.curves) {
        if (QLatin1String(curve.element().name) != QLatin1String("main outline: arm end"))
            continue;
        const PagePoint designed = curve.at(0);
        PagePoint nearest{1e9, 1e9};
        for (const docreader::Vertex& v : page.content.vertices()) {
            const PagePoint p = toPoint(v);
            if (std::hypot(p.x - designed.x, p.y - designed.y)
                < std::hypot(nearest.x - designed.x, nearest.y - designed.y))
                nearest = p;
        }
        if (std::hypot(nearest.x - designed.x, nearest.y - designed.y) > kGridPoints)
            qFatal("no vertex is drawn at an arm's corner (%g, %g)", designed.x, designed.y);
        corners.append(nearest);
    }
    if (corners.size() != 2)
        qFatal("the drawing has %d arm ends", int(corners.size()));
    return corners;
}

// The part of the pattern a segment draws, in the guide's words: the curve that it follows
// most closely (the farthest of its ends and middle lies nearest to it).
QString partOf(const Page& page, const docreader::Segment& s)
{
    const PagePoint a = toPoint(s.a), b = toPoint(s.b), middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const PlacedCurve* best = nullptr;
    double bestDistance = 1e9;
    for (const PlacedCurve& curve : page.curves) {
        const double d = std::max({curve.distance(a), curve.distance(b), curve.distance(middle)});
        if (d < bestDistance) {
            bestDistance = d;
            best = &curve;
        }
    }
    switch (best->element().outline) {
    case Outline::Main:
        return QStringLiteral("bottom edge");
    case Outline::Opening:
        return QStringLiteral("opening");
    case Outline::Side:
        return best->mirrored() ? QStringLiteral("right tip") : QStringLiteral("left tip");
    case Outline::CentreLine:
        return QStringLiteral("centre line");
    case Outline::CrossLine:
        return QStringLiteral("cross line");
    case Outline::SmallCircle:
        return QStringLiteral("small circle");
    }
    return {};
}

// Where a printer puts ink, in page coordinates (points).
struct Printable {
    double left, bottom, right, top;
};

// A Letter sheet less a margin all round.
Printable onLetter(double marginInches)
{
    const double m = marginInches * 72;
    return {m, m, kPageWidth - m, kPageHeight - m};
}

// An A4 sheet less a margin, the page's top left corner on the sheet's.
Printable onA4(double marginInches)
{
    const double m = marginInches * 72;
    return {m, kPageHeight - kA4Height + m, kA4Width - m, kPageHeight - m};
}

// A Legal sheet (8.5 by 14 inches) less a margin, the page's top left corner on the sheet's.
Printable onLegal(double marginInches)
{
    const double m = marginInches * 72;
    return {m, kPageHeight - 14 * 72 + m, kPageWidth - m, kPageHeight - m};
}

// An A4 sheet less a margin, the page's top right corner on the sheet's.
Printable topRightOnA4(double marginInches)
{
    const double m = marginInches * 72;
    return {kPageWidth - kA4Width + m, kPageHeight - kA4Height + m, kPageWidth - m, kPageHeight - m};
}

// An A4 sheet with the page centred on it, printing to its edges.
Printable centredOnA4()
{
    return {(kPageWidth - kA4Width) / 2, (kPageHeight - kA4Height) / 2, (kPageWidth + kA4Width) / 2,
            (kPageHeight + kA4Height) / 2};
}

// How much of the segment lies outside the printable area.
double lengthOutside(const docreader::Segment& s, const Printable& area)
{
    // Liang-Barsky: the part of the segment inside the printable rectangle is t0..t1.
    const PagePoint a = toPoint(s.a), b = toPoint(s.b);
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    const auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        return t0 <= t1;
    };
    const bool inside = clip(-dx, a.x - area.left) && clip(dx, area.right - a.x) && clip(-dy, a.y - area.bottom)
                        && clip(dy, area.top - a.y);
    return std::hypot(dx, dy) * (inside ? 1 - (t1 - t0) : 1);
}

QMap<QString, double> millimetresOutside(const Page& page, const Printable& area)
{
    QMap<QString, double> lost;
    for (const docreader::Segment& s : page.content.segments()) {
        const double length = lengthOutside(s, area);
        if (length > 0)
            lost[partOf(page, s)] += length * kMmPerPoint;
    }
    return lost;
}

// The parts that lose half a millimetre or more.
QStringList partsLost(const QMap<QString, double>& lost)
{
    QStringList parts;
    for (auto it = lost.begin(); it != lost.end(); ++it) {
        if (it.value() >= 0.5)
            parts << it.key();
    }
    return parts;
}

// The gaps between separate strokes that end on the bottom edge of the drawn area, where
// a line was cut off: for each such end, the nearest end of another stroke there. Each
// gap in millimetres, left to right, by the part that would fill it.
QList<QPair<QString, double>> bottomGaps(const Page& page)
{
    struct End {
        docreader::Vertex v;
        int stroke;
    };
    QList<End> ends;
    int stroke = 0;
    for (const auto& run : page.content.runs) {
        for (const docreader::Polyline& p : run) {
            for (const docreader::Vertex& v : {p.front(), p.back()}) {
                if (v.y == kPrintBottom)
                    ends.append({v, stroke});
            }
            ++stroke;
        }
    }
    QList<QPair<int, int>> pairs; // x of each gap's ends, left first
    for (const End& e : ends) {
        const End* nearest = nullptr;
        for (const End& f : ends) {
            if (f.stroke != e.stroke && (!nearest || std::abs(f.v.x - e.v.x) < std::abs(nearest->v.x - e.v.x)))
                nearest = &f;
        }
        if (nearest) {
            const QPair<int, int> gap{std::min(e.v.x, nearest->v.x), std::max(e.v.x, nearest->v.x)};
            if (!pairs.contains(gap))
                pairs.append(gap);
        }
    }
    std::sort(pairs.begin(), pairs.end());
    QList<QPair<QString, double>> gaps;
    for (const auto& [from, to] : pairs) {
        const docreader::Segment across{{from, kPrintBottom}, {to, kPrintBottom}};
        gaps.append({partOf(page, across), (to - from) / 100.0 * kMmPerPoint});
    }
    return gaps;
}

QString describe(const QMap<QString, double>& lost)
{
    QStringList items;
    for (auto it = lost.begin(); it != lost.end(); ++it)
        items << QStringLiteral("%1 %2 mm").arg(it.key()).arg(it.value(), 0, 'f', 2);
    return items.join(QStringLiteral(", "));
}

// Each figure is the drawn length rounded to the guide's precision.
bool roundsTo(double listed, double drawn, double precision)
{
    return std::abs(listed - drawn) <= precision / 2 + 1e-9;
}

QString compareLength(double listed, double drawnPoints)
{
    const double mm = drawnPoints * kMmPerPoint;
    if (roundsTo(listed, mm, 0.1))
        return {};
    return QStringLiteral("listed %1 mm, drawn %2 mm").arg(listed).arg(mm, 0, 'f', 3);
}

const char* const kGuides[] = {JESSAMAR_PRINTING_GUIDE, JESSAMAR_MANUAL_PAGE};

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// The anchors of a Markdown file's headings, as GitHub makes them: lower case, without
// punctuation, spaces as hyphens.
QStringList headingAnchors(const QString& markdown)
{
    static const QRegularExpression heading(QStringLiteral(R"(^#+ (.+)$)"), QRegularExpression::MultilineOption);
    static const QRegularExpression punctuation(QStringLiteral(R"([^\w\- ])"));
    QStringList anchors;
    for (auto it = heading.globalMatch(markdown); it.hasNext();)
        anchors << it.next().captured(1).toLower().remove(punctuation).replace(QLatin1Char(' '), QLatin1Char('-'));
    return anchors;
}

} // namespace

class TestPrintingGuide : public QObject {
    Q_OBJECT

    QMap<QString, QMap<QString, GuidePattern>> guides; // by path

private slots:
    void initTestCase()
    {
        for (const char* path : kGuides)
            guides.insert(QString::fromUtf8(path), guideTables(path));
    }

    void guideListsEveryReachableDocument_data()
    {
        QTest::addColumn<QString>("guide");
        for (const char* path : kGuides)
            QTest::newRow(path) << QString::fromUtf8(path);
    }

    // Lengths for each document that a list opens, and no other; the guide also says what
    // the margins take from each.
    void guideListsEveryReachableDocument()
    {
        QFETCH(QString, guide);
        const bool isGuide = guide == QLatin1String(JESSAMAR_PRINTING_GUIDE);
        QStringList expected;
        for (const DocumentEntry& entry : documentSet()) {
            if (reachable(entry))
                expected << patternName(entry);
        }
        QCOMPARE(expected.size(), qsizetype(2 * listedSizes.size())); // each listed size, for both birds
        QStringList listed;
        const auto& patterns = guides.value(guide);
        for (auto it = patterns.begin(); it != patterns.end(); ++it) {
            QVERIFY2(it->hasLengths, qPrintable(it.key() + QStringLiteral(": no lengths")));
            QVERIFY2(it->hasLosses || !isGuide, qPrintable(it.key() + QStringLiteral(": no margins")));
            listed << it.key();
        }
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
    }

    void guideMatchesTheDrawing_data()
    {
        QTest::addColumn<QString>("guide");
        QTest::addColumn<int>("entry");
        for (const char* path : kGuides) {
            for (int i = 0; i < int(documentSet().size()); ++i) {
                if (reachable(documentSet()[i]))
                    QTest::addRow("%s %s", path, documentSet()[i].fileName) << QString::fromUtf8(path) << i;
            }
        }
    }

    // The ruler check's lengths, as each document draws them: the centre line, and the
    // width across the arms between their outer corners, which stand level.
    void guideMatchesTheDrawing()
    {
        QFETCH(QString, guide);
        QFETCH(int, entry);
        const DocumentEntry& document = documentSet()[entry];
        const Page page = loadPage(document);
        const GuidePattern listed = guides.value(guide).value(patternName(document));
        if (!listed.file.isEmpty())
            QCOMPARE(listed.file, QLatin1String(document.fileName));

        const PlacedCurve& centre = curveOf(page, Outline::CentreLine);
        const double drawn = longestDrawnAlong(page, centre);
        QVERIFY2(std::abs(drawn - centre.length()) <= kGridPoints + 1e-6,
                 qPrintable(QStringLiteral("drawn %1 pt, designed %2 pt").arg(drawn).arg(centre.length())));
        const QString mismatch = compareLength(listed.centre, drawn);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("centre line: ") + mismatch));

        const QList<PagePoint> corners = drawnArmCorners(page);
        QCOMPARE(corners[0].y, corners[1].y);
        const QString arms = compareLength(listed.arms, std::abs(corners[1].x - corners[0].x));
        QVERIFY2(arms.isEmpty(), qPrintable(QStringLiteral("across the arms: ") + arms));
    }

    void rulerCheckTellsAFittedPage_data() { guideMatchesTheDrawing_data(); }

    // Read to the half millimetre, a true print passes (its reading is off by up to half a
    // step, the figure by up to half a tenth), and a page that a print dialog fitted to the
    // sheet, by the least it shrinks one, misses the width across the arms by two steps or
    // more beyond what the guide allows.
    void rulerCheckTellsAFittedPage()
    {
        QFETCH(QString, guide);
        QFETCH(int, entry);
        const GuidePattern listed = guides.value(guide).value(patternName(documentSet()[entry]));
        QVERIFY2(listed.within >= kReadingStep / 2 + 0.05,
                 qPrintable(QStringLiteral("within %1 mm").arg(listed.within)));
        const double miss = kLeastFitting * listed.arms - listed.within;
        QVERIFY2(miss >= 2 * kReadingStep - 1e-9,
                 qPrintable(QStringLiteral(
                                "fitted to A4, %1 mm across the arms prints %2 mm short: %3 mm beyond the %4 allowed")
                                .arg(listed.arms)
                                .arg(kLeastFitting * listed.arms, 0, 'f', 2)
                                .arg(miss, 0, 'f', 2)
                                .arg(listed.within)));
    }

    void commandsNameTheirPattern_data()
    {
        QTest::addColumn<QString>("document");
        for (const char* path : {JESSAMAR_PRINTING_GUIDE, JESSAMAR_README})
            QTest::newRow(path) << QString::fromUtf8(path);
    }

    // Each lp command, copied as it stands, prints a pattern from where the program leaves
    // it: a bare file name fails in any folder but the cache.
    void commandsNameTheirPattern()
    {
        QFETCH(QString, document);
        static const QRegularExpression command(QStringLiteral(R"(^ {4,}(lp .*)$)"),
                                                QRegularExpression::MultilineOption);
        static const QRegularExpression form(
            QStringLiteral(R"(^lp -d PRINTER( -o [a-z-]+(=[A-Za-z0-9-]+)?)+ ~/\.cache/jessamar/([^ /]+\.pdf)$)"));
        QStringList reachableFiles;
        for (const DocumentEntry& entry : documentSet()) {
            if (reachable(entry))
                reachableFiles << QLatin1String(entry.fileName);
        }
        int commands = 0;
        for (auto it = command.globalMatch(readText(document)); it.hasNext(); ++commands) {
            const QString line = it.next().captured(1);
            const auto match = form.match(line);
            QVERIFY2(match.hasMatch() && reachableFiles.contains(match.captured(3)), qPrintable(line));
        }
        QVERIFY(commands > 0);
    }

    void linksReachTheirHeadings_data() { commandsNameTheirPattern_data(); }

    // The README sends a reader into the guide, and the guide's recipes into its details:
    // every link to a heading of the guide or of the same file finds it.
    void linksReachTheirHeadings()
    {
        QFETCH(QString, document);
        const QString text = readText(document);
        const QStringList own = headingAnchors(text);
        const QStringList guide = headingAnchors(readText(QStringLiteral(JESSAMAR_PRINTING_GUIDE)));
        static const QRegularExpression link(QStringLiteral(R"(\]\(((?:docs/)?printing\.md)?(#[^)]*)?\))"));
        int links = 0;
        for (auto it = link.globalMatch(text); it.hasNext(); ++links) {
            const auto match = it.next();
            const QString anchor = match.captured(2).mid(1);
            const QStringList& headings = match.captured(1).isEmpty() ? own : guide;
            QVERIFY2(anchor.isEmpty() || headings.contains(anchor), qPrintable(match.captured(0)));
        }
        QVERIFY(links > 0);
    }

    void edgeTableMatchesTheDrawing_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<double>("marginInches");
        for (int i = 0; i < int(documentSet().size()); ++i) {
            if (!reachable(documentSet()[i]))
                continue;
            QTest::addRow("%s 1/8 inch", documentSet()[i].fileName) << i << 0.125;
            QTest::addRow("%s 1/4 inch", documentSet()[i].fileName) << i << 0.25;
        }
    }

    // Every part that a margin takes half a millimetre or more of, and how much, to the
    // nearest millimetre.
    void edgeTableMatchesTheDrawing()
    {
        QFETCH(int, entry);
        QFETCH(double, marginInches);
        const DocumentEntry& document = documentSet()[entry];
        const QMap<QString, double> lost = millimetresOutside(loadPage(document), onLetter(marginInches));

        const GuidePattern listed =
            guides.value(QString::fromUtf8(JESSAMAR_PRINTING_GUIDE)).value(patternName(document));
        const Losses& losses = marginInches < 0.2 ? listed.eighthInch : listed.quarterInch;
        QVERIFY2(losses.keys() == partsLost(lost), qPrintable(QStringLiteral("drawn: ") + describe(lost)));
        for (auto it = losses.begin(); it != losses.end(); ++it)
            QVERIFY2(roundsTo(it.value(), lost.value(it.key()), 1),
                     qPrintable(QStringLiteral("drawn: ") + describe(lost)));
    }

    void a4TableMatchesTheDrawing_data()
    {
        QTest::addColumn<int>("entry");
        for (int i = 0; i < int(documentSet().size()); ++i) {
            if (reachable(documentSet()[i]))
                QTest::newRow(documentSet()[i].fileName) << i;
        }
    }

    // On A4 against the top left corner the bottom edge stands clear, the left edge takes
    // what it takes on Letter, and the right edge, 6 mm nearer, takes the right tip of the
    // widest patterns: the guide lists those, with what each margin takes besides the
    // left tip, and no other pattern loses anything else.
    void a4TableMatchesTheDrawing()
    {
        QFETCH(int, entry);
        const DocumentEntry& document = documentSet()[entry];
        const Page page = loadPage(document);
        const GuidePattern listed =
            guides.value(QString::fromUtf8(JESSAMAR_PRINTING_GUIDE)).value(patternName(document));
        QMap<QString, double> beyond[3];
        bool losesMore = false;
        for (int i = 0; i < 3; ++i) {
            beyond[i] = millimetresOutside(page, onA4(kMargins[i]));
            beyond[i].remove(QStringLiteral("left tip"));
            losesMore = losesMore || !partsLost(beyond[i]).isEmpty();
        }
        QVERIFY2(listed.hasA4 == losesMore,
                 qPrintable(QStringLiteral("drawn, at 1/4 inch, besides the left tip: ") + describe(beyond[2])));
        for (int i = 0; listed.hasA4 && i < 3; ++i) {
            const QString drawn =
                QStringLiteral("drawn at %1 inch, besides the left tip: %2").arg(kMargins[i]).arg(describe(beyond[i]));
            QVERIFY2(listed.onA4[i].keys() == partsLost(beyond[i]), qPrintable(drawn));
            for (auto it = listed.onA4[i].begin(); it != listed.onA4[i].end(); ++it)
                QVERIFY2(roundsTo(it.value(), beyond[i].value(it.key()), 1), qPrintable(drawn));
        }
    }

    void legalPrintHoldsTheBottom_data() { edgeTableMatchesTheDrawing_data(); }

    // A Letter user traces the bottom of the hood from a print on Legal paper against the
    // top left corner: there a margin takes from the side pieces' tips what it takes on
    // Letter, and nothing else.
    void legalPrintHoldsTheBottom()
    {
        QFETCH(int, entry);
        QFETCH(double, marginInches);
        const Page page = loadPage(documentSet()[entry]);
        QMap<QString, double> onLetterTips = millimetresOutside(page, onLetter(marginInches));
        onLetterTips.remove(QStringLiteral("bottom edge"));
        onLetterTips.remove(QStringLiteral("opening"));
        const QMap<QString, double> lost = millimetresOutside(page, onLegal(marginInches));
        QVERIFY2(partsLost(lost) == partsLost(onLetterTips), qPrintable(QStringLiteral("drawn: ") + describe(lost)));
        for (const QString& part : partsLost(lost))
            QVERIFY2(std::abs(lost.value(part) - onLetterTips.value(part)) < 0.01, qPrintable(describe(lost)));
    }

    void topRightOnA4HoldsTheRightSide_data() { edgeTableMatchesTheDrawing_data(); }

    // The second print of a 2.25-inch pattern on A4, against the top right corner: the
    // right side piece loses what it loses on Letter, and the rest of the hood nothing.
    void topRightOnA4HoldsTheRightSide()
    {
        QFETCH(int, entry);
        QFETCH(double, marginInches);
        const Page page = loadPage(documentSet()[entry]);
        const QMap<QString, double> lost = millimetresOutside(page, topRightOnA4(marginInches));
        const QString drawn = QStringLiteral("drawn: ") + describe(lost);
        QVERIFY2((partsLost(lost) == QStringList{QStringLiteral("left tip"), QStringLiteral("right tip")}
                  || partsLost(lost) == QStringList{QStringLiteral("left tip")}),
                 qPrintable(drawn));
        const double onLetterRight =
            millimetresOutside(page, onLetter(marginInches)).value(QStringLiteral("right tip"));
        QVERIFY2(std::abs(lost.value(QStringLiteral("right tip")) - onLetterRight) < 0.01, qPrintable(drawn));
    }

    void centredOnA4LosesTheTips_data() { a4TableMatchesTheDrawing_data(); }

    // Centred on A4 the page hangs over both sides: the guide warns that every pattern loses
    // its left tip even where the printer prints to the edge, and the 2.25-inch Red-Tailed
    // Hawk its right tip too; nothing else is lost.
    void centredOnA4LosesTheTips()
    {
        QFETCH(int, entry);
        const DocumentEntry& document = documentSet()[entry];
        const QMap<QString, double> lost = millimetresOutside(loadPage(document), centredOnA4());
        QStringList expected{QStringLiteral("left tip")};
        if (document.species == Species::RedTailedHawk && document.sizeHundredths == 225)
            expected << QStringLiteral("right tip");
        QVERIFY2(partsLost(lost) == expected, qPrintable(QStringLiteral("drawn: ") + describe(lost)));
    }

    // The guide's words before its A4 table name the sizes the table holds ("the 2.25-inch
    // patterns reach nearly across a Letter page"), so that a size added to the table cannot
    // leave them behind.
    void a4ProseNamesTheA4Table()
    {
        QStringList patterns, sizes;
        const auto& listed = guides.value(QString::fromUtf8(JESSAMAR_PRINTING_GUIDE));
        for (auto it = listed.begin(); it != listed.end(); ++it) {
            if (!it->hasA4)
                continue;
            patterns << it.key();
            const QString size = it.key().section(QLatin1Char(' '), -1).chopped(5); // "2.25" of "2.25-Inch"
            if (!sizes.contains(size))
                sizes << size;
        }
        QVERIFY(!sizes.isEmpty());
        std::sort(sizes.begin(), sizes.end(),
                  [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
        // "2.25", "2.25- and 2.5", "2-, 2.25- and 2.5"
        QString named = sizes.last();
        if (sizes.size() > 1)
            named = sizes.mid(0, sizes.size() - 1).join(QStringLiteral("-, ")) + QStringLiteral("- and ") + named;
        const QString guide = readText(QString::fromUtf8(JESSAMAR_PRINTING_GUIDE)).simplified();
        const QString where =
            QStringLiteral(" in docs/printing.md, recipe 3, for the A4 table's ") + patterns.join(QStringLiteral(", "));
        const QString reach = QStringLiteral("the %1-inch patterns reach nearly across a Letter page").arg(named);
        QVERIFY2(guide.contains(reach), qPrintable(QStringLiteral("no \"%1\"").arg(reach) + where));
    }

    void bottomGapsMatchTheDrawing_data() { guideMatchesTheDrawing_data(); }

    // Where a bottom edge dips below the drawn area, the file leaves a gap in it: the guide
    // names the patterns that have them and how long each is, and a straight line across
    // each gap stands within 0.1 mm of the curve it stands for.
    void bottomGapsMatchTheDrawing()
    {
        QFETCH(QString, guide);
        QFETCH(int, entry);
        const DocumentEntry& document = documentSet()[entry];
        const Page page = loadPage(document);
        const GuidePattern listed = guides.value(guide).value(patternName(document));
        const auto gaps = bottomGaps(page);
        QStringList drawn;
        for (const auto& [part, mm] : gaps)
            drawn << QStringLiteral("%1 %2 mm").arg(part).arg(mm, 0, 'f', 3);
        const QString found = QStringLiteral("drawn: ") + drawn.join(QStringLiteral(", "));
        QVERIFY2(listed.hasGap == !gaps.isEmpty(), qPrintable(found));
        if (gaps.isEmpty())
            return;
        QCOMPARE(gaps.size(), 2);
        QVERIFY2(listed.gaps.size() <= 2, qPrintable(found));
        for (int i = 0; i < 2; ++i) {
            const double figure = listed.gaps.value(i, listed.gaps.front());
            QVERIFY2(gaps[i].first == QLatin1String("bottom edge") && roundsTo(figure, gaps[i].second, 0.1),
                     qPrintable(found));
        }
        double farthest = 0;
        for (const PlacedCurve& curve : page.curves) {
            if (QLatin1String(curve.element().name) != QLatin1String("main outline: bottom edge"))
                continue;
            for (int i = 0; i <= 4000; ++i) {
                const PagePoint p = curve.at(i / 4000.0);
                if (p.y < kPrintBottom / 100.0)
                    farthest = std::max(farthest, (kPrintBottom / 100.0 - p.y) * kMmPerPoint);
            }
        }
        QVERIFY2(farthest <= 0.1, qPrintable(QStringLiteral("the curve dips %1 mm below the gap").arg(farthest)));
    }
};

QTEST_GUILESS_MAIN(TestPrintingGuide)
#include "tst_printing_guide.moc"
