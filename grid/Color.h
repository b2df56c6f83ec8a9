#pragma once
#include <cstdint>

// A Windows colour value (blue * 65536 + green * 256 + red), kept as the settings store it.
using Color = uint32_t;

namespace Colors {
inline constexpr Color Black = 0x000000;
inline constexpr Color White = 0xFFFFFF;
inline constexpr Color Yellow = 0x00FFFF;
inline constexpr Color Cyan = 0xFFFF00;
inline constexpr Color Green = 0x00FF00;
inline constexpr Color Red = 0x0000FF;
inline constexpr Color Blue = 0xFF0000;
inline constexpr Color Magenta = 0xFF00FF;
inline constexpr Color DarkBlue = 0x7F0000;
inline constexpr int Red8(Color c) { return c & 0xFF; }
inline constexpr int Green8(Color c) { return (c >> 8) & 0xFF; }
inline constexpr int Blue8(Color c) { return (c >> 16) & 0xFF; }
}  // namespace Colors
