#include "patterns/documents/DocumentSet.h"

#include "patterns/documents/BaseDrawings.h"

namespace jessamar::documents {
namespace {

using enum Species;

// Every document is drawn at the size its name says; the 1.5- and 2.5-inch ones are
// clipped at the printable rectangle like the others.
constexpr DocumentEntry kDocuments[] = {
    {Goshawk, 100, 100, "Gos_Hood_1-Inch.pdf", "D:20020316214043", "D:20020316221216-06'00'", "bdba513127997b6331bd7754bf5fefcc"},
    {Goshawk, 150, 150, "Gos_Hood_1.5-Inch.pdf", "D:20020316082343", "D:20020316114015-06'00'", "c0e10a770e8e8d7ed2dfd8b09c1f9d36"},
    {Goshawk, 175, 175, "Gos_Hood_1.75-Inch.pdf", "D:20020316214620", "D:20020316221247-06'00'", "619c2c3f4fd825c103f4b199881cded5"},
    {Goshawk, 200, 200, "Gos_Hood_2-Inch.pdf", "D:20020316214929", "D:20020316221424-06'00'", "4953f0a3523215dc3db6485948793cb3"},
    {Goshawk, 225, 225, "Gos_Hood_2.25-Inch.pdf", "D:20020316220705", "D:20020316221446-06'00'", "3978db47c2f487476fbde00c84581ce1"},
    {Goshawk, 250, 250, "Gos_Hood_2.5-Inch.pdf", "D:20020316082745", "D:20020316114229-06'00'", "0368fa0c361353b1ea78d2e85ea1e39b"},
    {RedTailedHawk, 100, 100, "Red-Tailed_Hood_1-Inch.pdf", "D:20020316215938", "D:20020316221547-06'00'", "e838f4a3b4bf5699e983189c8efdf1a5"},
    {RedTailedHawk, 150, 150, "Red-Tailed_Hood_1.5-Inch.pdf", "D:20020316082906", "D:20020316153109-06'00'", "ba09ab8f7a0264f248f03b10124b387a"},
    {RedTailedHawk, 175, 175, "Red-Tailed_Hood_1.75-Inch.pdf", "D:20020316220227", "D:20020316221611-06'00'", "800d5ed4cb9d999f613fde95db7eb845"},
    {RedTailedHawk, 200, 200, "Red-Tailed_Hood_2-Inch.pdf", "D:20020316220547", "D:20020316221640-06'00'", "90bc06c9d45e0bab0576b6e7747d98ea"},
    {RedTailedHawk, 225, 225, "Red-Tailed_Hood_2.25-Inch.pdf", "D:20020317082637", "D:20020317082848-06'00'", "3894aec870f7a8015e34ffba8ba1e2a6"},
    {RedTailedHawk, 250, 250, "Red-Tailed_Hood_2.5-Inch.pdf", "D:20020316220906", "D:20020316221722-06'00'", "a9edbeb53649cba30f6b12c1d005953d"},
};

} // namespace

std::span<const DocumentEntry> documentSet() { return kDocuments; }

const BaseDrawing &baseDrawing(Species species)
{
    return species == Species::Goshawk ? goshawkDrawing() : redTailedHawkDrawing();
}

} // namespace jessamar::documents
