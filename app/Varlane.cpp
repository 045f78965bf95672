#include "app/Varlane.h"

#include "app/ListedSizes.h"

#include "assets/Pictures.h"
#include "platform/Accessibility.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorMode.h"
#include "platform/Fonts.h"
#include "platform/Layout.h"
#include "platform/Lifetime.h"
#include "platform/Logging.h"
#include "platform/WindowRow.h"
#include "windows/Author.h"
#include "windows/frmAbout.h"
#include "windows/frmExample.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <tuple>

namespace jessamar {

namespace {

using platform::ControlKind;
using platform::ControlRow;
using namespace platform; // the control flags

// The window as designed; its load gives it the folded size before it is shown.
constexpr WindowRow kWindow = {
    "Varlane", Varlane::title, BorderStyle::FixedSingle, true, StartPosition::CentreScreen, 4455, 3720};

constexpr int outerWidth = 4550;
constexpr int foldedOuterHeight = 2700;
constexpr int unfoldedOuterHeight = 4480;

const ControlRow kControls[] = {
    {"Frame1", ControlKind::Frame, nullptr, "Species && Size of Hoods Available", 120, 120, 4215, 1215, 13,
     authorNotice, NoFlags},
    {"Label7", ControlKind::Label, "Frame1", "Goshawk:", 120, 360, 1095, 255, 14, nullptr, NoFlags},
    {"Label8", ControlKind::Label, "Frame1", "Red-Tailed Hawk:", 2040, 360, 1695, 255, 15, nullptr, NoFlags},
    {"Combo1", ControlKind::DropDownList, nullptr, "", 240, 720, 1455, 315, 0, "Choose a size", NoFlags},
    {"Combo2", ControlKind::DropDownList, "Frame1", "", 2040, 600, 1335, 315, 16, "Choose a size", NoFlags},
    {"Command2", ControlKind::CommandButton, nullptr, Varlane::hintCaption, 120, 1560, 2535, 375, 30, nullptr, NoFlags},
    {"Command1", ControlKind::CommandButton, nullptr, "Close", 3600, 1560, 735, 375, 29, nullptr, NoFlags},
    {"Text1", ControlKind::TextBox, nullptr, "", 120, 2160, 4215, 1455, 31, nullptr,
     MultiLine | ReadOnly | Disabled | Bold},
};

// The hint, stored in four pieces that each end where the next begins.
constexpr const char* kHintPieces[] = {
    "If you want a particular size that is not ",
    "on the drop-down lists above, you can print the 1-Inch size of ",
    "either Goshawk or Red-Tailed hood pattern then use a photocopying ",
    "machine to reduce/enlarge it to the desired size.",
};

// Every label a list offers opens a pattern object of either bird: a label that matched
// none would be a pick that silently opens nothing.
static_assert([] {
    for (int size : listedSizes) {
        for (auto species : {documents::Species::Goshawk, documents::Species::RedTailedHawk}) {
            if (patterns::patternObjectIndex(species, size) < 0)
                return false;
        }
    }
    return true;
}());

// What a list shows for a size in hundredths of an inch: "1.75-Inch".
QString sizeLabel(int hundredths)
{
    return patterns::sizeInInches(hundredths) + QStringLiteral("-Inch");
}

template <class T>
T* control(const std::vector<QWidget*>& built, const char* name)
{
    for (QWidget* widget : built) {
        if (widget->objectName() == QLatin1String(name))
            return qobject_cast<T*>(widget);
    }
    return nullptr;
}

} // namespace

Varlane::Varlane()
{
    applyWindowRow(this, kWindow);
    // The program's entry has made this icon already; making it again decoded its
    // pictures a second time before the first paint.
    setWindowIcon(QApplication::windowIcon().isNull() ? pictures::mainIcon() : QApplication::windowIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    const QFont font = platform::dialogFont("MS Sans Serif");
    setFont(font);

    Current_Project = menuBar()->addAction(QStringLiteral("Current Project..."));
    Current_Project->setObjectName(QStringLiteral("Current_Project"));
    AboutMe = menuBar()->addAction(QStringLiteral("?"));
    AboutMe->setObjectName(QStringLiteral("AboutMe"));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    const auto built = platform::buildControls(client, kControls, font);
    Frame1 = control<QGroupBox>(built, "Frame1");
    Label7 = control<QLabel>(built, "Label7");
    Label8 = control<QLabel>(built, "Label8");
    Combo1 = control<QComboBox>(built, "Combo1");
    Combo2 = control<QComboBox>(built, "Combo2");
    Command2 = control<QPushButton>(built, "Command2");
    Command1 = control<QPushButton>(built, "Command1");
    Text1 = control<QPlainTextEdit>(built, "Text1");
    // What a screen reader hears beyond the captions: each list by its purpose and labelled by
    // its species' label, with the chosen size as its value; what the frame holds (its tooltip
    // is the author's notice); the hint by name; and what the menu commands do.
    for (auto [list, label, bird] :
         {std::tuple{Combo1, Label7, "Goshawk"}, std::tuple{Combo2, Label8, "Red-Tailed Hawk"}}) {
        list->setAccessibleName(QStringLiteral("%1 hood size").arg(QLatin1String(bird)));
        list->setAccessibleDescription(QStringLiteral("Choose a %1 hood size").arg(QLatin1String(bird)));
        label->setBuddy(list);
    }
    Frame1->setAccessibleDescription(QStringLiteral("The hood sizes whose patterns open, for each species"));
    Text1->setAccessibleName(QStringLiteral("Hint"));
    platform::describeMenuCommand(Current_Project, Current_Project->text(),
                                  QStringLiteral("Shows a picture of a program under development"));
    platform::describeMenuCommand(AboutMe, QStringLiteral("About Goshawk & Red-Tailed Hawk Jessamar"));

    auto tabStops = platform::tabStopsOf(kControls, built);
    for (std::size_t i = 0; i < patterns::patternObjects.size(); ++i) {
        OLE[i] = new patterns::PatternObject(patterns::patternObjects[i], client);
        tabStops.push_back({patterns::patternObjects[i].tabIndex, OLE[i]});
    }
    platform::setTabOrder(std::move(tabStops));

    using platform::handler;
    platform::onListClick(Combo1, handler([this] { Combo1_Click(); }));
    platform::onListClick(Combo2, handler([this] { Combo2_Click(); }));
    connect(Command1, &QPushButton::clicked, this, handler([this] { Command1_Click(); }));
    connect(Command2, &QPushButton::clicked, this, handler([this] { Command2_Click(); }));
    connect(Current_Project, &QAction::triggered, this, handler([this] { Current_Project_Click(); }));
    connect(AboutMe, &QAction::triggered, this, handler([this] { AboutMe_Click(); }));

    Form_Load();
    placeAtStartPosition(this, kWindow);
    Combo1->setFocus();
}

void Varlane::Form_Load()
{
    platform::ignoringErrors({
        [&] { platform::setOuterHeight(this, foldedOuterHeight); },
        [&] { platform::setOuterWidth(this, outerWidth); },
        [&] { fillSizeLists(); },
        [&] {
            QString hint;
            for (const char* piece : kHintPieces)
                hint += QString::fromUtf8(piece);
            Text1->setPlainText(hint);
        },
    });
}

void Varlane::fillSizeLists()
{
    platform::ignoringErrors({
        [&] { Combo1->clear(); },
        [&] { Combo2->clear(); },
    });
    // Each size goes into the Goshawk list, then into the Red-Tailed Hawk list.
    for (int size : listedSizes) {
        const QString label = sizeLabel(size);
        platform::ignoringErrors({
            [&] { Combo1->addItem(label); },
            [&] { Combo2->addItem(label); },
        });
    }
    // A list selects the first entry it is given; the lists start with no choice made.
    platform::ignoringErrors({
        [&] { Combo1->setCurrentIndex(-1); },
        [&] { Combo2->setCurrentIndex(-1); },
    });
}

void Varlane::activatePatternFor(const QComboBox& list, documents::Species species)
{
    const QString text = list.currentText();
    for (int size : listedSizes) {
        if (text == sizeLabel(size)) {
            patterns::PatternObject* object = OLE[std::size_t(patterns::patternObjectIndex(species, size))];
            qCDebug(platform::lcPick).noquote()
                << list.objectName() << "picked" << text << "and activates" << object->objectName();
            object->setAction(patterns::PatternObject::Activate);
            return;
        }
    }
    qCDebug(platform::lcPick).noquote() << list.objectName() << "picked"
                                        << "the text" << text << "matching no listed size";
}

void Varlane::Combo1_Click()
{
    platform::ignoringErrors({[&] { activatePatternFor(*Combo1, documents::Species::Goshawk); }});
}

void Varlane::Combo2_Click()
{
    platform::ignoringErrors({[&] { activatePatternFor(*Combo2, documents::Species::RedTailedHawk); }});
}

void Varlane::Command1_Click()
{
    platform::endProgram();
}

void Varlane::Command2_Click()
{
    const bool folded = Command2->text() == QLatin1String(hintCaption);
    platform::ignoringErrors({
        [&] { platform::setOuterHeight(this, folded ? unfoldedOuterHeight : foldedOuterHeight); },
        [&] { platform::setOuterWidth(this, outerWidth); },
        [&] { Command2->setText(folded ? QStringLiteral("OK") : QString::fromUtf8(hintCaption)); },
    });
}

void Varlane::Current_Project_Click()
{
    platform::ignoringErrors({[this] { windows::previewWindow().show(); }});
}

void Varlane::AboutMe_Click()
{
    platform::withDefaultErrorHandling([this] { windows::aboutWindow().show(); });
}

} // namespace jessamar
