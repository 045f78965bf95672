// What a screen reader hears as the keyboard moves through each window: every control that
// takes the focus, the off-screen pattern objects included, says what it is for; a picked
// list offers its entry; About is read whole. (What the program tells a screen reader as
// things change needs a real accessibility bus: the desktop's screen reader test.)
#include "forms/Accessibility.h"
#include "patterns/PatternObject.h"
#include "support/ListedSizes.h"
#include "support/MainWindow.h"
#include "support/Widgets.h"
#include "windows/Author.h"
#include "windows/Varlane.h"
#include "windows/frmAbout.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

QString accessibleText(QWidget* widget, QAccessible::Text which)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(which) : QString();
}

// Tabs from the focused widget until the focus comes back to it; returns every widget the
// focus stopped at, in order, starting with the first.
QWidgetList tabRound(QWidget* window)
{
    if (!QApplication::focusWidget())
        return {};
    QWidgetList stops{QApplication::focusWidget()};
    for (int i = 0; i < 64; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == stops.first() || !window->isAncestorOf(focus))
            break;
        stops << focus;
    }
    return stops;
}

} // namespace

class TestAccessibleNames : public QObject, support::MainWindowFixture {
    Q_OBJECT

    QWidget* child(const QString& name) const { return support::child(window, name); }

private slots:
    void initTestCase() { setUpProgram(); }
    void init() { QVERIFY(showMainWindow()); }

    void cleanup() { delete window; }

    void focusStopsSayWhatTheyAreFor_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("role");

        // The list that has the focus when the window opens is the first the focus enters: it
        // says what the frame around the lists holds too. The other, entered later, does not.
        QTest::newRow("Goshawk list")
            << "Combo1"
            << "Goshawk hood size"
            << "The hood sizes whose patterns open, for each species. Choose a Goshawk hood size"
            << int(QAccessible::ComboBox);
        QTest::newRow("Red-Tailed Hawk list") << "Combo2"
                                              << "Red-Tailed Hawk hood size"
                                              << "Choose a Red-Tailed Hawk hood size" << int(QAccessible::ComboBox);
        QTest::newRow("hint button") << "Command2"
                                     << "Don't see the size you want?"
                                     << "Shows a hint for a size the lists do not offer" << int(QAccessible::Button);
        QTest::newRow("Close") << "Command1"
                               << "Close"
                               << "" << int(QAccessible::Button);
        // A pattern object is never seen: it says so, and which pick opens its pattern, if any.
        for (const auto& object : jessamar::patterns::patternObjects) {
            const QString bird =
                object.species == jessamar::documents::Species::Goshawk ? "Goshawk" : "Red-Tailed Hawk";
            const QString name =
                QStringLiteral("%1 %2-inch pattern object").arg(bird).arg(object.sizeHundredths / 100.0);
            const QString description =
                support::isListed(object.sizeHundredths)
                    ? QStringLiteral("Not shown. Its pattern opens when %1 is picked in the %2 hood size list.")
                          .arg(support::sizeLabel(object.sizeHundredths), bird)
                    : QStringLiteral("Not shown. No list offers this size.");
            QTest::addRow("%s", qPrintable(name)) << object.name << name << description << int(QAccessible::Client);
        }
    }

    void focusStopsSayWhatTheyAreFor()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(int, role);

        QWidget* widget = child(control);
        widget->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), widget);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->text(QAccessible::Description), description);
        QCOMPARE(int(accessible->role()), role);
        QVERIFY(accessible->state().focused);
    }

    // Every stop of the tab order, whatever a later change adds to it, has a name; and the
    // walk passes through the two lists, the two buttons and every pattern object.
    void noFocusStopIsSilent()
    {
        child("Combo1")->setFocus();
        const QWidgetList stops = tabRound(window);
        QCOMPARE(stops.size(), qsizetype(4 + jessamar::patterns::patternObjects.size()));
        for (QWidget* stop : stops)
            QVERIFY2(!accessibleText(stop, QAccessible::Name).isEmpty(), qPrintable(stop->objectName()));
    }

    // A list keeps the name that says its purpose once a size is picked (on Linux Qt would
    // put the size in its place); the size is its value.
    void aPickedListStillSaysItsBird_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("bird");
        QTest::newRow("Goshawk") << "Combo1"
                                 << "Goshawk";
        QTest::newRow("Red-Tailed Hawk") << "Combo2"
                                         << "Red-Tailed Hawk";
    }

    void aPickedListStillSaysItsBird()
    {
        QFETCH(QString, list);
        QFETCH(QString, bird);
        auto* combo = qobject_cast<QComboBox*>(child(list));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), support::listedLabels()[0]);
        QCOMPARE(accessibleText(combo, QAccessible::Name), bird + QStringLiteral(" hood size"));
        QCOMPARE(accessibleText(combo, QAccessible::Value), support::listedLabels()[0]);
    }

    // Orca reads a list's entry from its text (the desktop test hears each pick change it):
    // after every pick the text is the entry, all of it selected, as the closed list shows it.
    void aPickedListOffersItsEntryAsText()
    {
        auto* list = qobject_cast<QComboBox*>(child("Combo1"));
        list->setFocus();
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(list)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 0);
        QCOMPARE(text->selectionCount(), 0);
        const QStringList labels = support::listedLabels();
        for (auto [key, entry] : {std::pair{Qt::Key_Down, labels[0]}, std::pair{Qt::Key_Down, labels[1]},
                                  std::pair{Qt::Key_Up, labels[0]}}) {
            QTest::keyClick(list, key);
            QCOMPARE(list->currentText(), entry);
            QCOMPARE(text->text(0, text->characterCount()), entry);
            int start = -1, end = -1;
            QCOMPARE(text->selectionCount(), 1);
            text->selection(0, &start, &end);
            QCOMPARE(std::pair(start, end), std::pair(0, int(entry.size())));
        }
    }

    // The hint button is heard by the caption it shows, which changes with the fold, and says
    // what it does: "OK" alone would not.
    void hintButtonIsHeardByItsCurrentCaption()
    {
        auto* button = qobject_cast<QPushButton*>(child("Command2"));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(accessibleText(button, QAccessible::Name), QStringLiteral("OK"));
        QCOMPARE(accessibleText(button, QAccessible::Description), QStringLiteral("Hides the hint again"));
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(accessibleText(button, QAccessible::Name), QStringLiteral("Don't see the size you want?"));
        QCOMPARE(accessibleText(button, QAccessible::Description),
                 QStringLiteral("Shows a hint for a size the lists do not offer"));
    }

    // The unfolded hint as drawn: its darkest ink against its ground reaches WCAG AA's 4.5:1,
    // and it still reads as disabled: greyer than the enabled button's caption beside it.
    void hintIsReadableAndStillDisabled()
    {
        auto* button = qobject_cast<QPushButton*>(child("Command2"));
        button->click();
        QWidget* hint = child("Text1");
        QVERIFY(!hint->isEnabled());
        const auto inkAndGround = [](QWidget* widget) {
            const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QMap<QRgb, int> counts;
            QRgb darkest = qRgb(255, 255, 255);
            for (int y = 2; y < shot.height() - 2; ++y) {
                for (int x = 2; x < shot.width() - 2; ++x) {
                    const QRgb p = shot.pixel(x, y);
                    ++counts[p];
                    if (qGray(p) < qGray(darkest))
                        darkest = p;
                }
            }
            QRgb ground = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.value() > counts.value(ground))
                    ground = it.key();
            }
            return std::pair{QColor(darkest), QColor(ground)};
        };
        const auto [ink, ground] = inkAndGround(hint);
        using jessamar::forms::contrast;
        const double hintContrast = contrast(ink, ground);
        qInfo("hint %s on %s: %.2f:1", qPrintable(ink.name()), qPrintable(ground.name()), hintContrast);
        QVERIFY2(hintContrast >= 4.5, qPrintable(QString::number(hintContrast)));
        const auto [buttonInk, buttonGround] = inkAndGround(button);
        QVERIFY2(
            contrast(buttonInk, buttonGround) > hintContrast + 3,
            qPrintable(QStringLiteral("the button's caption %1 on %2").arg(buttonInk.name(), buttonGround.name())));
    }

    // Opened, About is read whole from its description: Orca reads no loose label of fewer
    // than three words ("Version: 1.0") and no link, so each label is the window's and not
    // loose, and the link keeps its press.
    void aboutIsReadWholeOnOpening()
    {
        QPointer<QWidget> about = new jessamar::windows::frmAbout(QStringLiteral("https://example.org/hoods/"));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(about);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("About Goshawk & Red-Tailed Hawk Jessamar..."));
        QCOMPARE(
            window->text(QAccessible::Description),
            QStringLiteral("Version: 1.0. %1. Link https://example.org/hoods/").arg(jessamar::windows::authorNotice));
        for (const char* name : {"lblVersion", "lblCopyright"}) {
            QAccessibleInterface* label = QAccessible::queryAccessibleInterface(support::child(about, name));
            const auto labelled = label->relations(QAccessible::Labelled);
            QVERIFY2(labelled.size() == 1 && labelled[0].first->object() == about, name);
        }
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(support::child(about, "lblURL"));
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QCOMPARE(support::child(about, "lblURL")->focusPolicy(), Qt::NoFocus);
        delete about;
    }

    void aboutWindowFocusStopsHaveNames()
    {
        QPointer<QWidget> about = new jessamar::windows::frmAbout;
        about->show();
        QVERIFY(QTest::qWaitForWindowActive(about));
        const QWidgetList stops = tabRound(about);
        QVERIFY2(!stops.isEmpty(), "nothing in the About window has the focus");
        for (QWidget* stop : stops)
            QVERIFY2(!accessibleText(stop, QAccessible::Name).isEmpty(), qPrintable(stop->objectName()));
        QCOMPARE(accessibleText(stops.first(), QAccessible::Name), QStringLiteral("OK"));
        delete about;
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessible_names.moc"
