// The bare baseline: a Qt main window of the program's size with a menu bar of two
// commands, two size lists, two buttons and a disabled text box, and nothing else.
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Jessamar bench baseline"));
    window.menuBar()->addAction(QStringLiteral("Current Project..."));
    window.menuBar()->addAction(QStringLiteral("?"));

    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    // The program's places in pixels at 96 dpi (15 twips a pixel).
    QComboBox* lists[2] = {new QComboBox(client), new QComboBox(client)};
    lists[0]->setGeometry(16, 48, 97, 21);
    lists[1]->setGeometry(144, 48, 89, 21);
    for (QComboBox* list : lists) {
        // The same four entries, so that a key press does the same work in both lists.
        list->addItems({QStringLiteral("1-Inch"), QStringLiteral("1.75-Inch"), QStringLiteral("2-Inch"),
                        QStringLiteral("2.25-Inch")});
        list->setCurrentIndex(-1);
    }
    (new QPushButton(QStringLiteral("Don't see the size you want?"), client))->setGeometry(8, 104, 169, 25);
    (new QPushButton(QStringLiteral("Close"), client))->setGeometry(240, 104, 49, 25);
    auto* text = new QPlainTextEdit(client);
    text->setGeometry(8, 144, 281, 97);
    text->setEnabled(false);

    window.setFixedSize(297, 154);
    window.show();
    lists[0]->setFocus();
    return QApplication::exec();
}
