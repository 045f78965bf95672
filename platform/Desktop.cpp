#include "platform/Desktop.h"

namespace jessamar::platform {

namespace {

Desktop* g_fake = nullptr;

} // namespace

std::optional<QUrl> webAddress(const QString& address)
{
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return std::nullopt;
    return url;
}

Desktop& desktop()
{
    // Decided on each call, so a reference kept earlier misses a swap.
    return g_fake ? *g_fake : systemDesktop();
}

void setDesktopForTesting(Desktop* fake)
{
    g_fake = fake;
}

} // namespace jessamar::platform
