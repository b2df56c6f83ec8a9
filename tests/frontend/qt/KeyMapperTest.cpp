/*
 * Checks the translation of keyboard input into numeric key codes and a modifier mask. Map handles
 * whole Qt key events, while the static functions each resolve one kind of source: a Qt key with
 * modifiers, a keysym, or an XKB key name. They are tested separately because the sources know
 * different things: a symbol depends on the layout, a key name only on the position. In all of
 * them 0 means that no code was found. Each test walks a table of inputs and expected results, so
 * a new key is usually just a new row.
 */
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <QKeySequence>

#include "frontend/qt/KeyMapper.h"

namespace {

constexpr auto kNone = Qt::NoModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;
// Qt marks keypad keys by this modifier and not by keys of their own: Key_0 gives 48 without it
// and 96 with it.
constexpr auto kPad = Qt::KeypadModifier;

// Turns a row into readable text such as "Ctrl+C", so that a failure inside the loop shows which
// row it came from.
std::string Describe(int qtKey, Qt::KeyboardModifiers mods) {
    return QKeySequence(QKeyCombination(mods, Qt::Key(qtKey))).toString().toStdString();
}

}  // namespace

// The modifiers take part in finding the key, not only in the mask. Key_At with Shift is the 2 key
// of a US keyboard, but without Shift it can only be the Japanese key with code 192. Likewise
// Key_Equal gives 187 plain and 189 with Shift. A change to one of these rows should be checked
// against its counterpart.
TEST(KeyMapper, QtKeysWithoutNativeCodes) {
    struct Row {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int code;
        // Bit mask: Shift is 1, Ctrl 2 and Alt 4. Shift with Ctrl gives 3, and AltGr counts as
        // Ctrl with Alt, 6.
        int shift;
    } rows[] = {
        {Qt::Key_A, kNone, 65, 0},
        {Qt::Key_Z, kShift, 90, 1},
        {Qt::Key_C, kCtrl, 67, 2},
        {Qt::Key_C, kAlt, 67, 4},
        {Qt::Key_C, kShift | kCtrl, 67, 3},
        {Qt::Key_C, Qt::MetaModifier, 67, 0},         // the Windows key is no VB modifier
        {Qt::Key_Q, Qt::GroupSwitchModifier, 81, 6},  // AltGr+Q types @ on a German layout
        {Qt::Key_0, kNone, 48, 0},
        {Qt::Key_9, kNone, 57, 0},
        // Shifted US symbols come back as the key they are on.
        {Qt::Key_Exclam, kShift, '1', 1},
        {Qt::Key_At, kShift, '2', 1},
        {Qt::Key_NumberSign, kShift, '3', 1},
        {Qt::Key_Dollar, kShift, '4', 1},
        {Qt::Key_Percent, kShift, '5', 1},
        {Qt::Key_AsciiCircum, kShift, '6', 1},
        {Qt::Key_Ampersand, kShift, '7', 1},
        {Qt::Key_Asterisk, kShift, '8', 1},
        {Qt::Key_ParenLeft, kShift, '9', 1},
        {Qt::Key_ParenRight, kShift, '0', 1},
        {Qt::Key_Greater, kShift, 190, 1},
        {Qt::Key_Less, kShift, 188, 1},
        {Qt::Key_Question, kShift, 191, 1},
        {Qt::Key_QuoteDbl, kShift, 222, 1},
        {Qt::Key_Colon, kShift, 186, 1},
        {Qt::Key_Plus, kShift, 187, 1},
        {Qt::Key_Underscore, kShift, 189, 1},
        {Qt::Key_BraceLeft, kShift, 219, 1},
        {Qt::Key_BraceRight, kShift, 221, 1},
        {Qt::Key_Bar, kShift, 220, 1},
        {Qt::Key_AsciiTilde, kShift, 192, 1},
        // Unshifted punctuation.
        {Qt::Key_Semicolon, kNone, 186, 0},
        {Qt::Key_Equal, kNone, 187, 0},
        {Qt::Key_Comma, kNone, 188, 0},
        {Qt::Key_Minus, kNone, 189, 0},
        {Qt::Key_Period, kNone, 190, 0},
        {Qt::Key_Slash, kNone, 191, 0},
        {Qt::Key_QuoteLeft, kNone, 192, 0},
        {Qt::Key_BracketLeft, kNone, 219, 0},
        {Qt::Key_Backslash, kNone, 220, 0},
        {Qt::Key_BracketRight, kNone, 221, 0},
        {Qt::Key_Apostrophe, kNone, 222, 0},
        // Japanese keys: symbols that only the Japanese layout types unshifted.
        {Qt::Key_yen, kNone, 220, 0},
        {Qt::Key_At, kNone, 192, 0},
        {Qt::Key_Colon, kNone, 186, 0},
        {Qt::Key_AsciiCircum, kNone, 222, 0},
        {Qt::Key_Equal, kShift, 189, 1},  // Shift+- on the Japanese layout
        {Qt::Key_Muhenkan, kNone, 29, 0},
        {Qt::Key_Henkan, kNone, 28, 0},
        // Keypad with NumLock on.
        {Qt::Key_0, kPad, 96, 0},
        {Qt::Key_1, kPad, 97, 0},
        {Qt::Key_9, kPad | kShift, 105, 1},
        {Qt::Key_Asterisk, kPad, 106, 0},
        {Qt::Key_Plus, kPad, 107, 0},
        {Qt::Key_Comma, kPad, 108, 0},
        {Qt::Key_Minus, kPad, 109, 0},
        {Qt::Key_Period, kPad, 110, 0},
        {Qt::Key_Slash, kPad, 111, 0},
        {Qt::Key_Enter, kPad, 108, 0},  // the keypad Enter is the separator key
        // Keypad with NumLock off: the navigation keys, as Windows reports them.
        {Qt::Key_Home, kPad, 36, 0},
        {Qt::Key_End, kPad, 35, 0},
        {Qt::Key_PageUp, kPad, 33, 0},
        {Qt::Key_PageDown, kPad, 34, 0},
        {Qt::Key_Up, kPad, 38, 0},
        {Qt::Key_Insert, kPad, 45, 0},
        {Qt::Key_Delete, kPad, 46, 0},
        {Qt::Key_Clear, kPad, 12, 0},
        // Editing and navigation keys.
        {Qt::Key_Return, kNone, 13, 0},
        {Qt::Key_Return, kCtrl, 13, 2},
        {Qt::Key_Escape, kNone, 27, 0},
        {Qt::Key_Tab, kNone, 9, 0},
        {Qt::Key_Backtab, kShift, 9, 1},
        {Qt::Key_Space, kNone, 32, 0},
        {Qt::Key_Backspace, kNone, 8, 0},
        {Qt::Key_Insert, kNone, 45, 0},
        {Qt::Key_Delete, kNone, 46, 0},
        {Qt::Key_Home, kShift, 36, 1},
        {Qt::Key_End, kNone, 35, 0},
        {Qt::Key_PageUp, kNone, 33, 0},
        {Qt::Key_PageDown, kNone, 34, 0},
        {Qt::Key_Left, kShift, 37, 1},
        {Qt::Key_Up, kNone, 38, 0},
        {Qt::Key_Right, kNone, 39, 0},
        {Qt::Key_Down, kNone, 40, 0},
        {Qt::Key_Menu, kNone, 93, 0},
        {Qt::Key_F1, kNone, 112, 0},
        {Qt::Key_F5, kNone, 116, 0},
        {Qt::Key_F10, kShift, 121, 1},
        {Qt::Key_F12, kCtrl, 123, 2},
        // Keys with no code.
        {Qt::Key_Adiaeresis, kNone, 0, 0},
        {Qt::Key_unknown, kNone, 0, 0},
    };
    KeyMapper mapper;
    for (const auto& row : rows) {
        // This constructor leaves the native scan code at 0, so Map has nothing but the Qt key and
        // the modifiers to go by.
        const QKeyEvent e(QEvent::KeyPress, row.qtKey, row.mods);
        const VirtualKey vk = mapper.Map(e);
        EXPECT_EQ(vk.code, row.code) << Describe(row.qtKey, row.mods);
        EXPECT_EQ(vk.shift, row.shift) << Describe(row.qtKey, row.mods);
        // Without native codes Map must agree with the plain table lookup, so each row is checked
        // by both ways.
        EXPECT_EQ(KeyMapper::FromQtKey(row.qtKey, row.mods), row.code)
            << Describe(row.qtKey, row.mods);
    }
}

// The mask describes the state after the event, while Qt's modifiers may describe the state before
// it. A modifier key therefore sets its own bit on press and clears it on release: releasing Ctrl
// with Ctrl and Shift reported leaves 1. Pressing Shift when Shift is already reported still gives
// 1, so the bit must be set and not added. Other keys take the mask as reported.
TEST(KeyMapper, ModifierKeysCountWhileDown) {
    struct Row {
        QEvent::Type type;
        int qtKey;
        Qt::KeyboardModifiers mods;  // held before the event (X11 reports them so)
        int code;
        int shift;
    } rows[] = {
        {QEvent::KeyPress, Qt::Key_Shift, kNone, 16, 1},
        {QEvent::KeyPress, Qt::Key_Shift, kShift, 16, 1},
        {QEvent::KeyRelease, Qt::Key_Shift, kShift, 16, 0},
        {QEvent::KeyPress, Qt::Key_Control, kNone, 17, 2},
        {QEvent::KeyPress, Qt::Key_Control, kShift, 17, 3},
        {QEvent::KeyRelease, Qt::Key_Control, kCtrl | kShift, 17, 1},
        {QEvent::KeyPress, Qt::Key_Alt, kNone, 18, 4},
        {QEvent::KeyRelease, Qt::Key_Alt, kAlt, 18, 0},
        {QEvent::KeyPress, Qt::Key_AltGr, kNone, 18, 6},  // AltGr is Ctrl+Alt
        {QEvent::KeyRelease, Qt::Key_A, kShift, 65, 1},
    };
    // One mapper sees all rows in turn, yet the mask must come from the current event alone. The
    // AltGr press is never released, and the next row still expects 1 for Shift and no leftover
    // Ctrl or Alt.
    KeyMapper mapper;
    for (const auto& row : rows) {
        const QKeyEvent e(row.type, row.qtKey, row.mods);
        const VirtualKey vk = mapper.Map(e);
        EXPECT_EQ(vk.code, row.code) << Describe(row.qtKey, row.mods);
        EXPECT_EQ(vk.shift, row.shift) << Describe(row.qtKey, row.mods) << " type " << row.type;
    }
}

// Looks up the symbol a key types without Shift. Results may differ from the Qt key table for the
// same key or symbol, so the two can't be merged blindly: keypad Enter is 13 here and 108 there,
// and '<' is 226 as a key of its own here but 188 as a shifted comma there. Letters give the same
// code in either case.
TEST(KeyMapper, UnshiftedKeysyms) {
    struct Row {
        uint32_t keysym;
        int code;
    } rows[] = {
        {XKB_KEY_a, 65},
        {XKB_KEY_z, 90},
        {XKB_KEY_Y, 89},
        {XKB_KEY_0, 48},
        {XKB_KEY_3, 51},
        {XKB_KEY_period, 190},
        {XKB_KEY_comma, 188},
        {XKB_KEY_slash, 191},
        {XKB_KEY_semicolon, 186},
        {XKB_KEY_equal, 187},
        {XKB_KEY_minus, 189},
        {XKB_KEY_grave, 192},
        {XKB_KEY_bracketleft, 219},
        {XKB_KEY_backslash, 220},
        {XKB_KEY_bracketright, 221},
        {XKB_KEY_apostrophe, 222},
        {XKB_KEY_less, 226},
        // Japanese layout.
        {XKB_KEY_yen, 220},
        {XKB_KEY_colon, 186},
        {XKB_KEY_at, 192},
        {XKB_KEY_asciicircum, 222},
        {XKB_KEY_Zenkaku_Hankaku, 25},
        {XKB_KEY_Henkan, 28},
        {XKB_KEY_Muhenkan, 29},
        // German layout: + is a key of its own.
        {XKB_KEY_plus, 187},
        // Keypad, with and without NumLock.
        {XKB_KEY_KP_0, 96},
        {XKB_KEY_KP_1, 97},
        {XKB_KEY_KP_9, 105},
        {XKB_KEY_KP_Multiply, 106},
        {XKB_KEY_KP_Add, 107},
        {XKB_KEY_KP_Separator, 108},
        {XKB_KEY_KP_Subtract, 109},
        {XKB_KEY_KP_Decimal, 110},
        {XKB_KEY_KP_Divide, 111},
        {XKB_KEY_KP_Enter, 13},
        {XKB_KEY_KP_End, 35},
        {XKB_KEY_KP_Home, 36},
        {XKB_KEY_KP_Prior, 33},
        {XKB_KEY_KP_Next, 34},
        {XKB_KEY_KP_Left, 37},
        {XKB_KEY_KP_Begin, 12},
        {XKB_KEY_KP_Insert, 45},
        {XKB_KEY_KP_Delete, 46},
        // Function, editing and modifier keys.
        {XKB_KEY_F1, 112},
        {XKB_KEY_F5, 116},
        {XKB_KEY_F12, 123},
        {XKB_KEY_Return, 13},
        {XKB_KEY_Escape, 27},
        {XKB_KEY_Tab, 9},
        {XKB_KEY_ISO_Left_Tab, 9},
        {XKB_KEY_space, 32},
        {XKB_KEY_BackSpace, 8},
        {XKB_KEY_Insert, 45},
        {XKB_KEY_Delete, 46},
        {XKB_KEY_Home, 36},
        {XKB_KEY_End, 35},
        {XKB_KEY_Prior, 33},
        {XKB_KEY_Next, 34},
        {XKB_KEY_Left, 37},
        {XKB_KEY_Up, 38},
        {XKB_KEY_Right, 39},
        {XKB_KEY_Down, 40},
        {XKB_KEY_Menu, 93},
        {XKB_KEY_Shift_L, 16},
        {XKB_KEY_Shift_R, 16},
        {XKB_KEY_Control_L, 17},
        {XKB_KEY_Control_R, 17},
        {XKB_KEY_Alt_L, 18},
        {XKB_KEY_ISO_Level3_Shift, 18},
        // Symbols that name no key of their own: the caller falls back to the key position.
        {XKB_KEY_numbersign, 0},
        {XKB_KEY_ampersand, 0},
        {XKB_KEY_adiaeresis, 0},
        {XKB_KEY_dead_circumflex, 0},
        {XKB_KEY_Cyrillic_ef, 0},
        {XKB_KEY_NoSymbol, 0},
    };
    // The keysym is printed in hexadecimal, the notation used in the xkbcommon header, which makes
    // a failing row easy to find.
    for (const auto& row : rows)
        EXPECT_EQ(KeyMapper::FromKeysym(row.keysym), row.code) << std::hex << row.keysym;
}

// Some keys share their plain symbol and differ only in the shifted one. A backslash alone gives
// 220, but paired with an underscore it is the Japanese key 226; a semicolon alone gives 186, but
// paired with a plus it is 187. Where the plain symbol is clear enough, as with 3 or the period,
// the second symbol must not change the result.
TEST(KeyMapper, KeysTellApartByTheirShiftedSymbol) {
    struct Row {
        // Both symbols belong to the same physical key: what it types without and with Shift.
        uint32_t plain, shifted;
        int code;
    } rows[] = {
        {XKB_KEY_backslash, XKB_KEY_underscore, 226},  // Japanese ro key
        {XKB_KEY_backslash, XKB_KEY_bar, 220},         // US \ and the Japanese ¥ key
        {XKB_KEY_yen, XKB_KEY_bar, 220},
        {XKB_KEY_semicolon, XKB_KEY_plus, 187},   // Japanese ;+
        {XKB_KEY_semicolon, XKB_KEY_colon, 186},  // US ;:
        {XKB_KEY_colon, XKB_KEY_asterisk, 186},   // Japanese :*
        {XKB_KEY_minus, XKB_KEY_equal, 189},      // Japanese -=
        {XKB_KEY_3, XKB_KEY_numbersign, 51},
        {XKB_KEY_period, XKB_KEY_greater, 190},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KeyMapper::FromKeysym(row.plain, row.shifted), row.code)
            << std::hex << row.plain << " " << row.shifted;
}

// Key names state a place on the keyboard: two letters for the row and two digits for the column.
// The codes are those of a US keyboard at that place, so AD01 is Q whatever the active layout
// types there. This gives an answer where the symbol has none, as with Cyrillic letters.
TEST(KeyMapper, KeyPositions) {
    struct Row {
        // The last rows probe the limits. AE14 and AB00 lie just past the end and before the start
        // of their rows, and FK99 has a valid prefix with a number out of range: counting on from
        // FK01 = 112 would give 210, but 0 is expected. Empty and unknown names must give 0 as
        // well.
        const char* name;
        int code;
    } rows[] = {
        {"AE01", '1'},
        {"AE10", '0'},
        {"AE11", 189},
        {"AE12", 187},
        {"AE13", 220},
        {"AD01", 'Q'},
        {"AD10", 'P'},
        {"AD11", 219},
        {"AD12", 221},
        {"AC01", 'A'},
        {"AC09", 'L'},
        {"AC10", 186},
        {"AC11", 222},
        {"AB01", 'Z'},
        {"AB07", 'M'},
        {"AB08", 188},
        {"AB09", 190},
        {"AB10", 191},
        {"AB11", 226},
        {"TLDE", 192},
        {"BKSL", 220},
        {"LSGT", 226},
        {"FK01", 112},
        {"FK12", 123},
        {"KP7", 103},
        {"KPDL", 110},
        {"SPCE", 32},
        {"RTRN", 13},
        {"NFER", 29},
        {"XFER", 28},
        // Not keys.
        {"AE14", 0},
        {"AB00", 0},
        {"AF01", 0},
        {"FK99", 0},
        {"", 0},
        {"XXXX", 0},
    };
    for (const auto& row : rows) EXPECT_EQ(KeyMapper::FromKeyName(row.name), row.code) << row.name;
}

// The scan code outranks the Qt key here. Key_Backslash alone would give 220 and a shifted
// Key_Underscore 189, but scan code 97 makes both of them 226. The rows for 12 and 60 show that
// ordinary keys give the same code by position as by symbol.
TEST(KeyMapper, ScanCodesOffX11NamePositions) {
    // Off X11 a scan code is an evdev keycode + 8. The Japanese ro key (evdev 89) types a
    // backslash that Qt cannot tell from the ¥ key (evdev 124); the Cyrillic ф key is the A key.
    struct Row {
        // Eight more than the evdev keycode: 97 is 89 + 8 and 132 is 124 + 8. Passing the bare
        // evdev number would name a different key.
        quint32 scanCode;
        int qtKey;
        Qt::KeyboardModifiers mods;
        int code;
    } rows[] = {
        {97, Qt::Key_Backslash, kNone, 226},
        {97, Qt::Key_Underscore, kShift, 226},
        {132, Qt::Key_Backslash, kNone, 220},
        {132, Qt::Key_Bar, kShift, 220},
        {38, 0x0444, kNone, 'A'},  // Cyrillic ef
        {12, Qt::Key_NumberSign, kShift, '3'},
        {60, Qt::Key_Greater, kShift, 190},
    };
    KeyMapper mapper;
    for (const auto& row : rows) {
        // The two zeros are the native virtual key and native modifiers, so the scan code is the
        // only native hint. The mask is not compared here, since this test is about positions.
        const QKeyEvent e(QEvent::KeyPress, row.qtKey, row.mods, row.scanCode, 0, 0);
        EXPECT_EQ(mapper.Map(e).code, row.code) << "scan code " << row.scanCode;
    }
}
