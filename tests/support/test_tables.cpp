// Prints what the shell tests expect of the main window, as shell assignments drawn from the
// program itself: the sizes its lists offer, in inches, and how many presses of Tab lead
// from the Goshawk list (where the focus starts) to the Red-Tailed Hawk list, to Close and to
// the hint button. It fails where Tab never reaches one of them.
// A shell test runs `eval "$("$JESSAMAR_TEST_TABLES")"`.

#include "support/ListedSizes.h"
#include "windows/Varlane.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <utility>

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
        sizes << support::sizeInInches(size);
    std::printf("LISTED_SIZES=(%s)\n", qPrintable(sizes.join(QLatin1Char(' '))));
    int status = 0;
    for (const auto& [variable, target] :
         {std::pair{"TABS_TO_RED_TAILED_LIST", "Combo2"}, std::pair{"TABS_TO_CLOSE", "Command1"},
          std::pair{"TABS_TO_HINT_BUTTON", "Command2"}}) {
        const int tabs = tabsTo(*window, target);
        if (tabs < 1) {
            std::fprintf(stderr, "test_tables: Tab from the Goshawk list never reaches %s\n", target);
            status = 1;
        }
        std::printf("%s=%d\n", variable, tabs);
    }
    delete window;
    return status;
}
