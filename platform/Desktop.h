#pragma once

#include <QString>
#include <QUrl>

#include <filesystem>
#include <optional>

namespace jessamar::platform {

// The desktop's open call: hands a document or an address to the application that the
// user's desktop registers for it (their PDF viewer, their browser). It returns as soon as
// the request is handed on and never waits for that application.
class Desktop {
public:
    virtual ~Desktop() = default;
    // `path` is an absolute path of a local file, as the system spells it. False when the
    // desktop refused at once.
    virtual bool openDocument(const std::filesystem::path& path) = 0;
    // `address` is an absolute http or https address.
    virtual bool openAddress(const QString& address) = 0;
};

// `address` as openAddress takes it: a valid absolute http or https address, parsed; nothing
// for anything else, which could name a program or a local file. (The build checks the
// author's address with a pattern of its own, at configure time, before any of this is built.)
std::optional<QUrl> webAddress(const QString& address);

// The desktop the program talks to: the real one unless a test put a fake in its place.
Desktop& desktop();

// The operating system's own desktop; each system's backend defines it.
Desktop& systemDesktop();

// For tests only: replaces the desktop (nullptr restores the real one). Not owned.
void setDesktopForTesting(Desktop* fake);

} // namespace jessamar::platform
