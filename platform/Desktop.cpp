#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace jessamar::platform {

namespace {

// Qt's desktop services start the desktop's own opener (xdg-open on a bare X session)
// detached, so neither call waits for the viewer or the browser.
class RealDesktop final : public Desktop {
public:
    bool openDocument(const QString& path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    bool openAddress(const QString& address) override
    {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
            return false;
        return QDesktopServices::openUrl(url);
    }
};

Desktop* g_fake = nullptr;

} // namespace

Desktop& desktop()
{
    static RealDesktop real;
    return g_fake ? *g_fake : real;
}

void setDesktopForTesting(Desktop* fake)
{
    g_fake = fake;
}

} // namespace jessamar::platform
