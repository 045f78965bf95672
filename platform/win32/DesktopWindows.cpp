#include "platform/Desktop.h"
#include "platform/Logging.h"

#include <QUrl>

#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

namespace jessamar::platform {

namespace {

// ShellExecuteW with "open" starts the application that Windows registers for the file's
// type (or the default browser for an address) and returns without waiting for it. It
// shows no message of its own when it fails; it only says so.
bool shellOpen(const wchar_t* target)
{
    const auto result =
        reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", target, nullptr, nullptr, SW_SHOWNORMAL));
    // Its codes of 32 and below are the reasons: 31, no application for the type; 2 and 3,
    // no such file or folder.
    if (result <= 32)
        qCDebug(lcOpen) << "Windows did not open it: ShellExecute returned" << result;
    return result > 32;
}

class WindowsDesktop final : public Desktop {
public:
    bool openDocument(const std::filesystem::path& path) override
    {
        qCDebug(lcOpen).noquote() << "opening the document" << loggedPath(path);
        return shellOpen(std::filesystem::path(path).make_preferred().c_str());
    }
    bool openAddress(const QString& address) override
    {
        qCDebug(lcOpen).noquote() << "opening the address" << address;
        const auto url = webAddress(address);
        if (!url)
            return false;
        return shellOpen(url->toString(QUrl::FullyEncoded).toStdWString().c_str());
    }
};

} // namespace

Desktop& systemDesktop()
{
    static WindowsDesktop real;
    return real;
}

} // namespace jessamar::platform
