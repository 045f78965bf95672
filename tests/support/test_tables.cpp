// Prints what the shell tests expect of the main window, as shell assignments drawn from the
// program itself: the sizes its lists offer, in inches, and how many presses of Tab lead
// from the Goshawk list (where the focus starts) to the Red-Tailed Hawk list and to Close.
// A shell test runs `eval "$("$JESSAMAR_TEST_TABLES")"`.

#include "patterns/ListedSizes.h"
#include "patterns/PatternObject.h"
#include "windows/Varlane.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

namespace {

// Tabs from the Goshawk list until the focus reaches `target`, or -1 if it never does.
int tabsTo(const QWidget& window, const char* target)
{
    QWidget* first = window.findChild<QWidget*>(QStringLiteral("Combo1"));
    first->setFocus();
    for (int tabs = 1; tabs < 64; ++tabs) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == first)
            break;
        if (focus->objectName() == QLatin1String(target))
            return tabs;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    auto* window = new jessamar::windows::Varlane;
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, 20000)) {
        std::fputs("test_tables: the main window never became active\n", stderr);
        return 1;
    }
    QStringList sizes;
    for (int size : jessamar::patterns::listedSizes)
        sizes << jessamar::patterns::sizeInInches(size);
    std::printf("LISTED_SIZES=(%s)\n", qPrintable(sizes.join(QLatin1Char(' '))));
    std::printf("TABS_TO_RED_TAILED_LIST=%d\n", tabsTo(*window, "Combo2"));
    std::printf("TABS_TO_CLOSE=%d\n", tabsTo(*window, "Command1"));
    std::printf("TABS_TO_HINT_BUTTON=%d\n", tabsTo(*window, "Command2"));
    delete window;
    return 0;
}
