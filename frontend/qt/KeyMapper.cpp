/*
 * Translates Qt key events into Windows virtual key codes and a Shift/Ctrl/Alt bit set. Map asks
 * several sources in turn, and a code of 0 from one of them means "unknown, try the next". On X11
 * the symbol comes from a copy of the server's keymap, with the key's position name as a fallback.
 * Elsewhere the Qt key decides, helped by position names from a fixed keymap. The nested Keyboard
 * owns the xkbcommon objects and sets itself up on the first key event; a native event filter only
 * marks its keymap copy stale, and the next key fetches a new one.
 */
#include "frontend/qt/KeyMapper.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <span>

#include "grid/Vk.h"

namespace {

// XKB event kinds, from the protocol (xcb/xkb.h does not compile as C++).
constexpr uint8_t kXkbNewKeyboardNotify = 0;
constexpr uint8_t kXkbMapNotify = 1;

// X core event state: modifier bits and the keyboard group in bits 13-14.
constexpr uint32_t kCoreShiftMask = XCB_MOD_MASK_SHIFT;
constexpr uint32_t kCoreLockMask = XCB_MOD_MASK_LOCK;
// The low eight bits are the core modifiers: Shift, Lock, Control and Mod1 to Mod5. Masking with
// this drops the pointer button and group bits above them.
constexpr uint32_t kCoreModsMask = 0xff;
// A state of 0x2000 gives group 1 and 0x4000 gives group 2.
uint32_t CoreGroup(uint32_t state) { return (state >> 13) & 3; }

// The keypad symbols lie in one numeric block, which includes the navigation ones such as KP_Home,
// so both NumLock forms of a key are recognised.
bool IsKeypadKeysym(uint32_t sym) { return sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_Equal; }

}  // namespace

// What is known about the keyboard: on X11 the server's keymap, kept until the server says
// it changed; elsewhere a plain US keymap that only names key positions.
struct KeyMapper::Keyboard : QAbstractNativeEventFilter {
    bool probed = false;
    xcb_connection_t* connection = nullptr;  // set on X11 only
    int32_t device = -1;
    // The event number the server assigned to the XKB extension; 0 until Probe has learned it,
    // which nativeEventFilter takes as "no XKB events".
    uint8_t xkbFirstEvent = 0;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;  // scratch state for keypad keys
    // Starts true so that the first key on X11 loads the keymap.
    bool stale = true;
    // Time since the last fetch, which lets FromX11 limit how often a symbol mismatch reloads the
    // keymap.
    QElapsedTimer sinceFetch;
    xkb_keymap* positions = nullptr;  // off X11: key names of evdev keycodes
    bool positionsTried = false;

    // The connection is Qt's and is not closed here. The base class destructor takes the event
    // filter out of the application.
    ~Keyboard() override {
        if (state) xkb_state_unref(state);
        if (keymap) xkb_keymap_unref(keymap);
        if (positions) xkb_keymap_unref(positions);
        if (context) xkb_context_unref(context);
    }

    // Creates the context when it is first needed; both the X11 keymap and the position keymap use
    // it. The flag keeps environment variables from supplying default rule names.
    bool Context() {
        if (!context) {
            context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
            if (context) xkb_context_set_log_level(context, XKB_LOG_LEVEL_CRITICAL);
        }
        return context != nullptr;
    }

    // Does its work once, but not before the application object exists; an earlier call leaves
    // probed false so that a later one tries again. If a step fails, connection stays null and Map
    // uses the path for other platforms.
    void Probe() {
        if (probed || !qGuiApp) return;
        probed = true;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection() || !Context()) return;
        xcb_connection_t* c = x11->connection();
        if (!xkb_x11_setup_xkb_extension(
                c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &xkbFirstEvent, nullptr))
            return;
        device = xkb_x11_get_core_keyboard_device_id(c);
        if (device < 0) return;
        // Set only after the context, the extension and the device are all in place, so a non-null
        // connection tells Map that Fetch has what it needs.
        connection = c;
        // Qt already asks the server for keymap change events; we only listen in.
        qGuiApp->installNativeEventFilter(this);
    }

    // Returns false on every path, so Qt still handles the event. It only sets a flag, which
    // leaves the round trips to the server to the next key press and lets a burst of change events
    // cost a single fetch.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client and is not part of the event number:
        // 0xA2 becomes 34, a mapping notify.
        const uint8_t kind = ev->response_type & 0x7f;
        if (kind == XCB_MAPPING_NOTIFY) {
            stale = true;
        } else if (xkbFirstEvent && kind == xkbFirstEvent) {
            const uint8_t xkbType = ev->pad0;  // every XKB event carries its kind here
            if (xkbType == kXkbNewKeyboardNotify || xkbType == kXkbMapNotify) stale = true;
        }
        return false;
    }

    // Needs connection, context and device from Probe. The scratch state belongs to one keymap, so
    // the two are replaced together.
    void Fetch() {
        if (state) xkb_state_unref(state);
        if (keymap) xkb_keymap_unref(keymap);
        state = nullptr;
        keymap = xkb_x11_keymap_new_from_device(context, connection, device,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (keymap) state = xkb_state_new(keymap);
        // Cleared even when the fetch failed. keymap is then null, and FromX11 returns 0 without
        // asking the server again until a change event arrives.
        stale = false;
        sinceFetch.start();
    }

    // Level 0 is the unshifted symbol and level 1 normally the one with Shift. A level the key
    // lacks gives NoSymbol, and of several symbols on one level only the first counts.
    uint32_t SymAt(xkb_keycode_t key, xkb_layout_index_t group, xkb_level_index_t level) const {
        const xkb_keysym_t* syms = nullptr;
        int n = xkb_keymap_key_get_syms_by_level(keymap, key, group, level, &syms);
        return n > 0 ? syms[0] : XKB_KEY_NoSymbol;
    }

    // Whether `sym`, the symbol the key typed, is on the key in our keymap; when it is not,
    // our copy is older than the server's.
    bool Holds(xkb_keycode_t key, xkb_layout_index_t group, uint32_t sym) const {
        // An event without a symbol offers nothing to compare, so it must not cause a refetch.
        if (sym == XKB_KEY_NoSymbol) return true;
        // Letters are compared without case, since Caps Lock can produce a capital where a level
        // holds only the small letter.
        const uint32_t lower = xkb_keysym_to_lower(sym);
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, key, group);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const uint32_t s = SymAt(key, group, level);
            if (s == sym || xkb_keysym_to_lower(s) == lower) return true;
        }
        return false;
    }

    xkb_layout_index_t Group(xkb_keycode_t key, uint32_t coreState) const {
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, key);
        if (layouts == 0) return XKB_LAYOUT_INVALID;
        // With two layouts on the key, group 2 becomes 0 and group 3 becomes 1.
        return CoreGroup(coreState) % layouts;  // XKB wraps a group the key lacks
    }

    // The key code from the X keymap, or 0 when the keymap does not know the key.
    int FromX11(const QKeyEvent& e) {
        // On X11 Qt passes on the raw event here: the scan code is the X keycode, the native
        // modifiers are the core state and the native virtual key is the keysym.
        const xkb_keycode_t key = e.nativeScanCode();
        const uint32_t core = e.nativeModifiers();
        if (stale) Fetch();
        if (!keymap) return 0;
        xkb_layout_index_t group = Group(key, core);
        const bool current = group != XKB_LAYOUT_INVALID && Holds(key, group, e.nativeVirtualKey());
        // A change event may not have been seen yet, so a symbol that is missing from the key
        // leads to a new fetch. The one-second limit keeps a key that never matches from reloading
        // the keymap on every press.
        if (!current && sinceFetch.elapsed() >= 1000) {
            Fetch();
            if (!keymap) return 0;
            // The new keymap may give the key a different number of layouts, so the old group no
            // longer applies.
            group = Group(key, core);
        }
        if (group == XKB_LAYOUT_INVALID) return 0;
        // Taking the unshifted symbol makes the code independent of Shift, as virtual key codes
        // are: the key for 1 and ! gives '1' either way.
        const uint32_t plain = SymAt(key, group, 0);
        if (IsKeypadKeysym(plain)) {
            // Keypad keys follow NumLock, as on Windows; Shift still selects the Shift table.
            xkb_state_update_mask(state, core & kCoreModsMask & ~(kCoreShiftMask | kCoreLockMask),
                                  0, 0, 0, 0, group);
            // The mask above keeps the NumLock bit and drops Shift and Lock. Keypad 7 therefore
            // gives KP_7 and Numpad0 + 7 with NumLock on, and KP_Home and Home with it off.
            return KeyMapper::FromKeysym(xkb_state_key_get_one_sym(state, key));
        }
        // The shifted symbol goes along because it tells some Japanese keys from US keys with the
        // same unshifted symbol.
        int code = KeyMapper::FromKeysym(plain, SymAt(key, group, 1));
        // Symbols outside the table, such as Cyrillic letters or the German ü, fall back to the
        // position. The ü key is AD11 and so becomes Oem4.
        if (code == 0) {
            const char* name = xkb_keymap_key_get_name(keymap, key);
            if (name) code = KeyMapper::FromKeyName(name);
        }
        return code;
    }

    // Off X11 a native scan code is an evdev keycode + 8, which names a key position.
    std::string_view PositionName(uint32_t scanCode) {
        // Loads the keymap once and remembers a failure too, so a missing keymap is not searched
        // for again at each key.
        if (!positionsTried) {
            positionsTried = true;
            if (Context()) {
                // Only key names are read from this keymap, so its US symbols do not influence the
                // result. Evdev code 16 arrives as scan code 24 and is named AD01, which
                // FromKeyName turns into 'Q'.
                const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
                positions = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
            }
        }
        // An unknown code gives an empty view, for which FromKeyName returns 0. The text belongs
        // to xkbcommon and must not be freed.
        const char* name = positions ? xkb_keymap_key_get_name(positions, scanCode) : nullptr;
        return name ? std::string_view(name) : std::string_view();
    }
};

// Does not touch the display; Probe does that at the first Map call.
KeyMapper::KeyMapper() : keyboard_(std::make_unique<Keyboard>()) {}
// Defined after Keyboard because unique_ptr needs the complete type to delete it.
KeyMapper::~KeyMapper() = default;

// Turns one event into a code and its modifier bits. The code stays 0 when no source knows the
// key, but the modifier bits are filled in all the same.
VirtualKey KeyMapper::Map(const QKeyEvent& e) {
    keyboard_->Probe();
    const uint32_t scanCode = e.nativeScanCode();
    int code = 0;
    // A scan code of 0, as in events made by a program, has no position to look up and goes
    // straight to the Qt key below.
    if (scanCode && keyboard_->connection) {
        code = keyboard_->FromX11(e);
    } else if (scanCode) {
        // Qt reports the Japanese ro and ¥ keys as backslash like the US one.
        const std::string_view name = keyboard_->PositionName(scanCode);
        // These two positions have to win over the Qt key, which would give Oem5 for both. AB11
        // becomes Oem102 and AE13 stays Oem5.
        if (name == "AB11" || name == "AE13") code = FromKeyName(name);
        // The Qt key comes before the position so that the layout counts: the key at AD01 on a
        // French keyboard gives 'A', where the position alone would give 'Q'.
        if (code == 0) code = FromQtKey(e.key(), e.modifiers());
        if (code == 0) code = FromKeyName(name);
    }
    if (code == 0) code = FromQtKey(e.key(), e.modifiers());

    VirtualKey result;
    result.code = code;
    result.shift = ShiftFlags(e.modifiers());
    // A modifier key counts as held while it is down, and no longer once it is released.
    const int own = code == Vk::Shift ? 1 : code == Vk::Control ? 2 : code == Vk::Menu ? 4 : 0;
    // Releasing Ctrl with Shift still held turns 3 into 1, and pressing Ctrl sets bit 2 even if
    // the event's modifiers do not show it yet. For other keys own is 0 and both branches change
    // nothing.
    if (e.type() == QEvent::KeyRelease)
        result.shift &= ~own;
    else
        result.shift |= own;
    return result;
}

// Shift is 1, Ctrl 2 and Alt 4. AltGr alone therefore gives 6, and together with Shift 7; Meta is
// not represented.
int KeyMapper::ShiftFlags(Qt::KeyboardModifiers mods) {
    int flags = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
                (mods & Qt::AltModifier ? 4 : 0);
    // AltGr is Ctrl+Alt to Windows, so a character typed with it (@ on German AltGr+Q)
    // never runs the plain key's command.
    if (mods & Qt::GroupSwitchModifier) flags |= 6;
    return flags;
}

int KeyMapper::FromQtKey(int qtKey, Qt::KeyboardModifiers mods) {
    // Has to come before the main table, which maps the same Qt keys differently: keypad * is
    // Multiply, while * from the main block means the 8 key.
    if (mods & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return Vk::Numpad0 + (qtKey - Qt::Key_0);
        switch (qtKey) {
            case Qt::Key_Asterisk:
                return Vk::Multiply;
            case Qt::Key_Plus:
                return Vk::Add;
            case Qt::Key_Comma:
                return Vk::Separator;
            case Qt::Key_Minus:
                return Vk::Subtract;
            case Qt::Key_Period:
                return Vk::Decimal;
            case Qt::Key_Slash:
                return Vk::Divide;
            case Qt::Key_Equal:
                return Vk::OemNecEqual;
            case Qt::Key_Clear:
                return Vk::Clear;  // keypad 5 without NumLock
            case Qt::Key_Enter:
                return Vk::Separator;  // told apart from the main Enter where that matters
            default:
                break;  // navigation keys are the same as off the keypad
        }
    }
    // Qt's letter and digit keys have their ASCII values, as the Windows codes do, so no
    // conversion is needed. Qt reports the capital letter whether or not Shift is down.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    // Both ranges are consecutive, so F13 becomes Vk::F1 + 12.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return Vk::F1 + (qtKey - Qt::Key_F1);
    const bool shifted = mods & Qt::ShiftModifier;
    switch (qtKey) {
        case Qt::Key_Space:
            return Vk::Space;
        case Qt::Key_Escape:
            return Vk::Escape;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Backtab, though it is the same key.
        case Qt::Key_Backtab:
            return Vk::Tab;
        case Qt::Key_Backspace:
            return Vk::Back;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Vk::Return;
        case Qt::Key_Insert:
            return Vk::Insert;
        case Qt::Key_Delete:
            return Vk::Delete;
        case Qt::Key_Pause:
            return Vk::Pause;
        case Qt::Key_Print:
        case Qt::Key_SysReq:
            return Vk::Snapshot;
        case Qt::Key_Clear:
            return Vk::Clear;
        case Qt::Key_Home:
            return Vk::Home;
        case Qt::Key_End:
            return Vk::End;
        case Qt::Key_Left:
            return Vk::Left;
        case Qt::Key_Up:
            return Vk::Up;
        case Qt::Key_Right:
            return Vk::Right;
        case Qt::Key_Down:
            return Vk::Down;
        case Qt::Key_PageUp:
            return Vk::Prior;
        case Qt::Key_PageDown:
            return Vk::Next;
        case Qt::Key_Shift:
            return Vk::Shift;
        case Qt::Key_Control:
            return Vk::Control;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return Vk::Menu;
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
            return Vk::LWin;
        case Qt::Key_Super_R:
            return Vk::RWin;
        case Qt::Key_Menu:
            return Vk::Apps;
        case Qt::Key_CapsLock:
            return Vk::Capital;
        case Qt::Key_NumLock:
            return Vk::NumLock;
        case Qt::Key_ScrollLock:
            return Vk::Scroll;
        case Qt::Key_Help:
            return Vk::Help;
        case Qt::Key_Cancel:
            return Vk::Cancel;
        case Qt::Key_Select:
            return Vk::Select;
        case Qt::Key_Execute:
            return Vk::Execute;
        // Japanese keys.
        case Qt::Key_yen:
            return Vk::Oem5;
        case Qt::Key_Kanji:
        case Qt::Key_Zenkaku_Hankaku:
            return Vk::Kanji;
        case Qt::Key_Henkan:
            return Vk::Convert;
        case Qt::Key_Muhenkan:
            return Vk::NonConvert;
        case Qt::Key_Hiragana_Katakana:
            return Vk::DbeHiragana;
        case Qt::Key_Eisu_toggle:
            return Vk::DbeAlphanumeric;
        // Unshifted punctuation.
        case Qt::Key_Semicolon:
            return Vk::Oem1;
        case Qt::Key_Comma:
            return Vk::OemComma;
        case Qt::Key_Minus:
            return Vk::OemMinus;
        case Qt::Key_Period:
            return Vk::OemPeriod;
        case Qt::Key_Slash:
            return Vk::Oem2;
        case Qt::Key_QuoteLeft:
            return Vk::Oem3;
        case Qt::Key_BracketLeft:
            return Vk::Oem4;
        case Qt::Key_Backslash:
            return Vk::Oem5;
        case Qt::Key_BracketRight:
            return Vk::Oem6;
        // Symbols that are unshifted on the Japanese layout and shifted on the US one: which
        // layout typed them shows in the Shift state.
        case Qt::Key_At:
            // Shift+2 types @ on a US keyboard, so with Shift the key is '2'. Without Shift it is
            // the Japanese @ key, which Windows calls Oem3.
            return shifted ? int('2') : Vk::Oem3;
        case Qt::Key_AsciiCircum:
            return shifted ? int('6') : Vk::Oem7;
        case Qt::Key_Colon:
            // Needs no test for Shift: the US ; key and the Japanese : key are both Oem1.
            return Vk::Oem1;
        case Qt::Key_Equal:
            // On a Japanese keyboard = is Shift and the minus key, on a US one it has its own key.
            return shifted ? Vk::OemMinus : Vk::OemPlus;
        case Qt::Key_Apostrophe:
            return shifted ? int('7') : Vk::Oem7;
        // Shifted US punctuation, back to the key it is on.
        case Qt::Key_Exclam:
            // Qt reports the typed symbol, so Shift+1 arrives as an exclamation mark. Mapping it
            // to '1' gives the key the same code with and without Shift. This assumes the US
            // arrangement.
            return '1';
        case Qt::Key_NumberSign:
            return '3';
        case Qt::Key_Dollar:
            return '4';
        case Qt::Key_Percent:
            return '5';
        case Qt::Key_Ampersand:
            return '7';
        case Qt::Key_Asterisk:
            return '8';
        case Qt::Key_ParenLeft:
            return '9';
        case Qt::Key_ParenRight:
            return '0';
        case Qt::Key_Underscore:
            return Vk::OemMinus;
        case Qt::Key_Plus:
            return Vk::OemPlus;
        case Qt::Key_BraceLeft:
            return Vk::Oem4;
        case Qt::Key_BraceRight:
            return Vk::Oem6;
        case Qt::Key_Bar:
            return Vk::Oem5;
        case Qt::Key_QuoteDbl:
            return Vk::Oem7;
        case Qt::Key_Less:
            return Vk::OemComma;
        case Qt::Key_Greater:
            return Vk::OemPeriod;
        case Qt::Key_Question:
            return Vk::Oem2;
        case Qt::Key_AsciiTilde:
            return Vk::Oem3;
        default:
            // No match; Map then tries the position name, if there is one.
            return 0;
    }
}

// Maps one symbol on its own, normally the unshifted one of a key. Letters of either case give the
// capital's ASCII value, which is the Windows code, and 0 means the table has no entry.
int KeyMapper::FromKeysym(uint32_t keysym) {
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return 'A' + int(keysym - XKB_KEY_a);
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return int(keysym);
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return int(keysym);
    if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9)
        return Vk::Numpad0 + int(keysym - XKB_KEY_KP_0);
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) return Vk::F1 + int(keysym - XKB_KEY_F1);
    switch (keysym) {
        case XKB_KEY_space:
        case XKB_KEY_KP_Space:
            return Vk::Space;
        case XKB_KEY_BackSpace:
            return Vk::Back;
        case XKB_KEY_Tab:
        case XKB_KEY_ISO_Left_Tab:
        case XKB_KEY_KP_Tab:
            return Vk::Tab;
        case XKB_KEY_Clear:
        // Keypad 5 without NumLock produces Begin, which Windows reports as Clear.
        case XKB_KEY_Begin:
        case XKB_KEY_KP_Begin:
            return Vk::Clear;
        case XKB_KEY_Return:
        case XKB_KEY_KP_Enter:
            return Vk::Return;
        case XKB_KEY_Pause:
            return Vk::Pause;
        case XKB_KEY_Cancel:
        case XKB_KEY_Break:
            return Vk::Cancel;
        case XKB_KEY_Escape:
            return Vk::Escape;
        case XKB_KEY_Delete:
        // The keypad's navigation symbols share the codes of the separate navigation keys, here
        // and in the cases below.
        case XKB_KEY_KP_Delete:
            return Vk::Delete;
        case XKB_KEY_Insert:
        case XKB_KEY_KP_Insert:
            return Vk::Insert;
        case XKB_KEY_Home:
        case XKB_KEY_KP_Home:
            return Vk::Home;
        case XKB_KEY_End:
        case XKB_KEY_KP_End:
            return Vk::End;
        case XKB_KEY_Prior:
        case XKB_KEY_KP_Prior:
            return Vk::Prior;
        case XKB_KEY_Next:
        case XKB_KEY_KP_Next:
            return Vk::Next;
        case XKB_KEY_Left:
        case XKB_KEY_KP_Left:
            return Vk::Left;
        case XKB_KEY_Up:
        case XKB_KEY_KP_Up:
            return Vk::Up;
        case XKB_KEY_Right:
        case XKB_KEY_KP_Right:
            return Vk::Right;
        case XKB_KEY_Down:
        case XKB_KEY_KP_Down:
            return Vk::Down;
        case XKB_KEY_Select:
            return Vk::Select;
        case XKB_KEY_Execute:
            return Vk::Execute;
        case XKB_KEY_Print:
        case XKB_KEY_Sys_Req:
            return Vk::Snapshot;
        case XKB_KEY_Help:
            return Vk::Help;
        case XKB_KEY_Menu:
            return Vk::Apps;
        case XKB_KEY_Num_Lock:
            return Vk::NumLock;
        case XKB_KEY_Scroll_Lock:
            return Vk::Scroll;
        case XKB_KEY_Caps_Lock:
        case XKB_KEY_Shift_Lock:
            return Vk::Capital;
        case XKB_KEY_Shift_L:
        case XKB_KEY_Shift_R:
            return Vk::Shift;
        case XKB_KEY_Control_L:
        case XKB_KEY_Control_R:
            return Vk::Control;
        case XKB_KEY_Alt_L:
        case XKB_KEY_Alt_R:
        case XKB_KEY_Meta_L:
        case XKB_KEY_Meta_R:
        case XKB_KEY_ISO_Level3_Shift:
            return Vk::Menu;  // AltGr is Alt to Windows too
        case XKB_KEY_Super_L:
            return Vk::LWin;
        case XKB_KEY_Super_R:
            return Vk::RWin;
        case XKB_KEY_KP_F1:
        case XKB_KEY_KP_F2:
        case XKB_KEY_KP_F3:
        case XKB_KEY_KP_F4:
            // The four keypad function symbols are consecutive, so KP_F3 becomes Vk::F1 + 2, the
            // same as F3.
            return Vk::F1 + int(keysym - XKB_KEY_KP_F1);
        case XKB_KEY_KP_Multiply:
            return Vk::Multiply;
        case XKB_KEY_KP_Add:
            return Vk::Add;
        case XKB_KEY_KP_Separator:
            return Vk::Separator;
        case XKB_KEY_KP_Subtract:
            return Vk::Subtract;
        case XKB_KEY_KP_Decimal:
            return Vk::Decimal;
        case XKB_KEY_KP_Divide:
            return Vk::Divide;
        case XKB_KEY_KP_Equal:
            return Vk::OemNecEqual;
        // Japanese keys.
        case XKB_KEY_Kanji:
        case XKB_KEY_Zenkaku_Hankaku:
            return Vk::Kanji;
        case XKB_KEY_Henkan:
            return Vk::Convert;
        case XKB_KEY_Muhenkan:
            return Vk::NonConvert;
        case XKB_KEY_Hiragana_Katakana:
            return Vk::DbeHiragana;
        case XKB_KEY_Eisu_toggle:
            return Vk::DbeAlphanumeric;
        // Punctuation, by the unshifted symbol of its key on US and Japanese keyboards.
        case XKB_KEY_semicolon:
        case XKB_KEY_colon:
            return Vk::Oem1;
        case XKB_KEY_equal:
        // A plus without Shift occurs on layouts such as the German one, whose + key is also
        // OemPlus on Windows.
        case XKB_KEY_plus:
            return Vk::OemPlus;
        case XKB_KEY_comma:
            return Vk::OemComma;
        case XKB_KEY_minus:
            return Vk::OemMinus;
        case XKB_KEY_period:
            return Vk::OemPeriod;
        case XKB_KEY_slash:
            return Vk::Oem2;
        case XKB_KEY_grave:
        case XKB_KEY_at:
            return Vk::Oem3;
        case XKB_KEY_bracketleft:
            return Vk::Oem4;
        case XKB_KEY_backslash:
        case XKB_KEY_yen:
            return Vk::Oem5;
        case XKB_KEY_bracketright:
            return Vk::Oem6;
        case XKB_KEY_apostrophe:
        case XKB_KEY_asciicircum:
            return Vk::Oem7;
        case XKB_KEY_less:
            return Vk::Oem102;  // the extra ISO key: <> unshifted
        default:
            // Makes FromX11 try the key's position name.
            return 0;
    }
}

// Adds the shifted symbol for keys whose unshifted symbol is ambiguous. Backslash with bar gives
// Oem5 but with underscore Oem102; semicolon with colon gives Oem1 but with plus OemPlus. Other
// pairs are decided by the first symbol alone.
int KeyMapper::FromKeysym(uint32_t keysym, uint32_t shiftedKeysym) {
    // Japanese ro key: \ _ (the ¥ key is \ | on layouts that type a backslash there).
    if (keysym == XKB_KEY_backslash && shiftedKeysym == XKB_KEY_underscore) return Vk::Oem102;
    // Japanese ;+ key: Windows calls it the plus key, and the :* key next to it VK_OEM_1.
    if (keysym == XKB_KEY_semicolon && shiftedKeysym == XKB_KEY_plus) return Vk::OemPlus;
    return FromKeysym(keysym);
}

// Maps a key's position name as if the keyboard were a US one, extended by the extra ISO and
// Japanese keys. It looks at neither layout nor modifiers, which is why Map and FromX11 mostly use
// it after the symbol has failed.
int KeyMapper::FromKeyName(std::string_view name) {
    if (name.size() == 4 && name[0] == 'A' && name[2] >= '0' && name[2] <= '9' && name[3] >= '0' &&
        name[3] <= '9') {
        // Alphanumeric block: rows E (digits) to B, columns from 01.
        static constexpr int kRowE[] = {
            '1', '2', '3', '4',          '5',         '6',     '7',
            '8', '9', '0', Vk::OemMinus, Vk::OemPlus, Vk::Oem5};  // AE13: Japanese ¥
        static constexpr int kRowD[] = {'Q', 'W', 'E', 'R', 'T',      'Y',
                                        'U', 'I', 'O', 'P', Vk::Oem4, Vk::Oem6};
        static constexpr int kRowC[] = {
            'A', 'S', 'D', 'F',      'G',      'H',
            'J', 'K', 'L', Vk::Oem1, Vk::Oem7, Vk::Oem5};  // AC12: ISO key by Return
        static constexpr int kRowB[] = {
            'Z', 'X',          'C',           'V',      'B',       'N',
            'M', Vk::OemComma, Vk::OemPeriod, Vk::Oem2, Vk::Oem102};  // AB11: Japanese ro
        // The rows differ in length, from 11 to 13 entries; the span carries the length for the
        // column check below.
        std::span<const int> row;
        switch (name[1]) {
            case 'E':
                row = kRowE;
                break;
            case 'D':
                row = kRowD;
                break;
            case 'C':
                row = kRowC;
                break;
            case 'B':
                row = kRowB;
                break;
            default:
                return 0;
        }
        // Columns count from 1, so AC05 reads entry 4 of row C, 'G'. AE00 and AD13 fall outside
        // their rows and give 0.
        const size_t column = (name[2] - '0') * 10 + (name[3] - '0');
        return column >= 1 && column <= row.size() ? row[column - 1] : 0;
    }
    if (name.size() == 4 && name.substr(0, 2) == "FK" && name[2] >= '0' && name[2] <= '9' &&
        name[3] >= '0' && name[3] <= '9') {
        // FK12 gives 12 and so Vk::F1 + 11; FK00 and anything above FK24 give 0.
        const int n = (name[2] - '0') * 10 + (name[3] - '0');
        return n >= 1 && n <= 24 ? Vk::F1 + n - 1 : 0;
    }
    // A position cannot show NumLock, so KP7 is always the digit. Map asks the Qt key first, which
    // still tells 7 from Home.
    if (name.size() == 3 && name.substr(0, 2) == "KP" && name[2] >= '0' && name[2] <= '9')
        return Vk::Numpad0 + (name[2] - '0');
    struct Named {
        std::string_view name;
        int code;
    };
    // Names are compared whole and without padding, so the three-letter TAB and the two-letter UP
    // are stored at their real length. Left and right modifiers share one code, except for the
    // Windows keys.
    static constexpr Named kNamed[] = {
        {"TLDE", Vk::Oem3},        {"BKSP", Vk::Back},       {"TAB", Vk::Tab},
        {"BKSL", Vk::Oem5},        {"RTRN", Vk::Return},     {"CAPS", Vk::Capital},
        {"LSGT", Vk::Oem102},      {"SPCE", Vk::Space},      {"ESC", Vk::Escape},
        {"LFSH", Vk::Shift},       {"RTSH", Vk::Shift},      {"LCTL", Vk::Control},
        {"RCTL", Vk::Control},     {"LALT", Vk::Menu},       {"RALT", Vk::Menu},
        {"LWIN", Vk::LWin},        {"RWIN", Vk::RWin},       {"COMP", Vk::Apps},
        {"MENU", Vk::Apps},        {"INS", Vk::Insert},      {"DELE", Vk::Delete},
        {"HOME", Vk::Home},        {"END", Vk::End},         {"PGUP", Vk::Prior},
        {"PGDN", Vk::Next},        {"UP", Vk::Up},           {"DOWN", Vk::Down},
        {"LEFT", Vk::Left},        {"RGHT", Vk::Right},      {"PRSC", Vk::Snapshot},
        {"SCLK", Vk::Scroll},      {"PAUS", Vk::Pause},      {"NMLK", Vk::NumLock},
        {"KPDL", Vk::Decimal},     {"KPEN", Vk::Return},     {"KPAD", Vk::Add},
        {"KPSU", Vk::Subtract},    {"KPMU", Vk::Multiply},   {"KPDV", Vk::Divide},
        {"KPEQ", Vk::OemNecEqual}, {"KPCO", Vk::Separator},  {"HZTG", Vk::Kanji},
        {"HKTG", Vk::DbeHiragana}, {"NFER", Vk::NonConvert}, {"XFER", Vk::Convert},
    };
    for (const auto& n : kNamed)
        if (n.name == name) return n.code;
    return 0;
}
