/*
 * Turns raw terminal bytes into input events with TerminalKeys::Decode and compares them with the
 * expected keys, text and mouse actions. One table of sequences covers several terminals, and
 * every entry must give exactly one key event. Further tests cover when a key carries text, how
 * mouse reports become cells and buttons, and which sequences must give nothing. Decode is handed
 * only the bytes, so a sequence has to mean the same whichever terminal sent it.
 */
#include <gtest/gtest.h>

#include "frontend/tty/TerminalKeys.h"
#include "grid/Vk.h"

namespace {

// The modifiers are combined with |, so a case can expect two at once, as S | C does.
constexpr int S = Shift::ShiftKey, C = Shift::Ctrl, A = Shift::Alt;
// Counts from 1 and relies on the function key codes being consecutive: F(12) is Vk::F1 + 11.
constexpr int F(int n) { return Vk::F1 + n - 1; }

// The terminal's name only labels a failure. The code is that of the key on a US layout, not of
// the character: "a" and "A" both expect 'A' and differ in S, and "#" expects '3' with S.
struct KeyCase {
    const char* terminal;
    const char* bytes;
    int code;
    int shift;
};

// What xterm, the Linux console, tmux and kitty (its keyboard protocol, and the CSI u form
// tmux sends with extended keys) send for the keys the program's tables use.
const KeyCase kKeys[] = {
    {"xterm", "\x1b[A", Vk::Up, 0},
    {"xterm", "\x1b[1;2A", Vk::Up, S},
    {"xterm", "\x1b[1;5B", Vk::Down, C},
    {"xterm", "\x1b[1;3C", Vk::Right, A},
    {"xterm", "\x1b[1;6D", Vk::Left, S | C},
    {"xterm", "\x1bOA", Vk::Up, 0},  // application cursor keys
    {"xterm", "\x1b[2~", Vk::Insert, 0},
    {"xterm", "\x1b[3~", Vk::Delete, 0},
    {"xterm", "\x1b[3;5~", Vk::Delete, C},
    {"xterm", "\x1b[H", Vk::Home, 0},
    {"xterm", "\x1b[F", Vk::End, 0},
    {"xterm", "\x1b[1;2H", Vk::Home, S},
    {"xterm", "\x1b[5~", Vk::Prior, 0},
    {"xterm", "\x1b[6;2~", Vk::Next, S},
    {"xterm", "\x1bOP", F(1), 0},
    {"xterm", "\x1b[1;2P", F(1), S},
    {"xterm", "\x1b[1;5P", F(1), C},
    {"xterm", "\x1b[15~", F(5), 0},
    {"xterm", "\x1b[15;5~", F(5), C},
    {"xterm", "\x1b[21;3~", F(10), A},
    {"xterm", "\x1b[24;2~", F(12), S},
    {"xterm", "\x1bOM", Vk::Separator, 0},  // keypad Enter
    {"xterm", "\r", Vk::Return, 0},
    {"xterm", "\x1b[27;5;13~", Vk::Return, C},  // modifyOtherKeys
    {"xterm", "\t", Vk::Tab, 0},
    {"xterm", "\x1b[Z", Vk::Tab, S},
    {"xterm", "\x7f", Vk::Back, 0},
    {"xterm", " ", Vk::Space, 0},
    {"xterm", "\x01", 'A', C},
    {"xterm", "\x1b" "a", 'A', A},
    {"xterm", "a", 'A', 0},
    {"xterm", "A", 'A', S},
    {"xterm", "3", '3', 0},
    {"xterm", "#", '3', S},
    {"xterm", "/", 191, 0},
    {"linux", "\x1b[[A", F(1), 0},
    {"linux", "\x1b[[E", F(5), 0},
    {"linux", "\x1b[25~", F(1), S},  // the console's F13 is Shift+F1
    {"linux", "\x1b[1~", Vk::Home, 0},
    {"linux", "\x1b[4~", Vk::End, 0},
    {"linux", "\x1b[17~", F(6), 0},
    {"tmux", "\x1b[1~", Vk::Home, 0},
    {"tmux", "\x1b[4~", Vk::End, 0},
    {"tmux", "\x1b[1;5A", Vk::Up, C},
    {"tmux", "\x1b[13;5u", Vk::Return, C},
    {"tmux", "\x1b[9;5u", Vk::Tab, C},
    {"kitty", "\x1b[13u", Vk::Return, 0},
    {"kitty", "\x1b[13;2u", Vk::Return, S},
    {"kitty", "\x1b[57414u", Vk::Separator, 0},
    {"kitty", "\x1b[57414;5u", Vk::Separator, C},
    {"kitty", "\x1b[27u", Vk::Escape, 0},
    {"kitty", "\x1b[97;5u", 'A', C},
    {"kitty", "\x1b[97;7u", 'A', C | A},
    {"kitty", "\x1b[49;3u", '1', A},
    {"kitty", "\x1b[57399u", 96, 0},  // keypad 0
    {"kitty", "\x1b[57419;2u", Vk::Up, S},  // the keypad's Up
    {"kitty", "\x1b[127;5u", Vk::Back, C},
    {"kitty", "\x1b[1;5A", Vk::Up, C},
    {"kitty", "\x1b[15;2~", F(5), S},
};

}  // namespace

TEST(TerminalKeysTest, SequencesOfEachTerminalGiveTheKeyAndItsModifiers) {
    for (const KeyCase& k : kKeys) {
        const auto events = TerminalKeys::Decode(k.bytes);
        // A second event would mean that a sequence was split, for instance Alt+A into Esc and a
        // letter. The assertion also guards the events[0] below, and PrintToString makes the
        // control bytes readable in the message.
        ASSERT_EQ(events.size(), 1u) << k.terminal << " " << testing::PrintToString(std::string(k.bytes));
        EXPECT_EQ(events[0].kind, TerminalInput::Key) << k.terminal << " " << testing::PrintToString(std::string(k.bytes));
        EXPECT_EQ(events[0].key.keyCode, k.code) << k.terminal << " " << testing::PrintToString(std::string(k.bytes));
        // In the CSI forms the modifier parameter is 1 plus Shift 1, Alt 2 and Ctrl 4. So
        // "\x1b[1;6D" is 6 - 1 = 5, Shift and Ctrl, and "\x1b[97;7u" is 7 - 1 = 6, Alt and Ctrl.
        EXPECT_EQ(events[0].key.shift, k.shift) << k.terminal << " " << testing::PrintToString(std::string(k.bytes));
    }
}

TEST(TerminalKeysTest, TypedCharactersKeepTheirTextOnlyWithoutCtrlOrAlt) {
    // at(0) throws when nothing was decoded, so an empty result fails the test instead of being
    // read out of bounds.
    auto one = [](const char* bytes) { return TerminalKeys::Decode(bytes).at(0); };
    EXPECT_EQ(one("a").key.text, QStringLiteral("a"));
    EXPECT_EQ(one("A").key.text, QStringLiteral("A"));
    EXPECT_EQ(one(" ").key.text, QStringLiteral(" "));
    // Ctrl+A and Alt+A still report the key 'A', but with no text that could be taken as a typed
    // letter.
    EXPECT_TRUE(one("\x01").key.text.isEmpty());
    EXPECT_TRUE(one("\x1b" "a").key.text.isEmpty());
    // A character no key of a US layout types goes to the input line as text.
    const TerminalInput kana = one("\xe3\x81\x82");
    // The three bytes are one UTF-8 character. Its text is in the event's own text member, not in
    // key.text.
    EXPECT_EQ(kana.kind, TerminalInput::Text);
    EXPECT_EQ(kana.text, QStringLiteral("あ"));
    // Several keys in one read come out in order.
    const auto keys = TerminalKeys::Decode("ab\x1b[B");
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[2].key.keyCode, Vk::Down);
}

TEST(TerminalKeysTest, SgrMouseReportsGiveCellsButtonsAndTheWheel) {
    struct MouseCase {
        const char* bytes;
        MouseEvent::Kind kind;
        int button, column, row, wheel, shift;
    };
    // Reports count columns and rows from 1 and the events from 0, so 10;5 becomes column 9, row
    // 4. In the first number 0, 1 and 2 are left, middle and right, 4 adds Shift, 16 adds Ctrl,
    // and 64 and 65 are the wheel up and down. A final M is a press, m a release.
    const MouseCase cases[] = {
        {"\x1b[<0;10;5M", MouseEvent::Press, MouseEvent::Left, 9, 4, 0, 0},
        {"\x1b[<0;10;5m", MouseEvent::Release, MouseEvent::Left, 9, 4, 0, 0},
        {"\x1b[<2;1;1M", MouseEvent::Press, MouseEvent::Right, 0, 0, 0, 0},
        {"\x1b[<1;3;3M", MouseEvent::Press, MouseEvent::Middle, 2, 2, 0, 0},
        {"\x1b[<4;3;3M", MouseEvent::Press, MouseEvent::Left, 2, 2, 0, S},
        {"\x1b[<16;3;3M", MouseEvent::Press, MouseEvent::Left, 2, 2, 0, C},
        {"\x1b[<64;30;7M", MouseEvent::Wheel, MouseEvent::NoButton, 29, 6, 120, 0},
        {"\x1b[<65;30;7M", MouseEvent::Wheel, MouseEvent::NoButton, 29, 6, -120, 0},
    };
    for (const MouseCase& m : cases) {
        const auto events = TerminalKeys::Decode(m.bytes);
        // Adding 1 skips the Esc byte, so that the message does not send a control sequence to the
        // terminal running the test.
        ASSERT_EQ(events.size(), 1u) << m.bytes + 1;
        const TerminalInput& in = events[0];
        EXPECT_EQ(in.kind, TerminalInput::Mouse) << m.bytes + 1;
        EXPECT_FALSE(in.mouseMove) << m.bytes + 1;
        EXPECT_EQ(in.mouse.kind, m.kind) << m.bytes + 1;
        EXPECT_EQ(in.mouse.button, m.button) << m.bytes + 1;
        EXPECT_EQ(in.mouse.column, m.column) << m.bytes + 1;
        EXPECT_EQ(in.mouse.row, m.row) << m.bytes + 1;
        EXPECT_EQ(in.mouse.wheelDelta, m.wheel) << m.bytes + 1;
        EXPECT_EQ(in.mouse.shift, m.shift) << m.bytes + 1;
    }
    // Movement with no button is news of a cell, never a click.
    const auto move = TerminalKeys::Decode("\x1b[<35;3;4M");
    ASSERT_EQ(move.size(), 1u);
    // 35 is 32 for movement plus 3 for no button.
    EXPECT_TRUE(move[0].mouseMove);
}

TEST(TerminalKeysTest, KittyReleasesAndMalformedSequencesGiveNoKey) {
    // The first is a release: the 3 after the colon is the event type. The second is the left
    // Shift key reported by itself.
    for (const char* bytes : {"\x1b[97;1:3u", "\x1b[57441u"}) {
        const auto events = TerminalKeys::Decode(bytes);
        EXPECT_TRUE(events.empty()) << bytes + 1;
    }
    // The three rejected forms are a number too large for 32 bits, a fourth parameter, and a byte
    // after the final u.
    EXPECT_FALSE(TerminalKeys::KittyKey("\x1b[99999999999u"));
    EXPECT_FALSE(TerminalKeys::KittyKey("\x1b[1;2;3;4u"));
    EXPECT_FALSE(TerminalKeys::KittyKey("\x1b[u1"));
}
