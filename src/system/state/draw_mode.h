// The names of the draw modes: what drawMode holds, what the mode buttons show and select, and
// what the renderer tells apart.
#pragma once

namespace drawModeName {
inline constexpr const char* pset = "PSET";
inline constexpr const char* xorOld = "XOR";
inline constexpr const char* andOld = "AND";
inline constexpr const char* orOld = "OR";
}  // namespace drawModeName
