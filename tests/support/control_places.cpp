// control_places FORM: prints where each control and menu command of FORM (Varlane,
// frmAbout or frmExample) lies, one "NAME X Y" line each: the middle of it, in pixels of
// the window's client area. The form is built here as the program builds it, with the
// program's fonts, on the display and platform of the caller, and never shown on the
// screen, so that a desktop test clicks a control by its name wherever the form's own table,
// its fonts and the screen put it.
#include "app/Program.h"
#include "windows/Varlane.h"
#include "windows/frmAbout.h"
#include "windows/frmExample.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstdio>
#include <memory>

using namespace jessamar;

namespace {

std::unique_ptr<QWidget> makeForm(const QByteArray& name)
{
    if (name == "Varlane")
        return std::make_unique<windows::Varlane>();
    if (name == "frmAbout")
        return std::make_unique<windows::frmAbout>();
    if (name == "frmExample")
        return std::make_unique<windows::frmExample>();
    return nullptr;
}

void print(const QString& name, QPoint middle)
{
    std::printf("%s %d %d\n", qPrintable(name), middle.x(), middle.y());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    useProgramFonts();

    const auto form = argc == 2 ? makeForm(argv[1]) : nullptr;
    if (!form) {
        std::fprintf(stderr, "usage: control_places Varlane|frmAbout|frmExample\n");
        return 2;
    }
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->setAttribute(Qt::WA_DontShowOnScreen);
    form->show();
    QApplication::processEvents();

    for (auto* control : form->findChildren<QWidget*>()) {
        if (!control->objectName().isEmpty() && !control->isWindow() && control->isVisibleTo(form.get()))
            print(control->objectName(), control->mapTo(form.get(), control->rect().center()));
    }
    if (auto* window = qobject_cast<QMainWindow*>(form.get())) {
        QMenuBar* bar = window->menuBar();
        for (QAction* command : bar->actions()) {
            if (!command->objectName().isEmpty())
                print(command->objectName(), bar->mapTo(window, bar->actionGeometry(command).center()));
        }
    }
    std::fflush(stdout);
    return 0;
}
