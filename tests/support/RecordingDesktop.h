#pragma once

#include "platform/Desktop.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace support {

// Stands in for the desktop in tests: records every open call, with the bytes a viewer
// would have found in the file at that moment, and can be told to refuse.
class RecordingDesktop final : public jessamar::platform::Desktop {
public:
    struct Opened {
        QString path;
        QByteArray bytes;
        QString fileName() const { return QFileInfo(path).fileName(); }
    };

    bool openDocument(const std::filesystem::path& path) override
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        documents.push_back({file.fileName(), file.readAll()});
        return !failing;
    }
    bool openAddress(const QString& address) override
    {
        addresses.append(address);
        return !failing;
    }
    void clear()
    {
        documents.clear();
        addresses.clear();
    }
    // Forgets every call and no longer refuses.
    void reset()
    {
        clear();
        failing = false;
    }

    std::vector<Opened> documents;
    QStringList addresses;
    bool failing = false;
};

} // namespace support
