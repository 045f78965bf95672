#pragma once

#include "patterns/ListedSizes.h"
#include "patterns/PatternObject.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace support {

// "1.75" for 175 hundredths, written here apart from the program's own formatting (a
// double printed in the C locale's shortest form).
inline QString sizeInInches(int hundredths)
{
    return QString::number(hundredths / 100.0);
}

// "1.75-Inch" for 175 hundredths: how a list shows a size.
inline QString sizeLabel(int hundredths)
{
    return sizeInInches(hundredths) + QStringLiteral("-Inch");
}

// What both lists offer, in order, drawn from the program's size table.
inline QStringList listedLabels()
{
    QStringList labels;
    for (int size : jessamar::patterns::listedSizes)
        labels << sizeLabel(size);
    return labels;
}

// The file a pick of that label opens, with "Gos_Hood_" or "Red-Tailed_Hood_" before it.
inline QStringList listedFiles(const QString& prefix)
{
    QStringList files;
    for (const QString& label : listedLabels())
        files << prefix + label + QStringLiteral(".pdf");
    return files;
}

// The pattern object that a pick of the list's entry at `index` activates.
inline const jessamar::patterns::PatternObject::Row& patternObjectOf(jessamar::documents::Species species, int index)
{
    const int object = jessamar::patterns::patternObjectIndex(species, jessamar::patterns::listedSizes[index]);
    return jessamar::patterns::patternObjects[std::size_t(object)];
}

inline bool isListed(int hundredths)
{
    const auto& sizes = jessamar::patterns::listedSizes;
    return std::find(sizes.begin(), sizes.end(), hundredths) != sizes.end();
}

} // namespace support
