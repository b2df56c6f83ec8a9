/*
 * Turns terminal input into the program's key, text, mouse, paste and focus events, by two routes
 * that share one US-layout character lookup. Decode feeds bytes to a termpaint parser whose raw
 * filter offers each sequence to KittyKey first; what that declines is decoded by termpaint and
 * goes to Translate. An empty result from KittyKey means the sequence is not its own, whereas an
 * event of kind None means there is nothing to deliver, so the kind has to be checked before an
 * event is used.
 */
#include "frontend/tty/TerminalKeys.h"

#include <termpaint.h>
#include <termpaint_input.h>

#include <array>
#include <cstring>
#include <string_view>

#include "grid/Vk.h"

namespace {

// Modifier bits other than these four are dropped, so a key held with another one acts like the
// plain key.
int ShiftOf(int modifier) {
    int shift = 0;
    if (modifier & TERMPAINT_MOD_SHIFT) shift |= Shift::ShiftKey;
    if (modifier & TERMPAINT_MOD_CTRL) shift |= Shift::Ctrl;
    if (modifier & TERMPAINT_MOD_ALT) shift |= Shift::Alt;
    // AltGr counts as Ctrl+Alt, as on Windows.
    if (modifier & TERMPAINT_MOD_ALTGR) shift |= Shift::Ctrl | Shift::Alt;
    return shift;
}

// Holds the function and not the name, because termpaint hands out its atoms through calls;
// CodeOfAtom makes the call when it compares.
struct AtomCode {
    const char* (*atom)();
    int code;
};

// The array size must match the number of rows. Raising 44 without adding a row would leave a null
// function at the end, which CodeOfAtom would call.
const std::array<AtomCode, 44>& AtomTable() {
    static const std::array<AtomCode, 44> table = {{
        {termpaint_input_enter, Vk::Return},
        {termpaint_input_space, Vk::Space},
        {termpaint_input_tab, Vk::Tab},
        {termpaint_input_backspace, Vk::Back},
        {termpaint_input_context_menu, Vk::Apps},
        {termpaint_input_delete, Vk::Delete},
        {termpaint_input_end, Vk::End},
        {termpaint_input_home, Vk::Home},
        {termpaint_input_insert, Vk::Insert},
        {termpaint_input_page_down, Vk::Next},
        {termpaint_input_page_up, Vk::Prior},
        {termpaint_input_arrow_down, Vk::Down},
        {termpaint_input_arrow_left, Vk::Left},
        {termpaint_input_arrow_right, Vk::Right},
        {termpaint_input_arrow_up, Vk::Up},
        {termpaint_input_numpad_divide, Vk::Divide},
        {termpaint_input_numpad_multiply, Vk::Multiply},
        {termpaint_input_numpad_subtract, Vk::Subtract},
        {termpaint_input_numpad_add, Vk::Add},
        // Told apart from the main Enter, as the key tables do.
        {termpaint_input_numpad_enter, Vk::Separator},
        {termpaint_input_numpad_decimal, Vk::Decimal},
        {termpaint_input_numpad0, Vk::Numpad0},
        {termpaint_input_numpad1, Vk::Numpad0 + 1},
        {termpaint_input_numpad2, Vk::Numpad0 + 2},
        {termpaint_input_numpad3, Vk::Numpad0 + 3},
        {termpaint_input_numpad4, Vk::Numpad0 + 4},
        {termpaint_input_numpad5, Vk::Clear},  // keypad 5 without NumLock
        {termpaint_input_numpad6, Vk::Numpad0 + 6},
        {termpaint_input_numpad7, Vk::Numpad0 + 7},
        {termpaint_input_numpad8, Vk::Numpad0 + 8},
        {termpaint_input_numpad9, Vk::Numpad0 + 9},
        {termpaint_input_escape, Vk::Escape},
        {termpaint_input_f1, Vk::F1},
        {termpaint_input_f2, Vk::F2},
        {termpaint_input_f3, Vk::F3},
        {termpaint_input_f4, Vk::F4},
        {termpaint_input_f5, Vk::F5},
        {termpaint_input_f6, Vk::F6},
        {termpaint_input_f7, Vk::F7},
        {termpaint_input_f8, Vk::F8},
        {termpaint_input_f9, Vk::F9},
        {termpaint_input_f10, Vk::F10},
        {termpaint_input_f11, Vk::F11},
        {termpaint_input_f12, Vk::F12},
    }};
    return table;
}

}  // namespace

// A linear search that tries the address first and the bytes second. `length` bounds the
// comparison, so `atom` itself needs no terminating zero. The result 0 is free to mean "no key",
// and Translate drops such events.
int TerminalKeys::CodeOfAtom(const char* atom, unsigned length) {
    for (const AtomCode& entry : AtomTable()) {
        const char* name = entry.atom();
        // Atoms are unique pointers; the name compares the same where a copy was made.
        if (atom == name || (std::strlen(name) == length && std::memcmp(atom, name, length) == 0)) return entry.code;
    }
    return 0;
}

// The text is set for every character, even where the code stays 0: KittyKey then passes that text
// on as typed input.
KeyEvent TerminalKeys::KeyOfCharacter(char32_t ch) {
    KeyEvent key;
    key.text = QString::fromUcs4(&ch, 1);
    if (ch >= U'a' && ch <= U'z') {
        // A letter's key code is the ASCII value of its capital: 'c' gives 99 - 97 + 65 = 67. 'C'
        // gives 67 as well and differs only in carrying Shift.
        key.keyCode = static_cast<int>(ch - U'a' + U'A');
    } else if (ch >= U'A' && ch <= U'Z') {
        key.keyCode = static_cast<int>(ch);
        key.shift = Shift::ShiftKey;
    } else if (ch >= U'0' && ch <= U'9') {
        key.keyCode = static_cast<int>(ch);
    } else {
        // Punctuation of a US layout: the unshifted symbol, then the shifted one, of each key.
        struct Pair {
            char plain, shifted;
            int code;
        };
        // The branch above has already taken the plain digits, so the digit rows matter here only
        // for their shifted symbols: '%' becomes key '5' with Shift.
        static constexpr Pair keys[] = {
            {'1', '!', '1'},          {'2', '@', '2'},          {'3', '#', '3'},
            {'4', '$', '4'},          {'5', '%', '5'},          {'6', '^', '6'},
            {'7', '&', '7'},          {'8', '*', '8'},          {'9', '(', '9'},
            {'0', ')', '0'},          {';', ':', Vk::Oem1},     {'=', '+', Vk::OemPlus},
            {',', '<', Vk::OemComma}, {'-', '_', Vk::OemMinus}, {'.', '>', Vk::OemPeriod},
            {'/', '?', Vk::Oem2},     {'`', '~', Vk::Oem3},     {'[', '{', Vk::Oem4},
            {'\\', '|', Vk::Oem5},    {']', '}', Vk::Oem6},     {'\'', '"', Vk::Oem7},
        };
        // No symbol stands in two rows, so running on after a match changes nothing.
        for (const Pair& p : keys) {
            if (ch == static_cast<char32_t>(p.plain)) {
                key.keyCode = p.code;
            } else if (ch == static_cast<char32_t>(p.shifted)) {
                key.keyCode = p.code;
                key.shift = Shift::ShiftKey;
            }
        }
    }
    return key;
}

TerminalInput TerminalKeys::Translate(const termpaint_event& event) {
    TerminalInput in;
    switch (event.type) {
        case TERMPAINT_EV_KEY: {
            const int code = CodeOfAtom(event.key.atom, event.key.length);
            if (!code) return in;
            in.kind = TerminalInput::Key;
            in.key.keyCode = code;
            in.key.shift = ShiftOf(event.key.modifier);
            // Space is the one named key that gets text here. Shift leaves it a typed blank, Ctrl
            // or Alt makes it a pure key combination.
            if (code == Vk::Space && !(in.key.shift & (Shift::Ctrl | Shift::Alt))) in.key.text = QStringLiteral(" ");
            return in;
        }
        case TERMPAINT_EV_CHAR: {
            const QString text = QString::fromUtf8(event.c.string, static_cast<qsizetype>(event.c.length));
            const auto ucs = text.toUcs4();
            // Counted in code points and not in QString's UTF-16 units, so a character beyond
            // U+FFFF still passes as one. Several code points together fit no single key and are
            // dropped.
            if (ucs.size() != 1) return in;
            const int shift = ShiftOf(event.c.modifier);
            KeyEvent key = KeyOfCharacter(ucs.front());
            if (key.keyCode == 0) {
                // A character no key of ours types (kana, accented letters): input-line text.
                if (shift & (Shift::Ctrl | Shift::Alt)) return in;
                in.kind = TerminalInput::Text;
                in.text = text;
                return in;
            }
            // Joined, not assigned: KeyOfCharacter may have found a Shift that the terminal did
            // not report. An 'A' with only Alt reported ends as Shift+Alt on the A key.
            key.shift |= shift;
            // A control combination types nothing.
            if (shift & (Shift::Ctrl | Shift::Alt)) key.text.clear();
            in.kind = TerminalInput::Key;
            in.key = key;
            return in;
        }
        case TERMPAINT_EV_MOUSE: {
            in.kind = TerminalInput::Mouse;
            in.mouse.column = event.mouse.x;
            in.mouse.row = event.mouse.y;
            in.mouse.shift = ShiftOf(event.mouse.modifier);
            const int raw = event.mouse.raw_btn_and_flags;
            // Tested before the wheel and button cases, as a move changes no button. `mouse.kind`
            // keeps its default here, so a reader must look at `mouseMove` first.
            if (event.mouse.action == TERMPAINT_MOUSE_MOVE) {
                in.mouseMove = true;
                return in;
            }
            // Raw 64 gives +120 and 65 gives -120; 66 and 67 are ignored. `in` is already marked
            // as Mouse at this point, so ignored events return a fresh value, whose kind is None,
            // instead of `in`. The button switch below does the same.
            if (raw & 64) {
                // Wheel: buttons 4 and 5 (away from and towards the user); others are ignored.
                if (event.mouse.action != TERMPAINT_MOUSE_PRESS || (raw & 3) > 1) return {};
                in.mouse.kind = MouseEvent::Wheel;
                in.mouse.wheelDelta = (raw & 3) == 0 ? 120 : -120;
                return in;
            }
            in.mouse.kind = event.mouse.action == TERMPAINT_MOUSE_PRESS ? MouseEvent::Press : MouseEvent::Release;
            switch (event.mouse.button) {
                case 0: in.mouse.button = MouseEvent::Left; break;
                case 1: in.mouse.button = MouseEvent::Middle; break;
                case 2: in.mouse.button = MouseEvent::Right; break;
                default: return {};  // a release that names no button
            }
            return in;
        }
        case TERMPAINT_EV_PASTE:
            in.kind = TerminalInput::Paste;
            in.text = QString::fromUtf8(event.paste.string, static_cast<qsizetype>(event.paste.length));
            return in;
        case TERMPAINT_EV_MISC:
            // A misc event with neither focus atom keeps kind None and is ignored.
            if (event.misc.atom == termpaint_input_focus_in()) in.kind = TerminalInput::FocusIn;
            if (event.misc.atom == termpaint_input_focus_out()) in.kind = TerminalInput::FocusOut;
            return in;
        default:
            return in;
    }
}

std::optional<TerminalInput> TerminalKeys::KittyKey(std::string_view s) {
    // The shortest sequence that can match is ESC, '[', one digit and 'u', hence four bytes. The
    // loop below walks what lies between the '[' and the final 'u'.
    if (s.size() < 4 || s.substr(0, 2) != "\x1b[" || s.back() != 'u') return std::nullopt;
    // code[:alternates][;modifiers[:event]]u, all decimal
    long fields[2] = {0, 1};
    // A sequence that leaves the event out is a press. The modifier field is preset to 1 in the
    // same way, which stands for no modifiers.
    int event = 1;
    int field = 0;
    bool inSub = false, any = false;
    for (char ch : s.substr(2, s.size() - 3)) {
        if (ch >= '0' && ch <= '9') {
            if (!inSub) {
                // The first digit replaces the field's preset value; otherwise the preset 1 would
                // turn a modifier field of "5" into 15.
                fields[field] = (any ? fields[field] * 10 : 0) + (ch - '0');
                // The highest Unicode code point is the limit. Checking after each digit also
                // keeps a long run of digits from overflowing.
                if (fields[field] > 0x10FFFF) return std::nullopt;
                any = true;
            } else if (field == 1) {
                // Only the part after a colon in the second field is kept, as a single digit,
                // since event types run from 1 to 3. Alternate codes in the first field are read
                // over.
                event = ch - '0';
            }
        } else if (ch == ':') {
            inSub = true;
        } else if (ch == ';') {
            // A third field is not handled here, so the whole sequence is left to termpaint.
            if (++field > 1) return std::nullopt;
            inSub = false;
            any = false;
        } else {
            return std::nullopt;
        }
    }
    TerminalInput in;
    // Returned as an event of kind None and not as nullopt, so that Decode swallows the sequence
    // instead of letting termpaint decode it. A repeat, event 2, goes on like a press.
    if (event == 3) return in;  // a release: the program has no use for it here
    // The protocol sends the modifier bits plus one: a field of 6 gives 5, which is 1 + 4, Shift
    // and Ctrl. Higher bits are not looked at.
    const int bits = static_cast<int>(fields[1]) - 1;
    int shift = 0;
    if (bits & 1) shift |= Shift::ShiftKey;
    if (bits & 2) shift |= Shift::Alt;
    if (bits & 4) shift |= Shift::Ctrl;
    const long code = fields[0];
    struct Functional {
        long code;
        int vk;
    };
    // The kitty protocol's code points: the terminal's own keys, then the keypad's.
    static constexpr Functional functional[] = {
        {13, Vk::Return},       {9, Vk::Tab},           {27, Vk::Escape},
        {127, Vk::Back},        {57399, Vk::Numpad(0)}, {57400, Vk::Numpad(1)},
        {57401, Vk::Numpad(2)}, {57402, Vk::Numpad(3)}, {57403, Vk::Numpad(4)},
        {57404, Vk::Numpad(5)}, {57405, Vk::Numpad(6)}, {57406, Vk::Numpad(7)},
        {57407, Vk::Numpad(8)}, {57408, Vk::Numpad(9)}, {57409, Vk::Decimal},
        {57410, Vk::Divide},    {57411, Vk::Multiply},  {57412, Vk::Subtract},
        {57413, Vk::Add},       {57414, Vk::Separator}, {57417, Vk::Left},
        {57418, Vk::Right},     {57419, Vk::Up},        {57420, Vk::Down},
        {57421, Vk::Prior},     {57422, Vk::Next},      {57423, Vk::Home},
        {57424, Vk::End},       {57425, Vk::Insert},    {57426, Vk::Delete},
        {57427, Vk::Clear},
    };
    // Has to come before the character handling: 9, 13 and 27 would be dropped there as control
    // codes, and 127 would come out as text.
    for (const Functional& f : functional)
        if (f.code == code) {
            in.kind = TerminalInput::Key;
            in.key.keyCode = f.vk;
            in.key.shift = shift;
            return in;
        }
    // These are consumed without an event, as they would otherwise reach the program as
    // unprintable text.
    if (code < 32 || (code >= 57344 && code <= 63743)) return in;  // other private-use keys
    KeyEvent key = KeyOfCharacter(static_cast<char32_t>(code));
    if (key.keyCode == 0) {
        // A character without a key, such as 233 (é), goes on as text, but with Ctrl or Alt it
        // types nothing and is dropped.
        if (shift & (Shift::Ctrl | Shift::Alt)) return in;
        in.kind = TerminalInput::Text;
        in.text = key.text;
        return in;
    }
    // The protocol reports the unshifted key and Shift apart.
    key.shift |= shift;
    if (code == ' ') key.keyCode = Vk::Space;
    // For Shift+A the sequence carries 97;2, so KeyOfCharacter saw a plain 'a'; the text is raised
    // to "A" to agree with the Shift added above.
    if (key.shift & Shift::ShiftKey && code >= 'a' && code <= 'z') key.text = key.text.toUpper();
    // Comes after the upper-casing so that combinations end without text: 97;6 is the A key with
    // Ctrl+Shift and nothing typed.
    if (shift & (Shift::Ctrl | Shift::Alt)) key.text.clear();
    in.kind = TerminalInput::Key;
    in.key = key;
    return in;
}

// Both callbacks run inside termpaint_input_add_data and append to the same vector, so events keep
// the order of the bytes. They are C callbacks that cannot capture, which is why `out` travels as
// the user pointer.
std::vector<TerminalInput> TerminalKeys::Decode(std::string_view bytes) {
    std::vector<TerminalInput> out;
    termpaint_input* input = termpaint_input_new();
    termpaint_input_set_raw_filter_cb(
        input,
        [](void* user, const char* data, unsigned length, bool overflow) -> bool {
            // An overflowing sequence is not complete in `data`, so it is not parsed here.
            if (overflow) return false;
            const auto kitty = KittyKey(std::string_view(data, length));
            if (!kitty) return false;
            // A recognised sequence is reported as handled even when it yields no event; returning
            // false would have termpaint decode it a second time.
            if (kitty->kind != TerminalInput::None) static_cast<std::vector<TerminalInput>*>(user)->push_back(*kitty);
            return true;
        },
        &out);
    termpaint_input_set_event_cb(
        input,
        [](void* user, termpaint_event* event) {
            const TerminalInput in = Translate(*event);
            if (in.kind != TerminalInput::None) static_cast<std::vector<TerminalInput>*>(user)->push_back(in);
        },
        &out);
    termpaint_input_add_data(input, bytes.data(), static_cast<unsigned>(bytes.size()));
    // The parser lives for this one call, so a sequence cut off at the end of `bytes` is discarded
    // with it and cannot be completed by a later call.
    termpaint_input_free(input);
    return out;
}
