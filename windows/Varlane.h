#pragma once

#include "patterns/PatternObject.h"

#include <QAccessible>
#include <QFont>
#include <QMainWindow>

#include <array>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace jessamar::windows {

// The main window: two lists of hood sizes; a pick opens that hood's pattern.
class Varlane final : public QMainWindow, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    Varlane();
    ~Varlane() override;

    static constexpr const char* title = "Goshawk & Red-Tailed Hawk Jessamar";
    // Doubles as the fold state: while Command2 shows this text, the hint counts as folded.
    static constexpr const char* hintCaption = "Don't see the size you want?";

protected:
    bool event(QEvent* event) override;

private:
    void accessibilityActiveChanged(bool active) override;
    void giveHintItsFace();

    void Form_Load();
    void Combo1_Click();
    void Combo2_Click();
    void Command1_Click();
    void Command2_Click();
    void Current_Project_Click();
    void AboutMe_Click();

    void fillSizeLists();
    bool hintFolded() const;
    void describeHintButton();
    void announceFold();
    void activatePatternFor(const QComboBox& list, documents::Species species);

    QGroupBox* Frame1 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QAction* Current_Project = nullptr;
    QAction* AboutMe = nullptr;
    QFont hintFont;
    bool hintHasItsFace = false;
    std::array<patterns::PatternObject*, patterns::patternObjects.size()> OLE{}; // OLE[0] is OLE1
};

} // namespace jessamar::windows
