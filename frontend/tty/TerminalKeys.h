#pragma once
// Turns the terminal's decoded input (termpaint events) into the program's key and mouse events:
// Windows virtual-key codes naming the key, as the key tables expect, with Shift/Ctrl/Alt.
//
// A terminal sends characters, not keys, so a character stands for the key of a US layout
// that types it: "A" is the A key with Shift, "!" the 1 key with Shift.
#include <QString>
#include <termpaint_event.h>

#include <optional>
#include <string_view>
#include <vector>

#include "grid/KeyEvent.h"
#include "grid/MouseEvent.h"


// What one terminal event means to the program.
struct TerminalInput {
    enum Kind { None, Key, Text, Mouse, Paste, FocusIn, FocusOut };
    Kind kind = None;
    KeyEvent key;       // Key
    QString text;       // Text (a character no key stands for), Paste
    MouseEvent mouse;   // Mouse
    bool mouseMove = false;  // Mouse: the pointer moved (no button changed)
};

class TerminalKeys {
  public:
    // The program's meaning of one decoded event; None for what the program ignores.
    static TerminalInput Translate(const termpaint_event& event);
    // The key code of a key atom of termpaint (Enter, ArrowUp, F5, NumpadEnter, ...); 0 if none.
    static int CodeOfAtom(const char* atom, unsigned length);
    // The key and its Shift for a character typed on a US layout; code 0 for others.
    static KeyEvent KeyOfCharacter(char32_t ch);
    // The kitty keyboard protocol's "CSI code ; modifiers u" form, also what tmux sends with
    // extended keys; termpaint leaves most of it undecoded. Nothing for other sequences.
    static std::optional<TerminalInput> KittyKey(std::string_view sequence);
    // Bytes from a terminal decoded as the session decodes them (without the answers to its
    // own queries); what a sequence still waits for stays undecoded.
    static std::vector<TerminalInput> Decode(std::string_view bytes);
};
