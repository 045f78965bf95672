#pragma once

#include "forms/SingleWindow.h"
#include "windows/Author.h"

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

namespace jessamar::windows {

// The About window: title, version, the author's notice and a link to the author's page.
class frmAbout final : public QDialog {
    Q_OBJECT
public:
    // `address` is the author's page that the link shows and opens.
    explicit frmAbout(const QString& address = QString::fromUtf8(authorAddress()));

    static constexpr const char* title = "About Goshawk & Red-Tailed Hawk Jessamar...";

protected:
    void paintEvent(QPaintEvent* event) override;
    // Esc: the cancel button's click, which unloads the window rather than hiding it.
    void reject() override;
    // The close box unloads the window without going through the OK button.
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdOK_Click();
    void lblURL_Click();
    void lblCopyright_Click();

    QPushButton* cmdOK = nullptr;
    QLabel* lblURL = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblVersion = nullptr;
    QPixmap m_picture;
};

// The one About window; the "?" menu command shows it.
forms::SingleWindow<frmAbout>& aboutWindow();

} // namespace jessamar::windows
