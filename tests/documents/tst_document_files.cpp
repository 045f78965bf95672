// The document files as a PDF reader meets them: layout, cross-references, trailer and
// page content parsed back from the bytes, each against its row of the document set; the
// pinned digests of the drawings; the embedded copies; and how the writer and the build
// tool fail.

#include "support/DocumentReader.h"
#include "support/Run.h"

#include "patterns/documents/DocumentSet.h"
#include "patterns/documents/PdfWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace jessamar::documents;
using namespace docreader;
using support::Run;
using support::run;

namespace {

std::string documentPath(const char* file)
{
    return std::string(JESSAMAR_DOCUMENT_DIR) + "/" + file;
}

// Takes the first n bytes, then refuses.
class FailingSink : public Sink {
public:
    explicit FailingSink(std::size_t n)
        : m_room(n)
    {
    }
    bool write(std::string_view bytes) override
    {
        // A block that does not fit is refused whole: with room for 10, a first write of 16 bytes
        // leaves written at 0.
        if (bytes.size() > m_room)
            return false;
        m_room -= bytes.size();
        written += bytes.size();
        return true;
    }
    std::size_t written = 0;

private:
    std::size_t m_room;
};

// Gives the text between an object's "N 0 obj" line and its "endobj". If the object does not start
// at the offset, the result is a message instead, which matches no expected body and so shows up
// in the failed comparison.
std::string objectBody(const std::string& pdf, long offset, int number)
{
    const std::string head = std::to_string(number) + " 0 obj\r";
    if (pdf.compare(offset, head.size(), head) != 0)
        return "<no object " + std::to_string(number) + " at " + std::to_string(offset) + ">";
    const std::size_t end = pdf.find("endobj\r", offset);
    return pdf.substr(offset + head.size(), end - offset - head.size());
}

} // namespace

// The structure, pinning and embedding tests read the documents the build has made. The writer
// tests call the library directly, and the tool tests start the build tool as a process of its own
// in a temporary directory.
class TestDocumentFiles : public QObject {
    Q_OBJECT

private slots:
    void structure_data();
    void structure();
    void drawingsArePinned();
    void embeddedCopies();
    void writerFailsOnShortWrite_data();
    void writerFailsOnShortWrite();
    void writerFailsOnZlibError();
    void toolFailsAndLeavesNothing_data();
    void toolFailsAndLeavesNothing();
    void toolIsDeterministic();
    void toolRefusesBadArguments_data();
    void toolRefusesBadArguments();
};

void TestDocumentFiles::structure_data()
{
    QTest::addColumn<int>("row");
    // A row carries just an index into the document set, and the file name labels it in the test's
    // output.
    for (int i = 0; i < int(documentSet().size()); ++i)
        QTest::newRow(documentSet()[i].fileName) << i;
}

void TestDocumentFiles::structure()
{
    QFETCH(int, row);
    const DocumentEntry& r = documentSet()[row];
    const std::string pdf = readFile(documentPath(r.fileName));
    // A file that cannot be read comes back empty and stops here, before the last 150 bytes are
    // taken from it.
    QVERIFY2(pdf.size() > 1000, r.fileName);

    // The first line is 9 bytes with its CR, and the second is % with four high bytes and CR LF,
    // which makes 16. Object 1 starts right there.
    QCOMPARE(pdf.substr(0, 16), std::string("%PDF-1.2\r%\xE2\xE3\xCF\xD3\r\n"));

    // Trailer, from the end: the file's last byte is the CR after %%EOF.
    static const QRegularExpression trailerRe(
        "trailer\r<<\r/Size 12\r/Info 2 0 R \r/Root 4 0 R "
        "\r/ID\\[<([0-9a-f]{32})><([0-9a-f]{32})>\\]\r>>\rstartxref\r([0-9]+)\r%%EOF\r$");
    // Latin-1 turns each byte into one character, so binary bytes survive and positions in a match
    // are byte counts.
    const QString tail = QString::fromLatin1(pdf.data() + pdf.size() - 150, 150);
    const auto t = trailerRe.match(tail);
    QVERIFY2(t.hasMatch(), qPrintable(tail));
    QCOMPARE(t.captured(1), QString(r.identifier));
    QCOMPARE(t.captured(2), QString(r.identifier));
    const long xref = t.captured(3).toLong();
    // The heading is 11 bytes long, and the entries start straight behind it.
    QCOMPARE(pdf.substr(xref, 11), std::string("xref\r0 12 \r"));
    // With 12 entries of 20 bytes, the trailer must start 251 bytes after the table does, so
    // nothing fits between.
    QCOMPARE(long(pdf.find("trailer\r")), xref + 11 + 12 * 20);

    // Cross-reference entries: in-use objects at their offsets, the free list 0→3→10→11→0.
    long offsets[12] = {};
    for (int i = 0; i < 12; ++i) {
        // The fixed width puts the entry of object 5 at xref + 11 + 100.
        const std::string entry = pdf.substr(xref + 11 + 20 * i, 20);
        static const QRegularExpression entryRe("^([0-9]{10}) ([0-9]{5}) ([nf])\r\n$");
        const auto m = entryRe.match(QString::fromLatin1(entry.data(), 20));
        QVERIFY2(m.hasMatch(), qPrintable(QString::fromLatin1(entry.data(), 20)));
        const bool isFree = i == 0 || i == 3 || i == 10 || i == 11;
        QCOMPARE(m.captured(3), QString(isFree ? "f" : "n"));
        // A free object has no place in the file; its offset stays 0 and is not used below.
        if (isFree)
            continue;
        QCOMPARE(m.captured(2), QString("00000"));
        offsets[i] = m.captured(1).toLong();
    }
    // In a free entry the first number is the next free object, not an offset, and 0 closes the
    // chain.
    QCOMPARE(pdf.substr(xref + 11, 20), std::string("0000000003 65535 f\r\n"));
    QCOMPARE(pdf.substr(xref + 11 + 3 * 20, 20), std::string("0000000010 00001 f\r\n"));
    QCOMPARE(pdf.substr(xref + 11 + 10 * 20, 20), std::string("0000000011 00001 f\r\n"));
    QCOMPARE(pdf.substr(xref + 11 + 11 * 20, 20), std::string("0000000000 00001 f\r\n"));
    // Everything before the compressed data has the same length in each document, so these offsets
    // are the same in all of them. Object 9 comes after that data and moves with its size, so it
    // is checked against the stream's length further down.
    const long fixed[][2] = {{1, 16}, {2, 80}, {4, 218}, {5, 271}, {6, 421}, {7, 522}, {8, 701}};
    for (const auto& f : fixed)
        QCOMPARE(offsets[f[0]], f[1]);

    // The objects follow one another in the order 1 2 4 5 6 7 8 9, each ended by "endobj" CR.
    const int order[] = {1, 2, 4, 5, 6, 7, 8, 9};
    // The 7 bytes before the next object, or before the table after object 9, must be this
    // object's "endobj". The search then shows that it is the first one in the object, which is
    // also where objectBody cuts.
    for (int i = 0; i < 8; ++i) {
        const long next = i < 7 ? offsets[order[i + 1]] : xref;
        QVERIFY2(pdf.compare(next - 7, 7, "endobj\r") == 0, qPrintable(QString("object %1").arg(order[i])));
        QVERIFY(pdf.find("endobj\r", offsets[order[i]]) == std::size_t(next - 7));
    }
    QCOMPARE(objectBody(pdf, offsets[1], 1), std::string("<< \r/Type /Pages \r/Kids [ 5 0 R ] \r/Count 1 \r>> \r"));
    QCOMPARE(objectBody(pdf, offsets[2], 2), std::string("<< \r/CreationDate (") + r.creationDate
                                                 + ")\r/Producer (Acrobat Distiller 4.05 for Windows)\r/ModDate ("
                                                 + r.modDate + ")\r>> \r");
    QCOMPARE(objectBody(pdf, offsets[4], 4), std::string("<< \r/Type /Catalog \r/Pages 1 0 R \r>> \r"));
    QCOMPARE(objectBody(pdf, offsets[5], 5),
             std::string("<< \r/Type /Page \r/Parent 1 0 R \r/Resources 6 0 R \r/Contents 8 0 R \r"
                         "/MediaBox [ 0 0 612 792 ] \r/CropBox [ 0 0 612 792 ] \r/Rotate 0 \r>> \r"));
    QCOMPARE(
        objectBody(pdf, offsets[6], 6),
        std::string("<< \r/ProcSet [ /PDF ] \r/ExtGState << /GS1 9 0 R >> \r/ColorSpace << /Cs5 7 0 R >> \r>> \r"));
    QCOMPARE(objectBody(pdf, offsets[7], 7),
             std::string("[ \r/CalRGB << /WhitePoint [ 0.9505 1 1.089 ] /Gamma [ 2.22221 2.22221 2.22221 ] \r"
                         "/Matrix [ 0.4124 0.2126 0.0193 0.3576 0.71519 0.1192 0.1805 0.0722 0.9505 ] >> \r\r]\r"));
    QCOMPARE(objectBody(pdf, offsets[9], 9),
             std::string("<< \r/Type /ExtGState \r/SA false \r/SM 0.02 \r/TR /Identity \r>> \r"));

    // Object 8: /Length counts the compressed data and the one LF before "endstream".
    const std::string stream = objectBody(pdf, offsets[8], 8);
    static const QRegularExpression streamRe("^<< /Length ([0-9]+) /Filter /FlateDecode >> \rstream\r\n");
    // The dictionary and the "stream" line fit in the first 60 bytes; what follows is binary.
    const auto s = streamRe.match(QString::fromLatin1(stream.data(), 60));
    QVERIFY(s.hasMatch());
    // objectBody has dropped the 8 bytes of "8 0 obj" and its CR, so they are added back to get a
    // position in the file.
    const std::size_t dataBegin = offsets[8] + 8 + s.capturedLength(0);
    const std::size_t length = s.captured(1).toULong();
    // The last byte that /Length counts must be the LF.
    QCOMPARE(pdf.substr(dataBegin + length - 1, 11), std::string("\nendstream\r"));
    // 17 is "endstream" with its CR, 10 bytes, and "endobj" with its CR, 7; object 9 has to follow
    // at once.
    QCOMPARE(dataBegin + length + 17, std::size_t(offsets[9]));

    // Outside the compressed data only the header comment, "stream", the xref entries end
    // in LF, and the data itself is followed by one.
    std::string outside = pdf.substr(0, dataBegin) + pdf.substr(dataBegin + length - 1);
    // One each for the header, for "stream" and for the end of the data, and one for each xref
    // entry: 15.
    QCOMPARE(std::count(outside.begin(), outside.end(), '\n'), 1 + 1 + 1 + 12);
    QCOMPARE(outside.find("\r\n"), std::size_t(14));

    bool ok = false;
    // The LF at the end is left out, since inflate takes any byte behind the zlib data for a
    // failure.
    const std::string text = inflate(std::string_view(pdf).substr(dataBegin, length - 1), &ok);
    QVERIFY2(ok, "the content does not inflate");
    const Content content = parseContent(text);
    QVERIFY2(content.error.empty(), content.error.c_str());
    QVERIFY(content.runs.size() == 2 || content.runs.size() == 3);
    for (const auto& run : content.runs) {
        QVERIFY(!run.empty());
        // A subpath with one vertex would be an m that no l follows, which draws no line.
        for (const Polyline& p : run)
            QVERIFY(p.size() >= 2);
    }
}

// The digest of each document's inflated page content, pinned in content.sha256 (in the
// form sha256sum writes) so that a change to a drawing shows in review as a changed line
// there, whatever zlib makes of the content.
void TestDocumentFiles::drawingsArePinned()
{
    QFile pinned(PINNED_CONTENT);
    QVERIFY(pinned.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QByteArray> digests;
    for (const QByteArray& line : pinned.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(' ');
        QVERIFY2(fields.size() == 3 && fields[0].size() == 64 && fields[1].isEmpty(), line.constData());
        digests.insert(QString::fromLatin1(fields[2]), fields[0]);
    }
    QStringList made, differing;
    for (const DocumentEntry& entry : documentSet()) {
        made << entry.fileName;
        bool ok = false;
        const std::string content = inflate(streamData(readFile(documentPath(entry.fileName))), &ok);
        QVERIFY2(ok, entry.fileName);
        const QByteArray digest = QCryptographicHash::hash(QByteArrayView(content.data(), qsizetype(content.size())),
                                                           QCryptographicHash::Sha256)
                                      .toHex();
        if (digests.value(entry.fileName) != digest)
            differing << QString("%1  %2").arg(digest, entry.fileName);
    }
    // Every drawing that differs at once, each as its line of content.sha256 would read.
    QVERIFY2(differing.isEmpty(), qPrintable("drawn now, not as pinned:\n" + differing.join('\n')));
    made.sort();
    QCOMPARE(QStringList(digests.keys()), made);
}

void TestDocumentFiles::embeddedCopies()
{
    for (const DocumentEntry& r : documentSet()) {
        const std::string onDisk = readFile(documentPath(r.fileName));
        QVERIFY(!onDisk.empty());
        QVERIFY2(patternDocument(r.species, r.sizeHundredths) == onDisk, r.fileName);
    }
    int between = documentSet()[0].sizeHundredths + 1; // a size carried by neither bird
    while (documentIndex(Species::Goshawk, between) >= 0 || documentIndex(Species::RedTailedHawk, between) >= 0)
        ++between;
    QVERIFY(patternDocument(Species::Goshawk, between).empty());
    QVERIFY(patternDocument(Species::RedTailedHawk, 0).empty());
    QVERIFY(patternDocument(Species::Goshawk, 300).empty());
}

void TestDocumentFiles::writerFailsOnShortWrite_data()
{
    QTest::addColumn<int>("room");
    QTest::newRow("nothing taken") << 0;
    QTest::newRow("within the header") << 10;
    // Object 8 starts at 701, so the objects before it fit and the stream's object does not.
    QTest::newRow("before the content") << 701;
    // Unlike the rows above, this one depends on how long the first document's compressed content
    // is, as the table stands behind it.
    QTest::newRow("within the xref") << 2400;
}

void TestDocumentFiles::writerFailsOnShortWrite()
{
    QFETCH(int, room);
    const DocumentEntry& entry = documentSet()[0];
    // The same steps that make a real document, done before the sink comes in, so that only the
    // writing can fail.
    const std::string compressed =
        deflateContent(pageContent(drawLineWork(baseDrawing(entry.species), entry.scaleHundredths)));
    FailingSink sink(room);
    try {
        writeDocument(sink, entry, compressed);
        // Reached only if the writer has ignored the refusal.
        QFAIL("no error from a sink that refused bytes");
    } catch (const DocumentError& e) {
        QVERIFY(QString(e.what()).contains("could not write"));
    }
    QVERIFY(sink.written <= std::size_t(room));
}

void TestDocumentFiles::writerFailsOnZlibError()
{
    // zlib's levels end at 9, so it refuses 42 itself.
    QVERIFY_THROWS_EXCEPTION(DocumentError, deflateContent("1 i \n", 42));
    bool ok = false;
    // With the default level the content comes back unchanged, which shows that the writer and the
    // reader here agree.
    QCOMPARE(inflate(deflateContent("/GS1 gs\nS\n"), &ok), std::string("/GS1 gs\nS\n"));
    QVERIFY(ok);
}

void TestDocumentFiles::toolFailsAndLeavesNothing_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("message");
    QTest::newRow("short write in the first file") << QStringList{"--fail-after", "100"} << "could not write";
    QTest::newRow("short write in a later file") << QStringList{"--fail-after", "2900"} << "could not write";
    QTest::newRow("zlib error") << QStringList{"--zlib-level", "42"} << "zlib";
    // This is a mark for the test below and never reaches the tool. The empty message matches any
    // error text, since the wording for this case is not fixed.
    QTest::newRow("output is not a directory") << QStringList{"--into-file"} << "";
}

void TestDocumentFiles::toolFailsAndLeavesNothing()
{
    QFETCH(QStringList, extra);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString out = dir.filePath("documents");
    if (extra == QStringList{"--into-file"}) {
        QFile blocker(out);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        out = dir.filePath("documents/sub");
        extra.clear();
    }
    const Run tool = run(MAKE_DOCUMENTS, QStringList{out, dir.filePath("Embedded.cpp")} + extra, 60000);
    QVERIFY2(tool.status > 0, qPrintable(tool.output()));
    QVERIFY2(tool.err.startsWith("make_documents: error: ") && tool.err.contains(message), qPrintable(tool.err));
    QVERIFY(!QFile::exists(dir.filePath("Embedded.cpp")));
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList());
}

void TestDocumentFiles::toolIsDeterministic()
{
    QTemporaryDir dir;
    const Run tool = run(MAKE_DOCUMENTS, {dir.path(), dir.filePath("Embedded.cpp")}, 60000);
    QCOMPARE(tool.status, 0);
    QCOMPARE(tool.err, QString());
    for (const DocumentEntry& r : documentSet())
        QVERIFY2(readFile(dir.filePath(r.fileName).toStdString()) == readFile(documentPath(r.fileName)), r.fileName);
}

void TestDocumentFiles::toolRefusesBadArguments_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::newRow("not a number") << QStringList{"--fail-after", "many"};
    QTest::newRow("trailing letters") << QStringList{"--zlib-level", "9x"};
    // Twenty nines do not fit in 64 bits. The 42 used above is a number that can be read, and
    // fails only later, in zlib.
    QTest::newRow("out of range") << QStringList{"--zlib-level", "99999999999999999999"};
}

void TestDocumentFiles::toolRefusesBadArguments()
{
    QFETCH(QStringList, extra);
    QTemporaryDir dir;
    const Run tool =
        run(MAKE_DOCUMENTS, QStringList{dir.filePath("documents"), dir.filePath("Embedded.cpp")} + extra, 60000);
    QCOMPARE(tool.status, 2);
    QVERIFY2(tool.err.startsWith("usage: make_documents"), qPrintable(tool.err));
    QVERIFY(!QFileInfo::exists(dir.filePath("documents")));
}

// No window or picture is needed, so the tests run without a display.
QTEST_GUILESS_MAIN(TestDocumentFiles)
#include "tst_document_files.moc"
