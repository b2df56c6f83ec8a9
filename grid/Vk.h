#pragma once
// Windows virtual-key codes: the program's key events, key table and macros are in these codes
// whatever the front end. Letters and digits are their own characters ('A'..'Z', '0'..'9').
namespace Vk {
enum : int {
    Cancel = 3,
    Back = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Shift = 16,
    Control = 17,
    Menu = 18,  // Alt
    Pause = 19,
    Capital = 20,
    Kanji = 25,
    Escape = 27,
    Convert = 28,
    NonConvert = 29,
    Space = 32,
    Prior = 33,  // PgUp
    Next = 34,   // PgDn
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Select = 41,
    Execute = 43,
    Snapshot = 44,
    Insert = 45,
    Delete = 46,
    Help = 47,
    LWin = 91,
    RWin = 92,
    Apps = 93,  // the context-menu key
    Numpad0 = 96,
    Numpad9 = 105,
    Multiply = 106,
    Add = 107,
    Separator = 108,  // keypad Enter
    Subtract = 109,
    Decimal = 110,
    Divide = 111,
    F1 = 112,
    F2 = 113,
    F3 = 114,
    F4 = 115,
    F5 = 116,
    F6 = 117,
    F7 = 118,
    F8 = 119,
    F9 = 120,
    F10 = 121,
    F11 = 122,
    F12 = 123,
    NumLock = 144,
    Scroll = 145,
    OemNecEqual = 146,
    Oem1 = 186,       // ;: (US), :* (Japanese)
    OemPlus = 187,    // =+ (US), ;+ (Japanese)
    OemComma = 188,   // ,<
    OemMinus = 189,   // -_ (US), -= (Japanese)
    OemPeriod = 190,  // .>
    Oem2 = 191,       // /?
    Oem3 = 192,       // `~ (US), @` (Japanese)
    Oem4 = 219,       // [{
    Oem5 = 220,       // \| (US), ¥| (Japanese)
    Oem6 = 221,       // ]}
    Oem7 = 222,       // '" (US), ^~ (Japanese)
    Oem102 = 226,     // the extra key left of Z (ISO <>), the Japanese ro key \_
    DbeAlphanumeric = 240,
    DbeHiragana = 242,
};
constexpr int Letter(char c) { return c; }  // 'A'..'Z' are their own codes
constexpr int Digit(int n) { return '0' + n; }
constexpr int Numpad(int n) { return Numpad0 + n; }
constexpr int Function(int n) { return F1 + n - 1; }  // F1..F24
}  // namespace Vk
