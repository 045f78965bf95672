#pragma once

#include "patterns/documents/DocumentSet.h"

#include <QByteArray>
#include <QString>

namespace support {

// The bytes the program carries under a document's file name; empty for a name it does
// not carry. Lets a test name the documents it expects by their files.
inline QByteArray carriedDocument(const QString& fileName)
{
    for (const auto& entry : jessamar::documents::documentSet()) {
        if (fileName == QLatin1String(entry.fileName)) {
            const auto bytes = jessamar::documents::patternDocument(entry.species, entry.sizeHundredths);
            return QByteArray(bytes.data(), qsizetype(bytes.size()));
        }
    }
    return {};
}

} // namespace support
