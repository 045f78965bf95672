#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

using jessamar::platform::dialogFont;

namespace {

// The dialog font as Qt's own substitution reaches it: the name as the windows give it.
QFont throughSubstitution(const char* family)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The system's families that are named without a foundry ("Family [Foundry]").
QStringList plainFamilies()
{
    QStringList families = QFontDatabase::families();
    families.removeIf([](const QString& family) { return family.contains(QLatin1Char('[')); });
    return families;
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        jessamar::platform::installFontSubstitutes();
        QVERIFY2(plainFamilies().size() >= 2, "this test needs two font families installed");
    }

    void dialogFontNamesTheFaceDrawn_data()
    {
        const QStringList present = plainFamilies();
        const QString liberation = QStringLiteral("Liberation Sans");
        QTest::addColumn<QByteArray>("family");
        QTest::addColumn<QStringList>("substitutes");
        QTest::addColumn<QString>("named");
        // Linux draws both in Liberation Sans; a machine without it keeps the name, and
        // fontconfig's sans-serif face draws it.
        for (const char* family : {"MS Sans Serif", "Tahoma"})
            QTest::newRow(family) << QByteArray(family) << QStringList()
                                  << (present.contains(liberation) ? liberation : QString::fromLatin1(family));
        QTest::newRow("a face the system has") << present[0].toUtf8() << QStringList() << present[0];
        QTest::newRow("the first substitute present")
            << QByteArray("Jessamar Stand-In Test") << QStringList{"Jessamar Missing Test", present[1], present[0]}
            << present[1];
        QTest::newRow("no substitute present")
            << QByteArray("Jessamar Lone Test") << QStringList{"Jessamar Missing Test"} << "Jessamar Lone Test";
    }

    // Named directly, the face is the one Qt's substitution drew: same face, same size.
    void dialogFontNamesTheFaceDrawn()
    {
        QFETCH(QByteArray, family);
        QFETCH(QStringList, substitutes);
        QFETCH(QString, named);
        if (!substitutes.isEmpty())
            QFont::insertSubstitutions(QString::fromUtf8(family), substitutes);
        const QFont font = dialogFont(family.constData());
        QCOMPARE(font.family(), named);
        const QFontInfo drawn(font), before(throughSubstitution(family.constData()));
        QCOMPARE(drawn.family(), before.family());
        QCOMPARE(drawn.styleName(), before.styleName());
        QCOMPARE(drawn.pixelSize(), before.pixelSize());
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
