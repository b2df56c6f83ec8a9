#pragma once
// Turns Qt key events into Windows virtual-key codes, the codes the program's key tables use.
//
// A virtual key names the physical key, not the character it types: Shift+3 is key 51 with
// Shift, whatever the layout prints on it. On X11 the key's X keycode is looked up in the
// server's current keymap and its unshifted symbol decides the code; elsewhere Qt's key code
// is turned back into the unshifted key it came from.
#include <QKeyEvent>
#include <cstdint>
#include <memory>
#include <string_view>

struct VirtualKey {
    int code = 0;   // Windows virtual-key code; 0 for a key the program has no code for
    int shift = 0;  // 1 Shift, 2 Ctrl, 4 Alt, added up
};

class KeyMapper {
  public:
    KeyMapper();
    ~KeyMapper();
    KeyMapper(const KeyMapper&) = delete;
    KeyMapper& operator=(const KeyMapper&) = delete;

    VirtualKey Map(const QKeyEvent& e);

    // The key a Qt key code came from, assuming a US layout for shifted punctuation
    // (Qt::Key_NumberSign is the 3 key); Qt::KeypadModifier selects the keypad codes.
    static int FromQtKey(int qtKey, Qt::KeyboardModifiers mods);
    // The key whose unshifted (level 1) symbol is `keysym`; 0 for symbols that name no key
    // by themselves (non-Latin letters, dead keys, symbols only ever typed with Shift).
    static int FromKeysym(uint32_t keysym);
    // As above, told the key's shifted symbol too, which sets apart keys whose unshifted
    // symbols clash: the Japanese ro key (\ _) from ¥ (\ |), and ;+ from US ;:.
    static int FromKeysym(uint32_t keysym, uint32_t shiftedKeysym);
    // The key at an XKB key position ("AC01", "AB11", ...) on a US keyboard, for layouts whose
    // symbols name no key (Cyrillic letters, AZERTY's digit row, dead keys).
    static int FromKeyName(std::string_view name);
    // The Shift/Ctrl/Alt sum of Qt modifiers; AltGr counts as Ctrl+Alt, as on Windows, and
    // Meta and Keypad are not part of it.
    static int ShiftFlags(Qt::KeyboardModifiers mods);

  private:
    struct Keyboard;
    std::unique_ptr<Keyboard> keyboard_;
};
