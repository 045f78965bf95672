#include "windows/Varlane.h"

#include "patterns/ListedSizes.h"

#include "assets/Pictures.h"
#include "forms/Accessibility.h"
#include "forms/ControlEvents.h"
#include "forms/ErrorMode.h"
#include "forms/Layout.h"
#include "forms/Lifetime.h"
#include "forms/Tables.h"
#include "forms/WindowRow.h"
#include "platform/Fonts.h"
#include "windows/Author.h"
#include "windows/frmAbout.h"
#include "windows/frmExample.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <string_view>
#include <tuple>
#include <vector>

namespace jessamar::windows {

namespace {

using namespace forms::tables;

// The window as designed; its load gives it the folded size before it is shown.
constexpr WindowRow kWindow = {
    "Varlane", Varlane::title, BorderStyle::FixedSingle, true, StartPosition::CentreScreen, 4455, 3720};

constexpr int outerWidth = 4550;
constexpr int foldedOuterHeight = 2700;
constexpr int unfoldedOuterHeight = 4480;

const ControlRow kControls[] = {
    {"Frame1", ControlKind::Frame, nullptr, "Species && Size of Hoods Available", 120, 120, 4215, 1215, 13,
     authorNotice, None},
    {"Label7", ControlKind::Label, "Frame1", "Goshawk:", 120, 360, 1095, 255, 14, nullptr, None},
    {"Label8", ControlKind::Label, "Frame1", "Red-Tailed Hawk:", 2040, 360, 1695, 255, 15, nullptr, None},
    {"Combo1", ControlKind::DropDownList, nullptr, "", 240, 720, 1455, 315, 0, "Choose a size", None},
    {"Combo2", ControlKind::DropDownList, "Frame1", "", 2040, 600, 1335, 315, 16, "Choose a size", None},
    {"Command2", ControlKind::CommandButton, nullptr, Varlane::hintCaption, 120, 1560, 2535, 375, 30, nullptr, None},
    {"Command1", ControlKind::CommandButton, nullptr, "Close", 3600, 1560, 735, 375, 29, nullptr, None},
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

// What a list shows for a size in hundredths of an inch: "1.75-Inch".
QString sizeLabel(int hundredths)
{
    return patterns::sizeInInches(hundredths) + QStringLiteral("-Inch");
}

// What a screen reader says of a pattern object beside its name, since the tab order stops
// at it: that it is never shown, and where its pattern opens from.
QString whereItOpensFrom(const patterns::PatternObject::Row& object, const QComboBox& list)
{
    const auto& sizes = patterns::listedSizes;
    if (std::find(sizes.begin(), sizes.end(), object.sizeHundredths) == sizes.end())
        return QStringLiteral("Not shown. No list offers this size.");
    return QStringLiteral("Not shown. Its pattern opens when %1 is picked in the %2 list.")
        .arg(sizeLabel(object.sizeHundredths), list.accessibleName());
}

} // namespace

Varlane::Varlane()
{
    applyWindowRow(this, kWindow);
    // The program's entry has made this icon already: taken from there, its pictures are
    // decoded once before the first paint.
    setWindowIcon(QApplication::windowIcon().isNull() ? assets::mainIcon() : QApplication::windowIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    const QFont font = platform::dialogFont("MS Sans Serif");
    setFont(font);

    // The menu bar is the window's own. A platform menu bar would be asked for over the
    // session bus, and a bus that does not answer would keep the window from appearing.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    Current_Project = menuBar()->addAction(QStringLiteral("Current Project..."));
    Current_Project->setObjectName(QStringLiteral("Current_Project"));
    AboutMe = menuBar()->addAction(QStringLiteral("?"));
    AboutMe->setObjectName(QStringLiteral("AboutMe"));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    // The hint lies below the folded window: it is built in the window's plain face, and
    // its own bold face waits for the first paint (giveHintItsFace), so that start-up does
    // not load that face.
    std::vector<ControlRow> rows(std::begin(kControls), std::end(kControls));
    const auto hint = std::find_if(rows.begin(), rows.end(),
                                   [](const ControlRow& row) { return std::string_view(row.name) == "Text1"; });
    hintFont = forms::rowFont(*hint, font);
    hint->flags &= ~(Bold | Underline);
    const auto built = forms::buildControls(client, rows, font);
    Frame1 = built.get<QGroupBox>("Frame1");
    Label7 = built.get<QLabel>("Label7");
    Label8 = built.get<QLabel>("Label8");
    Combo1 = built.get<QComboBox>("Combo1");
    Combo2 = built.get<QComboBox>("Combo2");
    Command2 = built.get<QPushButton>("Command2");
    Command1 = built.get<QPushButton>("Command1");
    Text1 = built.get<QPlainTextEdit>("Text1");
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
    forms::describeGroupOnEntry(Frame1, {Combo1, Combo2});
    Text1->setAccessibleName(QStringLiteral("Hint"));
    describeHintButton();
    forms::describeMenuCommand(Current_Project, Current_Project->text(),
                               QStringLiteral("Shows a picture of a program under development"));
    forms::describeMenuCommand(AboutMe, QStringLiteral("About Goshawk & Red-Tailed Hawk Jessamar"));

    auto tabStops = forms::tabStopsOf(kControls, built);
    for (std::size_t i = 0; i < patterns::patternObjects.size(); ++i) {
        const patterns::PatternObject::Row& row = patterns::patternObjects[i];
        OLE[i] = new patterns::PatternObject(row, client);
        OLE[i]->setAccessibleDescription(
            whereItOpensFrom(row, row.species == documents::Species::Goshawk ? *Combo1 : *Combo2));
        tabStops.push_back({row.tabIndex, OLE[i]});
    }
    forms::setTabOrder(std::move(tabStops));

    using forms::handler;
    forms::onListClick(Combo1, handler([this] { Combo1_Click(); }));
    forms::onListClick(Combo2, handler([this] { Combo2_Click(); }));
    connect(Command1, &QPushButton::clicked, this, handler([this] { Command1_Click(); }));
    connect(Command2, &QPushButton::clicked, this, handler([this] { Command2_Click(); }));
    // Qt 6.4 tells a screen reader of the new caption in a form that Orca drops.
    connect(Command2, &QPushButton::clicked, this, handler([this] { announceFold(); }));
    connect(Current_Project, &QAction::triggered, this, handler([this] { Current_Project_Click(); }));
    connect(AboutMe, &QAction::triggered, this, handler([this] { AboutMe_Click(); }));

    Form_Load();
    placeAtStartPosition(this, kWindow);
    Combo1->setFocus();
    // A screen reader may ask for the hint before the first paint: once one is active, the
    // hint has its face before the first question can arrive.
    QAccessible::installActivationObserver(this);
    if (QAccessible::isActive())
        giveHintItsFace();
}

Varlane::~Varlane()
{
    QAccessible::removeActivationObserver(this);
}

bool Varlane::event(QEvent* event)
{
    // Queued: the window's own paint event comes before its children are painted.
    if (event->type() == QEvent::Paint && !hintHasItsFace)
        QMetaObject::invokeMethod(this, &Varlane::giveHintItsFace, Qt::QueuedConnection);
    return QMainWindow::event(event);
}

void Varlane::accessibilityActiveChanged(bool active)
{
    if (active)
        giveHintItsFace();
}

void Varlane::giveHintItsFace()
{
    if (hintHasItsFace)
        return;
    hintHasItsFace = true;
    Text1->setFont(hintFont);
}

void Varlane::Form_Load()
{
    forms::setOuterHeight(this, foldedOuterHeight);
    forms::setOuterWidth(this, outerWidth);
    fillSizeLists();
    QString hint;
    for (const char* piece : kHintPieces)
        hint += QString::fromUtf8(piece);
    Text1->setPlainText(hint);
}

void Varlane::fillSizeLists()
{
    Combo1->clear();
    Combo2->clear();
    // Each size goes into the Goshawk list, then into the Red-Tailed Hawk list.
    for (int size : patterns::listedSizes) {
        const QString label = sizeLabel(size);
        Combo1->addItem(label);
        Combo2->addItem(label);
    }
    // A list selects the first entry it is given; the lists start with no choice made.
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
}

void Varlane::activatePatternFor(const QComboBox& list, documents::Species species)
{
    const QString text = list.currentText();
    for (int size : patterns::listedSizes) {
        if (text == sizeLabel(size)) {
            patterns::PatternObject* object = OLE[std::size_t(patterns::patternObjectIndex(species, size))];
            qCDebug(patterns::lcPick).noquote()
                << list.objectName() << "picked" << text << "and activates" << object->objectName();
            object->setAction(patterns::PatternObject::Activate);
            return;
        }
    }
    qCDebug(patterns::lcPick).noquote() << list.objectName() << "picked"
                                        << "the text" << text << "matching no listed size";
}

void Varlane::Combo1_Click()
{
    forms::ignoringErrors({[&] { activatePatternFor(*Combo1, documents::Species::Goshawk); }});
}

void Varlane::Combo2_Click()
{
    forms::ignoringErrors({[&] { activatePatternFor(*Combo2, documents::Species::RedTailedHawk); }});
}

void Varlane::Command1_Click()
{
    forms::endProgram();
}

bool Varlane::hintFolded() const
{
    return Command2->text() == QLatin1String(hintCaption);
}

void Varlane::Command2_Click()
{
    const bool folded = hintFolded();
    giveHintItsFace(); // should the unfolding come before the first paint
    forms::setOuterHeight(this, folded ? unfoldedOuterHeight : foldedOuterHeight);
    forms::setOuterWidth(this, outerWidth);
    Command2->setText(folded ? QStringLiteral("OK") : QString::fromUtf8(hintCaption));
}

// What the hint button does, which its caption "OK" does not say.
void Varlane::describeHintButton()
{
    Command2->setAccessibleDescription(hintFolded() ? QStringLiteral("Shows a hint for a size the lists do not offer")
                                                    : QStringLiteral("Hides the hint again"));
}

void Varlane::announceFold()
{
    const bool folded = hintFolded();
    describeHintButton();
    forms::announce(this,
                    folded ? QStringLiteral("Hint hidden.") : QStringLiteral("Hint shown. ") + Text1->toPlainText());
}

void Varlane::Current_Project_Click()
{
    windows::previewWindow().show();
}

void Varlane::AboutMe_Click()
{
    forms::withDefaultErrorHandling([this] { windows::aboutWindow().show(); });
}

} // namespace jessamar::windows
