// Real PDF engines accept every document: qpdf finds nothing wrong, poppler sees one
// US Letter page, and poppler and MuPDF both render it, with lines on it, silently.

#include "patterns/documents/DocumentSet.h"
#include "support/Run.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace jessamar::documents;

namespace {

using support::Run;
using support::run;

// Dark pixels in the lower left quarter of the page, where the drawing stands.
int inkedPixels(const QString& png)
{
    const QImage image = QImage(png).convertToFormat(QImage::Format_Grayscale8);
    int count = 0;
    for (int y = image.height() / 2; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2 + image.width() / 4; ++x)
            count += qGray(image.pixel(x, y)) < 240;
    return count;
}

} // namespace

class TestDocumentEngines : public QObject {
    Q_OBJECT

private slots:
    void engines_data();
    void engines();
};

void TestDocumentEngines::engines_data()
{
    QTest::addColumn<QString>("path");
    for (const DocumentEntry& entry : documentSet())
        QTest::newRow(entry.fileName) << QString(JESSAMAR_DOCUMENT_DIR "/") + entry.fileName;
}

void TestDocumentEngines::engines()
{
    QFETCH(QString, path);
    QTemporaryDir dir;

    const Run check = run("qpdf", {"--check", path});
    QCOMPARE(check.status, 0);
    QVERIFY2(check.out.contains("No syntax or stream encoding errors found") && check.err.isEmpty(),
             qPrintable(check.out + check.err));

    const Run info = run("pdfinfo", {path});
    QCOMPARE(info.status, 0);
    QVERIFY2(info.err.isEmpty(), qPrintable(info.err));
    QVERIFY(info.out.contains(QRegularExpression("^Pages: +1$", QRegularExpression::MultilineOption)));
    QVERIFY(info.out.contains(QRegularExpression("^Page size: +612 x 792 pts", QRegularExpression::MultilineOption)));
    QVERIFY(info.out.contains(QRegularExpression("^PDF version: +1.2$", QRegularExpression::MultilineOption)));

    const Run poppler = run("pdftoppm", {"-r", "50", "-png", path, dir.filePath("poppler")});
    QCOMPARE(poppler.status, 0);
    QVERIFY2(poppler.err.isEmpty(), qPrintable(poppler.err));
    QVERIFY(inkedPixels(dir.filePath("poppler-1.png")) > 500);

    // Debian's MuPDF says this about every file; it is about how MuPDF was built.
    const Run mupdf = run("mutool", {"draw", "-q", "-r", "50", "-o", dir.filePath("mupdf.png"), path});
    QCOMPARE(mupdf.status, 0);
    QString mupdfErr = mupdf.err;
    mupdfErr.remove("warning: ICC support is not available\n");
    QVERIFY2(mupdfErr.isEmpty(), qPrintable(mupdfErr));
    QVERIFY(inkedPixels(dir.filePath("mupdf.png")) > 500);
}

QTEST_GUILESS_MAIN(TestDocumentEngines)
#include "tst_document_engines.moc"
