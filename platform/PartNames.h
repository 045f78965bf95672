#pragma once

#include <string>
#include <string_view>

namespace jessamar::platform {

// The temporary names under which the hand-over writes a file before it renames it into
// place, on every system: ".NAME.part-" and a suffix of digits and lowercase letters.

// A suffix unique to one write: random, since no other writer's name can be known, not
// even whether it runs in another pid namespace or on another machine sharing the folder.
std::string partSuffix();

template <typename Char>
std::basic_string<Char> partName(std::basic_string_view<Char> fileName)
{
    std::basic_string<Char> name(1, Char('.'));
    name += fileName;
    for (const char c : ".part-" + partSuffix())
        name += Char(c);
    return name;
}

// Whether `name` is such a temporary name (an earlier build's too: its suffix was a pid).
template <typename Char>
bool isPartName(std::basic_string_view<Char> name)
{
    static constexpr Char mark[] = {'.', 'p', 'a', 'r', 't', '-', 0};
    const std::size_t at = name.rfind(mark);
    if (name.size() < 2 || name[0] != Char('.') || at == name.npos || at < 2 || at + 6 == name.size())
        return false;
    for (const Char c : name.substr(at + 6)) {
        if (!((c >= Char('0') && c <= Char('9')) || (c >= Char('a') && c <= Char('z'))))
            return false;
    }
    return true;
}

} // namespace jessamar::platform
