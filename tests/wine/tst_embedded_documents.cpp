// The Windows program carries the same documents, byte for byte, as a Linux build of
// the tree writes them: a build of its own (as the Linux package is built), not the
// generator whose output the Windows build embeds, so that documents that came out
// differently from one build to the next would show here.

#include "patterns/documents/DocumentSet.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace jessamar::documents;

class TestEmbeddedDocuments : public QObject {
    Q_OBJECT
private slots:
    void sameAsTheLinuxBuild_data()
    {
        QTest::addColumn<int>("entry");
        for (std::size_t i = 0; i < documentSet().size(); ++i)
            QTest::newRow(documentSet()[i].fileName) << int(i);
        // And no document that the Linux build writes is missing here.
        QCOMPARE(QDir(QStringLiteral(JESSAMAR_LINUX_DOCUMENT_DIR)).entryList({QStringLiteral("*.pdf")}).size(),
                 qsizetype(documentSet().size()));
    }
    void sameAsTheLinuxBuild()
    {
        QFETCH(int, entry);
        const DocumentEntry& document = documentSet()[entry];
        QFile file(QStringLiteral(JESSAMAR_LINUX_DOCUMENT_DIR "/") + QString::fromLatin1(document.fileName));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray linux = file.readAll();
        const std::string_view carried = patternDocument(document.species, document.sizeHundredths);
        QCOMPARE(qsizetype(carried.size()), linux.size());
        QVERIFY(carried == std::string_view(linux.constData(), linux.size()));
    }
};

QTEST_GUILESS_MAIN(TestEmbeddedDocuments)
#include "tst_embedded_documents.moc"
