#include "platform/Desktop.h"

#include <QUrl>

namespace jessamar::platform {

namespace {

Desktop* g_fake = nullptr;

} // namespace

bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

Desktop& desktop()
{
    return g_fake ? *g_fake : systemDesktop();
}

void setDesktopForTesting(Desktop* fake)
{
    g_fake = fake;
}

} // namespace jessamar::platform
