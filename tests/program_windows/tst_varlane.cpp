#include "forms/Lifetime.h"
#include "forms/Twips.h"
#include "support/CarriedDocuments.h"
#include "support/ListedSizes.h"
#include "support/MainWindow.h"
#include "support/Widgets.h"
#include "windows/Varlane.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using jessamar::forms::twipsToPixels;
using jessamar::windows::Varlane;

class TestVarlane : public QObject, support::MainWindowFixture {
    Q_OBJECT

private:
    template <class T = QWidget>
    T* child(const char* name) const
    {
        return support::child<T>(window, name);
    }

    // The file names the desktop was asked to open, in order.
    QStringList opened() const
    {
        QStringList names;
        for (const auto& call : desktop.documents)
            names.append(call.fileName());
        return names;
    }

    void pressDown(const char* list, int times)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(child<QComboBox>(list), Qt::Key_Down);
    }

    // The rectangle of a control in the client area's coordinates.
    QRect inClient(QWidget* control) const
    {
        const QWidget* client = window->centralWidget();
        return QRect(control->mapTo(client, QPoint(0, 0)), control->size());
    }

private slots:
    void initTestCase() { setUpProgram(); }

    void init()
    {
        desktop.reset();
        QVERIFY(showMainWindow());
    }

    void cleanup() { delete window; }

    void startsFoldedWithFilledListsAndNoChoice()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("Goshawk & Red-Tailed Hawk Jessamar"));
        for (const char* name : {"Combo1", "Combo2"}) {
            auto* list = child<QComboBox>(name);
            QStringList entries;
            for (int i = 0; i < list->count(); ++i)
                entries << list->itemText(i);
            QCOMPARE(entries, support::listedLabels());
            QCOMPARE(list->currentIndex(), -1);
            QCOMPARE(list->currentText(), QString());
        }
        QCOMPARE(QApplication::focusWidget(), child("Combo1"));
        QCOMPARE(child<QPushButton>("Command2")->text(), QStringLiteral("Don't see the size you want?"));
        QVERIFY(desktop.documents.empty());
    }

    void labelsIgnoreTheLocale()
    {
        delete window;
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        window = new Varlane;
        QLocale::setDefault(previous);
        for (const char* name : {"Combo1", "Combo2"}) {
            for (int i = 0; i < child<QComboBox>(name)->count(); ++i)
                QCOMPARE(child<QComboBox>(name)->itemText(i), support::listedLabels()[i]);
        }
    }

    void picksOpenTheirPattern_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("Goshawk") << "Combo1" << support::listedFiles("Gos_Hood_");
        QTest::newRow("Red-Tailed Hawk") << "Combo2" << support::listedFiles("Red-Tailed_Hood_");
    }

    // Down and Up through the closed list open every size passed over, again on a second
    // pass, and nothing past the ends; the other list keeps its own choice.
    void picksOpenTheirPattern()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, files);
        const QByteArray name = list.toLatin1();
        child(name)->setFocus();
        const int last = int(files.size()) - 1;
        pressDown(name, last + 2);
        for (int i = 0; i < last + 1; ++i)
            QTest::keyClick(child<QComboBox>(name), Qt::Key_Up);
        QStringList expected = files;
        for (int i = last - 1; i >= 0; --i)
            expected << files[i];
        QCOMPARE(opened(), expected);

        for (const auto& call : desktop.documents) {
            const QByteArray expected = support::carriedDocument(call.fileName());
            QVERIFY(!expected.isEmpty());
            QCOMPARE(call.bytes, expected);
        }
        const char* other = list == "Combo1" ? "Combo2" : "Combo1";
        QCOMPARE(child<QComboBox>(other)->currentIndex(), -1);
    }

    void unreachableObjectsAreCarriedButNeverOpened()
    {
        QStringList unlisted;
        for (const auto& row : jessamar::patterns::patternObjects) {
            if (support::isListed(row.sizeHundredths))
                continue;
            auto* object = child<jessamar::patterns::PatternObject>(row.name);
            QVERIFY(!object->document().empty());
            QVERIFY(object->sourceDocumentPath().startsWith("C:\\Program Files\\Adobe\\Acrobat 4.0\\PDF Output\\"));
            unlisted << QLatin1Char('_') + support::sizeLabel(row.sizeHundredths);
        }
        const int sizes = int(jessamar::patterns::listedSizes.size());
        pressDown("Combo1", sizes);
        pressDown("Combo2", sizes);
        for (const QString& name : opened()) {
            for (const QString& label : unlisted)
                QVERIFY2(!name.contains(label), qPrintable(name));
        }
        QCOMPARE(desktop.documents.size(), std::size_t(2 * sizes));
    }

    void aFailingOpenIsSilentAndTheNextPickWorks()
    {
        const auto windowsBefore = QApplication::topLevelWidgets().size();
        desktop.failing = true;
        pressDown("Combo1", 2);
        QCOMPARE(child<QComboBox>("Combo1")->currentText(), support::listedLabels()[1]);
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
        QCOMPARE(QApplication::activeWindow(), window.data());
        desktop.reset();
        pressDown("Combo1", 1);
        QCOMPARE(opened(), QStringList{support::listedFiles("Gos_Hood_")[2]});
    }

    // Silent unless switched on; then a pick tells what it activated and why nothing opened.
    void picksAreLoggedOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<QStringList>("expected");
        // The second size of the Goshawk list ("1.75-Inch", OLE3).
        const QString size = support::listedLabels()[1];
        const QString object =
            QString::fromLatin1(support::patternObjectOf(jessamar::documents::Species::Goshawk, 1).name);
        const QString picked = QStringLiteral("jessamar.pick: Combo1 picked %1 and activates %2").arg(size, object);
        const QString hands = QStringLiteral("jessamar.pick: %1 hands ").arg(object);
        QTest::newRow("by default") << QString() << true << QStringList{};
        QTest::newRow("switched on") << "jessamar.pick.debug=true" << false << QStringList{picked, hands};
        QTest::newRow("switched on, no viewer")
            << "jessamar.*.debug=true" << true
            << QStringList{picked, hands,
                           QStringLiteral("jessamar.pick: %1 did not open: the desktop has no viewer for the document")
                               .arg(object)};
    }

    void picksAreLoggedOnlyWhenAsked()
    {
        QFETCH(QString, rules);
        QFETCH(bool, failing);
        QFETCH(QStringList, expected);
        static QStringList logged;
        logged.clear();
        QLoggingCategory::setFilterRules(rules);
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
                if (QByteArray(context.category).startsWith("jessamar"))
                    logged << QString::fromLatin1(context.category) + ": " + text;
            });
        desktop.failing = failing;
        pressDown("Combo1", 2);
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());

        // The second pick's lines come last; the first, "1-Inch", says the same of OLE1.
        QVERIFY2(expected.isEmpty() ? logged.isEmpty() : logged.size() == 2 * expected.size(),
                 qPrintable(logged.join('\n')));
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(logged[logged.size() - expected.size() + i].startsWith(expected[i]),
                     qPrintable(logged.join('\n')));
    }

    void hintButtonFoldsAndUnfolds()
    {
        auto* button = child<QPushButton>("Command2");
        auto* hint = child<QPlainTextEdit>("Text1");
        pressDown("Combo2", 3);
        const QPoint topLeft = window->pos();
        const QSize folded = window->size();
        QCOMPARE(folded, QSize(twipsToPixels(4550 - 90), twipsToPixels(2700 - 390)));

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QStringLiteral("OK"));
        QCOMPARE(window->size(), QSize(folded.width(), twipsToPixels(4480 - 390)));
        QCOMPARE(window->pos(), topLeft);
        QVERIFY(window->centralWidget()->rect().contains(inClient(hint)));

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QStringLiteral("Don't see the size you want?"));
        QCOMPARE(window->size(), folded);
        QCOMPARE(window->pos(), topLeft);
        QCOMPARE(child<QComboBox>("Combo2")->currentText(), support::listedLabels()[2]);
        QCOMPARE(child<QComboBox>("Combo1")->currentIndex(), -1);
    }

    void hintTextIsWholeAndOutOfReach_data()
    {
        QTest::addColumn<QString>("reachedBy");
        QTest::newRow("the load handler, before anything shows it") << "load";
        QTest::newRow("the first paint") << "paint";
        QTest::newRow("unfolding before the first paint") << "unfolding";
        QTest::newRow("a screen reader before the first paint") << "screen reader";
    }

    // The load handler puts the whole hint into its box; its bold face comes after the first
    // paint, and whatever reaches the hint first finds it in that face, the screen reader
    // through the hint's own text.
    void hintTextIsWholeAndOutOfReach()
    {
        QFETCH(QString, reachedBy);
        if (reachedBy != "paint") {
            delete window;
            window = new Varlane;
        }
        auto* hint = child<QPlainTextEdit>("Text1");
        QString text;
        if (reachedBy == "load") {
            text = hint->toPlainText();
        } else if (reachedBy == "paint") {
            QTRY_VERIFY2(hint->font().bold(), "the hint's face after the first paint");
            text = hint->toPlainText();
        } else if (reachedBy == "unfolding") {
            child<QPushButton>("Command2")->click();
            text = hint->toPlainText();
        } else {
            QAccessible::setActive(true);
            QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(hint)->textInterface();
            text = read->text(0, read->characterCount());
            int start = 0, end = 0;
            const QString attributes = read->attributes(0, &start, &end);
            QAccessible::setActive(false);
            QVERIFY2(attributes.contains("font-weight:bold"), qPrintable(attributes));
        }
        QCOMPARE(text.size(), 220);
        QVERIFY(text.startsWith("If you want a particular size that is not on the drop-down lists above, "));
        QVERIFY(text.endsWith("use a photocopying machine to reduce/enlarge it to the desired size."));
        QVERIFY(!text.contains("  "));
        QVERIFY(!hint->isEnabled());
        if (reachedBy != "load")
            QVERIFY(hint->font().bold());
        QVERIFY(!hint->textCursor().hasSelection());
    }

    // From the Goshawk list the focus passes that bird's pattern objects, then the other
    // list and its bird's objects, then the buttons, and comes back: each object after its
    // own bird's list, in the order of their tab indexes.
    void tabOrderPassesThroughThePatternObjects()
    {
        QStringList expected;
        for (const char* list : {"Combo2", "Command1"}) {
            const auto bird = QLatin1String(list) == "Combo2" ? jessamar::documents::Species::Goshawk
                                                              : jessamar::documents::Species::RedTailedHawk;
            std::vector<jessamar::patterns::PatternObject::Row> objects;
            for (const auto& row : jessamar::patterns::patternObjects) {
                if (row.species == bird)
                    objects.push_back(row);
            }
            std::sort(objects.begin(), objects.end(),
                      [](const auto& a, const auto& b) { return a.tabIndex < b.tabIndex; });
            for (const auto& row : objects)
                expected << row.name;
            expected << list;
        }
        expected << "Command2"
                 << "Combo1";
        QStringList visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            visited << (focus ? focus->objectName() : QStringLiteral("(none)"));
        }
        QCOMPARE(visited, expected);
    }

    // What the table must make true: visible controls stand apart and inside the client
    // area, the hint lies just below the folded window, the pattern objects out of sight,
    // and every caption fits its control.
    void layoutHolds()
    {
        const QRect client = window->centralWidget()->rect();
        QList<QWidget*> visible;
        for (const char* name : {"Label7", "Label8", "Combo1", "Combo2", "Command2", "Command1", "Text1"})
            visible << child(name);
        // The species labels' boxes reach 15 twips (one pixel row) into the lists under
        // them, below their text; nothing else touches.
        for (int i = 0; i < visible.size(); ++i) {
            for (int j = i + 1; j < visible.size(); ++j) {
                const QRect overlap = inClient(visible[i]).intersected(inClient(visible[j]));
                QVERIFY2(overlap.isEmpty() || overlap.height() <= twipsToPixels(15),
                         qPrintable(visible[i]->objectName() + " overlaps " + visible[j]->objectName()));
            }
        }
        QVERIFY(inClient(child("Frame1")).contains(inClient(child("Combo1"))));
        QVERIFY(child("Combo1")->parentWidget() == window->centralWidget());

        // The folded client area ends between the buttons and the hint, whatever the menu bar's height.
        const int buttonsBottom = inClient(child("Command2")).bottom();
        QVERIFY(client.bottom() > buttonsBottom);
        QVERIFY(client.bottom() < inClient(child("Text1")).top());

        for (auto* object : window->findChildren<jessamar::patterns::PatternObject*>()) {
            QVERIFY(!client.intersects(inClient(object)));
            QVERIFY(!QRect(QPoint(0, 0), QSize(twipsToPixels(4550), twipsToPixels(4480))).intersects(inClient(object)));
        }

        for (const char* name : {"Command1", "Command2"}) {
            auto* button = child<QPushButton>(name);
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width(), name);
        }
        for (const char* name : {"Label7", "Label8"}) {
            auto* label = child<QLabel>(name);
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
        }
        auto* frame = child<QGroupBox>("Frame1");
        QVERIFY(frame->fontMetrics().horizontalAdvance("Species & Size of Hoods Available") + 16 <= frame->width());
    }

    void windowIsFixedWithOnlyACloseBox()
    {
        QCOMPARE(window->minimumSize(), window->maximumSize());
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        const auto actions = window->menuBar()->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QStringLiteral("Current Project..."));
        QCOMPARE(actions[1]->text(), QStringLiteral("?"));
        for (QAction* action : actions)
            QVERIFY(!action->menu() && action->shortcut().isEmpty());
    }

    void enterAndEscapeDoNothingOfTheirOwn()
    {
        const QSize size = window->size();
        QTest::keyClick(child("Combo1"), Qt::Key_Escape);
        QTest::keyClick(child("Combo1"), Qt::Key_Return);
        QVERIFY(window->isVisible());
        QCOMPARE(window->size(), size);
        QVERIFY(desktop.documents.empty());
    }

    void closeEndsTheProgramAtOnce()
    {
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        QVERIFY(jessamar::forms::programEnded());
        QVERIFY(!window->isVisible());
        QVERIFY(jessamar::forms::openWindows().isEmpty());
        // No handler runs any more.
        pressDown("Combo1", 1);
        QVERIFY(desktop.documents.empty());
        // And the window is gone with the events already on their way.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
    }
};

QTEST_MAIN(TestVarlane)
#include "tst_varlane.moc"
