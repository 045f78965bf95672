#include "platform/PartNames.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace jessamar::platform {

std::string partSuffix()
{
    return QByteArray::number(QRandomGenerator::system()->generate64(), 16).toStdString();
}

} // namespace jessamar::platform
