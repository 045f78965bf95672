#pragma once

#include "forms/SingleWindow.h"

#include <QWidget>

class QLabel;

namespace jessamar::windows {

// The preview of the author's next program: a large picture; any click closes it.
class frmExample final : public QWidget {
    Q_OBJECT
public:
    frmExample();

    static constexpr const char* title = "Project Under Development...";
    static constexpr const char* pictureToolTip = "This is an Eyaslog program that I am currently working on...";

private:
    // Also the picture's Click and MouseMove, which do the same.
    void Form_Click();
    void Form_MouseMove();

    QLabel* Image1 = nullptr;
};

// The one preview window; the "Current Project..." menu command shows it.
forms::SingleWindow<frmExample>& previewWindow();

} // namespace jessamar::windows
