#include "forms/ErrorMode.h"
#include "forms/Lifetime.h"
#include "forms/Twips.h"
#include "patterns/documents/Documents.h"
#include "support/CarriedDocuments.h"
#include "support/ListedSizes.h"
#include "support/MainWindow.h"
#include "support/OffscreenMessages.h"
#include "support/Widgets.h"
#include "windows/Author.h"
#include "windows/Varlane.h"
#include "windows/frmAbout.h"
#include "windows/frmExample.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <random>

// Random use of every window: clicks, double clicks and key presses anywhere, the lists and
// their pop-ups, the buttons, both menu commands, the About window's button and labels, the
// preview window, moving, resizing, opening and closing, and now and then the Close
// button (after which the program is started afresh, as a user would). After every event
// the program's invariants must hold. JESSAMAR_SEED replays a run; JESSAMAR_EVENTS sets
// its length.

using jessamar::documents::Species;
using jessamar::windows::frmAbout;
using jessamar::windows::frmExample;
using jessamar::windows::Varlane;

namespace {

const QStringList kSizes = support::listedLabels();

// Tooltips and pop-ups are top-level widgets to Qt as well; counting them would make a closed
// program look as if it still had windows.
bool isWindowOfOurs(QWidget* widget)
{
    return !widget->parentWidget() && !(widget->windowType() == Qt::ToolTip || widget->windowType() == Qt::Popup);
}

} // namespace

class TestRandomUse : public QObject, support::MainWindowFixture {
    Q_OBJECT

    struct Pick {
        // One choice made in a list: which list it was, as a species, and the row.
        Species species;
        int index;
    };

    std::mt19937 rng;
    std::vector<Pick> picks;
    // Picks before this position have already been compared with their documents, so broken()
    // looks only at new ones.
    std::size_t checkedPicks = 0;
    QStringList recent; // the last events, for the failure message
    QStringList uncaught;
    int restarts = 0;

    // Uniform in 0 to n - 1, since the distribution includes both bounds; n must be at least 1.
    // Used as a condition it is false once in n draws: below(8) is true 7 times in 8.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    template <class T>
    const T& oneOf(const QList<T>& list)
    {
        // The list must not be empty, or below() would get 0; callers check first or pass a fixed
        // list.
        return list[below(int(list.size()))];
    }

    void note(const QString& event)
    {
        recent << event;
        if (recent.size() > 12)
            recent.removeFirst();
    }

    QWidgetList windows() const
    {
        QWidgetList open;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (isWindowOfOurs(widget) && widget->isVisible())
                open << widget;
        }
        return open;
    }

    // Unlike windows(), this also finds hidden windows, so a second instance counts even when it
    // is not on the screen.
    template <class T>
    QList<T*> live() const
    {
        QList<T*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<T*>(widget))
                found << window;
        }
        return found;
    }

    // Starts the program afresh, as after the Close button or the last window closed.
    [[nodiscard]] bool startProgram()
    {
        // The old windows go first, so that nothing of the previous run is counted among the new
        // program's windows.
        jessamar::forms::destroyAllWindows();
        if (!showMainWindow())
            return false;
        for (const char* name : {"Combo1", "Combo2"}) {
            auto* list = window->findChild<QComboBox*>(name);
            const Species species = qstrcmp(name, "Combo1") == 0 ? Species::Goshawk : Species::RedTailedHawk;
            // Qt emits activated for a user's choice even when the row stays the same, so choosing
            // the current size again counts as a pick. A choice signalled after the program has
            // ended is left out, and broken() then expects no document for it.
            connect(list, &QComboBox::activated, this, [this, species](int index) {
                if (!jessamar::forms::programEnded())
                    picks.push_back({species, index});
            });
        }
        return true;
    }

    void clickControl(QWidget* control)
    {
        // A missing or hidden control is passed over. The right button is used once in 8 clicks.
        if (control && control->isVisible())
            QTest::mouseClick(control, below(8) ? Qt::LeftButton : Qt::RightButton, {}, control->rect().center());
    }

    // One random event; returns what it was.
    QString act()
    {
        const QWidgetList open = windows();
        QWidget* popup = QApplication::activePopupWidget();
        // An open pop-up gets the event 2 times in 3. Otherwise one of the ordinary windows does,
        // even while the pop-up is up.
        QWidget* chosen = popup && below(3) ? popup : (open.isEmpty() ? nullptr : oneOf(open));
        if (!chosen)
            return "nothing open";
        // Taken before the event, because the event may close the window it names.
        const QString where =
            chosen->objectName().isEmpty() ? QString(chosen->metaObject()->className()) : chosen->objectName();
        // The repeated cases weight the draw: clicks anywhere get 3 of 12, keys 2 of 12, and each
        // other kind 1 of 12, with 11 falling to the default.
        switch (below(12)) {
        case 0:
        case 1:
        case 2: { // a click anywhere in a window, now and then a double click or another button
            // Reaches 4 pixels past the edges: for a width of 100, x runs from -4 to 103.
            const QPoint at(below(chosen->width() + 8) - 4, below(chosen->height() + 8) - 4);
            QWidget* target = chosen->childAt(at);
            if (!target)
                target = chosen;
            // Left 5 times in 6, right and middle once in 12 each.
            const Qt::MouseButton button = below(6) ? Qt::LeftButton : (below(2) ? Qt::RightButton : Qt::MiddleButton);
            // The point was drawn in the window's coordinates, while QTest expects those of the
            // widget it clicks.
            const QPoint local = target->mapFrom(chosen, at);
            if (below(10))
                QTest::mouseClick(target, button, {}, local);
            else
                QTest::mouseDClick(target, button, {}, local);
            return QStringLiteral("click %1 at %2,%3 on %4")
                .arg(button)
                .arg(at.x())
                .arg(at.y())
                .arg(target->objectName());
        }
        case 3:
        case 4: { // a key, to whatever has the focus, or to a window
            static const QList<Qt::Key> keys = {
                Qt::Key_Down, Qt::Key_Up,      Qt::Key_Home,   Qt::Key_End,   Qt::Key_PageDown, Qt::Key_PageUp,
                Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,   Qt::Key_Space,
                Qt::Key_Left, Qt::Key_Right,   Qt::Key_1,      Qt::Key_2,     Qt::Key_A,        Qt::Key_F4};
            const Qt::Key key = oneOf(keys);
            const Qt::KeyboardModifiers modifiers =
                below(8) ? Qt::NoModifier : (below(2) ? Qt::AltModifier : Qt::ShiftModifier);
            // Nothing may have the focus, hence the fallback below. An open pop-up overrides
            // either choice, as it would take the keyboard from a real user.
            QWidget* target = below(4) ? chosen : QApplication::focusWidget();
            if (popup)
                target = popup->focusWidget() ? popup->focusWidget() : popup;
            if (!target)
                target = chosen;
            QTest::keyClick(target, key, modifiers);
            return QStringLiteral("key %1 mod %2 to %3").arg(key).arg(int(modifiers)).arg(target->objectName());
        }
        case 5: { // the pointer moves over a window
            // No margin here, so the window must be at least 1 pixel each way; the resize event
            // below never asks for less.
            const QPoint at(below(chosen->width()), below(chosen->height()));
            QWidget* target = chosen->childAt(at) ? chosen->childAt(at) : chosen;
            QTest::mouseMove(target, target->mapFrom(chosen, at));
            return QStringLiteral("move pointer to %1,%2 over %3").arg(at.x()).arg(at.y()).arg(where);
        }
        case 6: { // a named control of the main window
            if (!window || !window->isVisible())
                return "main window gone";
            // Repeats are weights. Command1 comes up once in 7 draws and is then kept once in 10,
            // so about one of these events in 70 presses it.
            static const QList<const char*> names = {"Combo1",   "Combo2",   "Combo1",  "Combo2",
                                                     "Command2", "Command2", "Command1"};
            const char* name = oneOf(names);
            // The Close button ends the program; rarely, so that runs stay long.
            if (qstrcmp(name, "Command1") == 0 && below(10))
                name = "Command2";
            QWidget* control = window->findChild<QWidget*>(name);
            if (auto* list = qobject_cast<QComboBox*>(control); list && below(2)) {
                // Through the closed list with the keys, as the user does once it has the focus.
                static const QList<Qt::Key> keys = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End};
                const Qt::Key key = oneOf(keys);
                list->setFocus();
                QTest::keyClick(list, key);
                return QStringLiteral("key %1 in %2").arg(key).arg(name);
            }
            clickControl(control);
            return QStringLiteral("click %1").arg(name);
        }
        case 7: { // a menu command
            if (!window || !window->isVisible())
                return "main window gone";
            const QString caption = below(2) ? "?" : "Current Project...";
            support::clickMenuCommand(window, caption);
            return "menu " + caption;
        }
        case 8: { // the About window's controls, the preview's picture
            QList<QWidget*> controls;
            for (frmAbout* about : live<frmAbout>()) {
                for (const char* name : {"cmdOK", "lblURL", "lblURL", "lblCopyright", "lblVersion"})
                    controls << about->findChild<QWidget*>(name);
            }
            for (frmExample* preview : live<frmExample>())
                controls << preview->findChild<QWidget*>("Image1");
            // findChild gives null for a name it does not find; such entries must go before one is
            // drawn, since the returned text reads the control's name.
            controls.removeAll(nullptr);
            if (controls.isEmpty())
                return "no secondary window";
            QWidget* control = oneOf(controls);
            clickControl(control);
            return "click " + control->objectName();
        }
        case 9: { // move or resize a window
            if (below(2)) {
                // From -100 to 799 across and -100 to 599 down, so a window can end up partly off
                // the screen.
                chosen->move(below(900) - 100, below(700) - 100);
                return "move " + where;
            }
            chosen->resize(below(1100) + 1, below(900) + 1);
            return "resize " + where;
        }
        case 10: { // close a window from its frame, rarely the main window
            // Closing the main window goes through once in 60 draws, which keeps runs from being
            // mostly restarts.
            if (chosen == window && below(60))
                return "kept the main window";
            chosen->close();
            return "close " + where;
        }
        default: // the desktop refuses or accepts from now on
            // Refuses once in 4 draws and stays that way until this event comes again, even across
            // a restart.
            desktop.failing = below(4) == 0;
            return desktop.failing ? "desktop refuses" : "desktop accepts";
        }
    }

    // Empty when every invariant holds, else what broke.
    QString broken()
    {
        if (!uncaught.isEmpty())
            return "uncaught error: " + uncaught.join("; ");
        // Hidden instances count too, so a window that was closed and then built a second time
        // without the first being destroyed shows up here.
        if (live<frmAbout>().size() > 1 || live<frmExample>().size() > 1)
            return QStringLiteral("%1 About and %2 preview windows")
                .arg(live<frmAbout>().size())
                .arg(live<frmExample>().size());
        // The pointer turns null when the main window is destroyed; the remaining checks still
        // apply then.
        if (window) {
            for (const char* name : {"Combo1", "Combo2"}) {
                auto* list = window->findChild<QComboBox*>(name);
                QStringList entries;
                for (int i = 0; i < list->count(); ++i)
                    entries << list->itemText(i);
                if (entries != kSizes)
                    return QStringLiteral("%1 holds %2").arg(name, entries.join(", "));
            }
            const QString caption = window->findChild<QPushButton*>("Command2")->text();
            const int height = window->height();
            // Caption and height must change together. Random resizing hits the main window too,
            // so this also requires its height to stay at one of the two values.
            const bool folded =
                caption == QLatin1String(Varlane::hintCaption) && height == jessamar::forms::twipsToPixels(2700 - 390);
            const bool unfolded = caption == "OK" && height == jessamar::forms::twipsToPixels(4480 - 390);
            if (!folded && !unfolded)
                return QStringLiteral("caption '%1' with a window %2 pixels high").arg(caption).arg(height);
        }
        // The recording desktop notes a document even when it refuses it, so the counts must agree
        // whether or not it is failing.
        if (desktop.documents.size() != picks.size())
            return QStringLiteral("%1 picks but %2 documents handed over")
                .arg(picks.size())
                .arg(desktop.documents.size());
        // Equal sizes, checked above, make the same position valid in both lists.
        for (; checkedPicks < picks.size(); ++checkedPicks) {
            const Pick& pick = picks[checkedPicks];
            const auto& handed = desktop.documents[checkedPicks];
            // A Goshawk pick at index 1 gives "Gos_Hood_1.75-Inch.pdf".
            const QString name =
                (pick.species == Species::Goshawk ? "Gos_Hood_" : "Red-Tailed_Hood_") + kSizes[pick.index] + ".pdf";
            if (handed.fileName() != name || handed.bytes != support::carriedDocument(name))
                return QStringLiteral("pick %1 of %2 handed over %3")
                    .arg(checkedPicks + 1)
                    .arg(name, handed.fileName());
        }
        for (const QString& address : desktop.addresses) {
            if (address != QString::fromUtf8(jessamar::windows::authorAddress()))
                return "opened the address " + address;
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        support::quietOffscreenPlatform();
        setUpProgram();
        // The hook only collects; broken() reports the error after the event, together with the
        // events that led to it.
        jessamar::forms::setUncaughtErrorHookForTesting([this](const QString& error) { uncaught << error; });
    }

    void cleanupTestCase()
    {
        // The hook holds a pointer to this object, so it is removed before the object goes away.
        jessamar::forms::setUncaughtErrorHookForTesting(nullptr);
        jessamar::forms::destroyAllWindows();
    }

    void randomEventsKeepTheInvariants()
    {
        // A value that is not a number reads as 0, which is then used as the seed.
        const unsigned seed =
            qEnvironmentVariableIsSet("JESSAMAR_SEED") ? qEnvironmentVariableIntValue("JESSAMAR_SEED") : 20030309u;
        const int events =
            qEnvironmentVariableIsSet("JESSAMAR_EVENTS") ? qEnvironmentVariableIntValue("JESSAMAR_EVENTS") : 10000;
        rng.seed(seed);
        QVERIFY(startProgram());

        // A menu that opened a loop of its own would stall the run: close it and say so.
        QStringList nestedMenus;
        // The timer fires only while an event loop runs. A menu with a loop of its own would hold
        // up act(), but its loop serves this timer, which closes the menu and lets act() return.
        // Declared after nestedMenus, so it is gone before the list its handler refers to.
        QTimer watchdog;
        connect(&watchdog, &QTimer::timeout, this, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                nestedMenus << menu->objectName();
                menu->close();
            }
        });
        watchdog.start(200);

        for (int event = 1; event <= events; ++event) {
            // Noted before the checks, so the event that broke a rule is the last one in the
            // message.
            note(act());
            QCoreApplication::processEvents();
            // processEvents() does not carry out deferred deletions, so they are sent explicitly;
            // otherwise closed windows would linger and be counted by live().
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Checked before any restart, which would destroy the state to be examined.
            QString error = broken();
            if (error.isEmpty() && !nestedMenus.isEmpty())
                error = "a menu ran a loop of its own";
            if (jessamar::forms::programEnded() && error.isEmpty()) {
                // Close ends everything at once.
                if (!windows().isEmpty())
                    error = QStringLiteral("%1 windows still open after Close").arg(windows().size());
                QVERIFY(startProgram());
                ++restarts;
            } else if (windows().isEmpty() && error.isEmpty()) {
                // The last window was closed from its frame: the program has ended.
                QVERIFY(startProgram());
                ++restarts;
            }
            if (!error.isEmpty()) {
                // Both %1 marks take the seed. The last two texts are filled in by one call, so a
                // percent sign in the error is not mistaken for a place mark.
                QFAIL(qPrintable(
                    QStringLiteral("seed %1, event %2: %3\nreplay with JESSAMAR_SEED=%1; the last events:\n  %4")
                        .arg(seed)
                        .arg(event)
                        .arg(error, recent.join("\n  "))));
            }
        }
        qInfo("seed %u: %d events, %zu picks, %d restarts", seed, events, picks.size(), restarts);
        // Guards against a run that passes because hardly anything was chosen; a very small
        // JESSAMAR_EVENTS therefore fails here.
        QVERIFY(picks.size() > 100);
    }
};

QTEST_MAIN(TestRandomUse)
#include "tst_random_use.moc"
