// The capture buffer of the button and field effects. Each capture is put back within the
// operation that made it, so nothing in it survives from one operation to the next.
#pragma once

#include <array>
#include <cstdint>

inline std::array<std::uint32_t, 2241> scratchImage{};
