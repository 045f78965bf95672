#pragma once

#include "platform/Program.h"

#include <QWidget>

namespace jessamar::windows {

// The preview of the author's next program.
class frmExample final : public QWidget {
    Q_OBJECT
public:
    frmExample();
};

// The one preview window; the "Current Project..." menu command shows it.
platform::SingleWindow<frmExample>& previewWindow();

} // namespace jessamar::windows
