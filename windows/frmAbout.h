#pragma once

#include "platform/Program.h"

#include <QDialog>

namespace jessamar::windows {

// The About window: title, version, the author's notice and a link to the author's page.
class frmAbout final : public QDialog {
    Q_OBJECT
public:
    frmAbout();
};

// The one About window; the "?" menu command shows it.
platform::SingleWindow<frmAbout>& aboutWindow();

} // namespace jessamar::windows
