#pragma once
// Windows virtual-key codes the boxes react to.
namespace Vk {
enum : int {
    Back = 8,
    Tab = 9,
    Return = 13,
    Shift = 16,
    Control = 17,
    Menu = 18,
    Escape = 27,
    Space = 32,
    Prior = 33,  // PgUp
    Next = 34,   // PgDn
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    Separator = 108,  // keypad Enter
    F1 = 112,
};
constexpr int Letter(char c) { return c; }  // 'A'..'Z' are their own codes
}  // namespace Vk
