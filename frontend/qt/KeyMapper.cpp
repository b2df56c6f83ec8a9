/*
 * Turns a Qt key event into a Windows virtual-key code with Shift, Ctrl and Alt flags. On X11 the
 * code comes from the symbols the server's keymap puts on the key, read without Shift; elsewhere
 * it comes mainly from Qt's key value, with the key's position as a second source. Map is the
 * entry point: it probes the platform, tries the sources in turn and treats 0 from a lookup as no
 * answer, so the next source gets a try. The nested Keyboard holds the keymap copy, and its event
 * filter marks that copy stale so that the next key fetches a new one.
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

namespace {

// Windows virtual-key codes.
enum Vk : int {
    // Letters and digits have no entry because their codes are their upper-case ASCII values,
    // which the lookups return directly.
    VkCancel = 3,
    VkBack = 8,
    VkTab = 9,
    VkClear = 12,
    VkReturn = 13,
    VkShift = 16,
    VkControl = 17,
    VkMenu = 18,
    VkPause = 19,
    VkCapital = 20,
    VkKanji = 25,
    VkEscape = 27,
    VkConvert = 28,
    VkNonConvert = 29,
    VkSpace = 32,
    VkPrior = 33,
    VkNext = 34,
    VkEnd = 35,
    VkHome = 36,
    VkLeft = 37,
    VkUp = 38,
    VkRight = 39,
    VkDown = 40,
    VkSelect = 41,
    VkExecute = 43,
    VkSnapshot = 44,
    VkInsert = 45,
    VkDelete = 46,
    VkHelp = 47,
    VkLWin = 91,
    VkRWin = 92,
    VkApps = 93,
    // The keypad digits run from here without a gap, so 7 is 96 + 7 = 103; VkF1 is a base in the
    // same way, with F24 at 135.
    VkNumpad0 = 96,
    VkMultiply = 106,
    VkAdd = 107,
    VkSeparator = 108,
    VkSubtract = 109,
    VkDecimal = 110,
    VkDivide = 111,
    VkF1 = 112,
    VkNumLock = 144,
    VkScroll = 145,
    VkOemNecEqual = 146,
    VkOem1 = 186,       // ;: (US), :* (Japanese)
    VkOemPlus = 187,    // =+ (US), ;+ (Japanese)
    VkOemComma = 188,   // ,<
    VkOemMinus = 189,   // -_ (US), -= (Japanese)
    VkOemPeriod = 190,  // .>
    VkOem2 = 191,       // /?
    VkOem3 = 192,       // `~ (US), @` (Japanese)
    VkOem4 = 219,       // [{
    VkOem5 = 220,       // \| (US), ¥| (Japanese)
    VkOem6 = 221,       // ]}
    VkOem7 = 222,       // '" (US), ^~ (Japanese)
    VkOem102 = 226,     // the extra key left of Z (ISO <>), the Japanese ro key \_
    VkDbeAlphanumeric = 240,
    VkDbeHiragana = 242,
};

// XKB event kinds, from the protocol (xcb/xkb.h does not compile as C++).
constexpr uint8_t kXkbNewKeyboardNotify = 0;
constexpr uint8_t kXkbMapNotify = 1;

// X core event state: modifier bits and the keyboard group in bits 13-14.
constexpr uint32_t kCoreShiftMask = XCB_MOD_MASK_SHIFT;
constexpr uint32_t kCoreLockMask = XCB_MOD_MASK_LOCK;
// The low eight bits hold Shift, Lock, Control and Mod1 to Mod5; the bits above them are mouse
// buttons and the group.
constexpr uint32_t kCoreModsMask = 0xff;
uint32_t CoreGroup(uint32_t state) { return (state >> 13) & 3; }

bool IsKeypadKeysym(uint32_t sym) { return sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_Equal; }

}  // namespace

// What is known about the keyboard: on X11 the server's keymap, kept until the server says
// it changed; elsewhere a plain US keymap that only names key positions.
struct KeyMapper::Keyboard : QAbstractNativeEventFilter {
    // Set once an application object exists, so a failed probe is not repeated with each key.
    bool probed = false;
    // Belongs to Qt and is not closed here. Map takes the X11 route exactly when this is set and
    // the event has a scan code.
    xcb_connection_t* connection = nullptr;  // set on X11 only
    int32_t device = -1;
    uint8_t xkbFirstEvent = 0;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;  // scratch state for keypad keys
    bool stale = true;
    QElapsedTimer sinceFetch;
    xkb_keymap* positions = nullptr;  // off X11: key names of evdev keycodes
    bool positionsTried = false;

    // The event filter's base destructor takes it off the application. Each pointer is checked
    // since a probe or fetch may not have run or may have failed.
    ~Keyboard() override {
        if (state) xkb_state_unref(state);
        if (keymap) xkb_keymap_unref(keymap);
        if (positions) xkb_keymap_unref(positions);
        if (context) xkb_context_unref(context);
    }

    // Created on first use and shared by the X11 keymap and the position keymap. The flag keeps
    // XKB environment variables from changing the default names.
    bool Context() {
        if (!context) {
            context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
            if (context) xkb_context_set_log_level(context, XKB_LOG_LEVEL_CRITICAL);
        }
        return context != nullptr;
    }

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
        // Assigned only after the context and device are known to be good, because Fetch uses both
        // without checking. While it is null, Map takes the route for other platforms.
        connection = c;
        // Qt already asks the server for keymap change events; we only listen in.
        qGuiApp->installNativeEventFilter(this);
    }

    // Returns false on each path so that Qt still handles the event. It only sets a flag; the
    // fetch waits for the next key, so a burst of change events costs one fetch.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client and is not part of the event number.
        const uint8_t kind = ev->response_type & 0x7f;
        if (kind == XCB_MAPPING_NOTIFY) {
            stale = true;
        } else if (xkbFirstEvent && kind == xkbFirstEvent) {
            const uint8_t xkbType = ev->pad0;  // every XKB event carries its kind here
            if (xkbType == kXkbNewKeyboardNotify || xkbType == kXkbMapNotify) stale = true;
        }
        return false;
    }

    // Replaces the keymap and the state made from it, so symbols or names taken from the old
    // keymap must not be used afterwards. If the fetch fails, keymap is null and stale is still
    // cleared: keys fall back to Qt's value until a change event arrives, without asking the
    // server at each press.
    void Fetch() {
        if (state) xkb_state_unref(state);
        if (keymap) xkb_keymap_unref(keymap);
        state = nullptr;
        keymap = xkb_x11_keymap_new_from_device(context, connection, device,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (keymap) state = xkb_state_new(keymap);
        stale = false;
        sinceFetch.start();
    }

    // Gives the first symbol when a level carries several, and NoSymbol when the level is empty or
    // the key lacks it.
    uint32_t SymAt(xkb_keycode_t key, xkb_layout_index_t group, xkb_level_index_t level) const {
        const xkb_keysym_t* syms = nullptr;
        int n = xkb_keymap_key_get_syms_by_level(keymap, key, group, level, &syms);
        return n > 0 ? syms[0] : XKB_KEY_NoSymbol;
    }

    // Whether `sym`, the symbol the key typed, is on the key in our keymap; when it is not,
    // our copy is older than the server's.
    bool Holds(xkb_keycode_t key, xkb_layout_index_t group, uint32_t sym) const {
        if (sym == XKB_KEY_NoSymbol) return true;
        // Caps Lock may have upper-cased the typed symbol, so A counts as found on a key that
        // lists only a.
        const uint32_t lower = xkb_keysym_to_lower(sym);
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, key, group);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const uint32_t s = SymAt(key, group, level);
            if (s == sym || xkb_keysym_to_lower(s) == lower) return true;
        }
        return false;
    }

    // A key with no layouts gives the invalid marker, which also avoids a remainder by zero. With
    // two layouts, group 2 wraps to 0 and group 3 to 1.
    xkb_layout_index_t Group(xkb_keycode_t key, uint32_t coreState) const {
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, key);
        if (layouts == 0) return XKB_LAYOUT_INVALID;
        return CoreGroup(coreState) % layouts;  // XKB wraps a group the key lacks
    }

    // The key code from the X keymap, or 0 when the keymap does not know the key.
    int FromX11(const QKeyEvent& e) {
        const xkb_keycode_t key = e.nativeScanCode();
        const uint32_t core = e.nativeModifiers();
        if (stale) Fetch();
        if (!keymap) return 0;
        xkb_layout_index_t group = Group(key, core);
        const bool current = group != XKB_LAYOUT_INVALID && Holds(key, group, e.nativeVirtualKey());
        // The symbol may be missing for a reason a fetch cannot cure, so such fetches are held to
        // one a second; within that second the present copy is used as it is.
        if (!current && sinceFetch.elapsed() >= 1000) {
            Fetch();
            if (!keymap) return 0;
            // The new keymap may give the key another number of layouts, so the group is worked
            // out again.
            group = Group(key, core);
        }
        if (group == XKB_LAYOUT_INVALID) return 0;
        // The first level is the unshifted symbol, so Shift+2 on a US keyboard still yields the
        // code for 2 and the Shift flag carries the rest.
        const uint32_t plain = SymAt(key, group, 0);
        if (IsKeypadKeysym(plain)) {
            // Keypad keys follow NumLock, as on Windows; Shift still selects the Shift table.
            xkb_state_update_mask(state, core & kCoreModsMask & ~(kCoreShiftMask | kCoreLockMask),
                                  0, 0, 0, 0, group);
            // With Num Lock on, the 7 key gives KP_7 and code 103; with it off, KP_Home and code
            // 36. Shift and Lock were masked out above so they cannot swap the two.
            return KeyMapper::FromKeysym(xkb_state_key_get_one_sym(state, key));
        }
        int code = KeyMapper::FromKeysym(plain, SymAt(key, group, 1));
        // Symbols without a code, such as Cyrillic letters, fall back to the key's place: the key
        // named AC01 then gives A.
        if (code == 0) {
            const char* name = xkb_keymap_key_get_name(keymap, key);
            if (name) code = KeyMapper::FromKeyName(name);
        }
        return code;
    }

    // Off X11 a native scan code is an evdev keycode + 8, which names a key position.
    std::string_view PositionName(uint32_t scanCode) {
        if (!positionsTried) {
            positionsTried = true;
            if (Context()) {
                // Just the key names are read from this keymap, so the user's own layout need not
                // match it.
                const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
                positions = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
            }
        }
        // The view points into the keymap's own memory, which stays valid because positions is
        // kept until Keyboard is destroyed. An empty view means no name, and FromKeyName turns it
        // into 0.
        const char* name = positions ? xkb_keymap_key_get_name(positions, scanCode) : nullptr;
        return name ? std::string_view(name) : std::string_view();
    }
};

KeyMapper::KeyMapper() : keyboard_(std::make_unique<Keyboard>()) {}
KeyMapper::~KeyMapper() = default;

VirtualKey KeyMapper::Map(const QKeyEvent& e) {
    keyboard_->Probe();
    // A scan code of 0 means that the event carries no native key, so the Qt key value is the one
    // source left.
    const uint32_t scanCode = e.nativeScanCode();
    int code = 0;
    if (scanCode && keyboard_->connection) {
        code = keyboard_->FromX11(e);
    } else if (scanCode) {
        // Qt reports the Japanese ro and ¥ keys as backslash like the US one.
        const std::string_view name = keyboard_->PositionName(scanCode);
        // These two go by position first: AB11 gives 226 and AE13 gives 220, where Qt's backslash
        // would give 220 for both.
        if (name == "AB11" || name == "AE13") code = FromKeyName(name);
        // Qt's value comes before the position here, so a letter follows the user's layout: the
        // key at AD01 gives A on a French keyboard, not Q.
        if (code == 0) code = FromQtKey(e.key(), e.modifiers());
        if (code == 0) code = FromKeyName(name);
    }
    if (code == 0) code = FromQtKey(e.key(), e.modifiers());

    VirtualKey result;
    result.code = code;
    result.shift = ShiftFlags(e.modifiers());
    // A modifier key counts as held while it is down, and no longer once it is released.
    const int own = code == VkShift ? 1 : code == VkControl ? 2 : code == VkMenu ? 4 : 0;
    // Releasing Shift while Ctrl is down turns flags of 3 into 2; pressing it gives 3 even if Qt's
    // modifiers do not yet include Shift.
    if (e.type() == QEvent::KeyRelease)
        result.shift &= ~own;
    else
        result.shift |= own;
    return result;
}

// The bits are 1 for Shift, 2 for Ctrl and 4 for Alt, and Map uses the same values for a modifier
// key's own flag.
int KeyMapper::ShiftFlags(Qt::KeyboardModifiers mods) {
    int flags = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
                (mods & Qt::AltModifier ? 4 : 0);
    // AltGr is Ctrl+Alt to Windows, so a character typed with it (@ on German AltGr+Q)
    // never runs the plain key's command.
    if (mods & Qt::GroupSwitchModifier) flags |= 6;
    return flags;
}

// Works back from the symbol Qt reports to the key that types it, assuming a US or Japanese
// keyboard. The keypad test must come first, since Qt gives keypad digits and operators the same
// key values as the main block and only the modifier tells them apart.
int KeyMapper::FromQtKey(int qtKey, Qt::KeyboardModifiers mods) {
    if (mods & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VkNumpad0 + (qtKey - Qt::Key_0);
        switch (qtKey) {
            case Qt::Key_Asterisk:
                return VkMultiply;
            case Qt::Key_Plus:
                return VkAdd;
            case Qt::Key_Comma:
                return VkSeparator;
            case Qt::Key_Minus:
                return VkSubtract;
            case Qt::Key_Period:
                return VkDecimal;
            case Qt::Key_Slash:
                return VkDivide;
            case Qt::Key_Equal:
                return VkOemNecEqual;
            case Qt::Key_Clear:
                return VkClear;  // keypad 5 without NumLock
            case Qt::Key_Enter:
                return VkSeparator;  // told apart from the main Enter where that matters
            default:
                break;  // navigation keys are the same as off the keypad
        }
    }
    // Qt numbers letters by their capitals and digits by ASCII, which are also the Windows codes,
    // so the value passes through unchanged.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VkF1 + (qtKey - Qt::Key_F1);
    const bool shifted = mods & Qt::ShiftModifier;
    switch (qtKey) {
        case Qt::Key_Space:
            return VkSpace;
        case Qt::Key_Escape:
            return VkEscape;
        // Qt reports Shift+Tab as Backtab; both are one key, and Shift shows in the flags.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VkTab;
        case Qt::Key_Backspace:
            return VkBack;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VkReturn;
        case Qt::Key_Insert:
            return VkInsert;
        case Qt::Key_Delete:
            return VkDelete;
        case Qt::Key_Pause:
            return VkPause;
        case Qt::Key_Print:
        case Qt::Key_SysReq:
            return VkSnapshot;
        case Qt::Key_Clear:
            return VkClear;
        case Qt::Key_Home:
            return VkHome;
        case Qt::Key_End:
            return VkEnd;
        case Qt::Key_Left:
            return VkLeft;
        case Qt::Key_Up:
            return VkUp;
        case Qt::Key_Right:
            return VkRight;
        case Qt::Key_Down:
            return VkDown;
        case Qt::Key_PageUp:
            return VkPrior;
        case Qt::Key_PageDown:
            return VkNext;
        case Qt::Key_Shift:
            return VkShift;
        case Qt::Key_Control:
            return VkControl;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return VkMenu;
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
            return VkLWin;
        case Qt::Key_Super_R:
            return VkRWin;
        case Qt::Key_Menu:
            return VkApps;
        case Qt::Key_CapsLock:
            return VkCapital;
        case Qt::Key_NumLock:
            return VkNumLock;
        case Qt::Key_ScrollLock:
            return VkScroll;
        case Qt::Key_Help:
            return VkHelp;
        case Qt::Key_Cancel:
            return VkCancel;
        case Qt::Key_Select:
            return VkSelect;
        case Qt::Key_Execute:
            return VkExecute;
        // Japanese keys.
        case Qt::Key_yen:
            return VkOem5;
        case Qt::Key_Kanji:
        case Qt::Key_Zenkaku_Hankaku:
            return VkKanji;
        case Qt::Key_Henkan:
            return VkConvert;
        case Qt::Key_Muhenkan:
            return VkNonConvert;
        case Qt::Key_Hiragana_Katakana:
            return VkDbeHiragana;
        case Qt::Key_Eisu_toggle:
            return VkDbeAlphanumeric;
        // Unshifted punctuation.
        case Qt::Key_Semicolon:
            return VkOem1;
        case Qt::Key_Comma:
            return VkOemComma;
        case Qt::Key_Minus:
            return VkOemMinus;
        case Qt::Key_Period:
            return VkOemPeriod;
        case Qt::Key_Slash:
            return VkOem2;
        case Qt::Key_QuoteLeft:
            return VkOem3;
        case Qt::Key_BracketLeft:
            return VkOem4;
        case Qt::Key_Backslash:
            return VkOem5;
        case Qt::Key_BracketRight:
            return VkOem6;
        // Symbols that are unshifted on the Japanese layout and shifted on the US one: which
        // layout typed them shows in the Shift state.
        case Qt::Key_At:
            // Shift+2 types @ on a US keyboard, giving 50, while the Japanese keyboard has an
            // unshifted @ key, giving 192.
            return shifted ? int('2') : VkOem3;
        case Qt::Key_AsciiCircum:
            return shifted ? int('6') : VkOem7;
        // Both layouts agree here: the US key needs Shift for a colon and the Japanese key does
        // not, yet both are 186.
        case Qt::Key_Colon:
            return VkOem1;
        case Qt::Key_Equal:
            // Unshifted = is the US key, 187; with Shift it is the Japanese - key, 189.
            return shifted ? VkOemMinus : VkOemPlus;
        case Qt::Key_Apostrophe:
            return shifted ? int('7') : VkOem7;
        // Shifted US punctuation, back to the key it is on.
        case Qt::Key_Exclam:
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
            return VkOemMinus;
        case Qt::Key_Plus:
            return VkOemPlus;
        case Qt::Key_BraceLeft:
            return VkOem4;
        case Qt::Key_BraceRight:
            return VkOem6;
        case Qt::Key_Bar:
            return VkOem5;
        case Qt::Key_QuoteDbl:
            return VkOem7;
        case Qt::Key_Less:
            return VkOemComma;
        case Qt::Key_Greater:
            return VkOemPeriod;
        case Qt::Key_Question:
            return VkOem2;
        case Qt::Key_AsciiTilde:
            return VkOem3;
        default:
            return 0;
    }
}

// Expects the symbol a key types without Shift, though letters are accepted in either case. Latin
// letters and digits have keysym values equal to ASCII, so capitals and digits need no conversion.
int KeyMapper::FromKeysym(uint32_t keysym) {
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return 'A' + int(keysym - XKB_KEY_a);
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return int(keysym);
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return int(keysym);
    if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9)
        return VkNumpad0 + int(keysym - XKB_KEY_KP_0);
    // The sum works because both number ranges are unbroken: F5 is 112 + 4 = 116.
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) return VkF1 + int(keysym - XKB_KEY_F1);
    switch (keysym) {
        case XKB_KEY_space:
        case XKB_KEY_KP_Space:
            return VkSpace;
        case XKB_KEY_BackSpace:
            return VkBack;
        case XKB_KEY_Tab:
        case XKB_KEY_ISO_Left_Tab:
        case XKB_KEY_KP_Tab:
            return VkTab;
        case XKB_KEY_Clear:
        case XKB_KEY_Begin:
        case XKB_KEY_KP_Begin:
            return VkClear;
        case XKB_KEY_Return:
        case XKB_KEY_KP_Enter:
            return VkReturn;
        case XKB_KEY_Pause:
            return VkPause;
        case XKB_KEY_Cancel:
        case XKB_KEY_Break:
            return VkCancel;
        case XKB_KEY_Escape:
            return VkEscape;
        // Keypad navigation symbols share the codes of the main navigation keys, so a caller
        // cannot tell the two apart by code.
        case XKB_KEY_Delete:
        case XKB_KEY_KP_Delete:
            return VkDelete;
        case XKB_KEY_Insert:
        case XKB_KEY_KP_Insert:
            return VkInsert;
        case XKB_KEY_Home:
        case XKB_KEY_KP_Home:
            return VkHome;
        case XKB_KEY_End:
        case XKB_KEY_KP_End:
            return VkEnd;
        case XKB_KEY_Prior:
        case XKB_KEY_KP_Prior:
            return VkPrior;
        case XKB_KEY_Next:
        case XKB_KEY_KP_Next:
            return VkNext;
        case XKB_KEY_Left:
        case XKB_KEY_KP_Left:
            return VkLeft;
        case XKB_KEY_Up:
        case XKB_KEY_KP_Up:
            return VkUp;
        case XKB_KEY_Right:
        case XKB_KEY_KP_Right:
            return VkRight;
        case XKB_KEY_Down:
        case XKB_KEY_KP_Down:
            return VkDown;
        case XKB_KEY_Select:
            return VkSelect;
        case XKB_KEY_Execute:
            return VkExecute;
        case XKB_KEY_Print:
        case XKB_KEY_Sys_Req:
            return VkSnapshot;
        case XKB_KEY_Help:
            return VkHelp;
        case XKB_KEY_Menu:
            return VkApps;
        case XKB_KEY_Num_Lock:
            return VkNumLock;
        case XKB_KEY_Scroll_Lock:
            return VkScroll;
        case XKB_KEY_Caps_Lock:
        case XKB_KEY_Shift_Lock:
            return VkCapital;
        // Left and right collapse into one code, which is what Map compares against to find a
        // modifier's own flag.
        case XKB_KEY_Shift_L:
        case XKB_KEY_Shift_R:
            return VkShift;
        case XKB_KEY_Control_L:
        case XKB_KEY_Control_R:
            return VkControl;
        case XKB_KEY_Alt_L:
        case XKB_KEY_Alt_R:
        case XKB_KEY_Meta_L:
        case XKB_KEY_Meta_R:
        case XKB_KEY_ISO_Level3_Shift:
            return VkMenu;  // AltGr is Alt to Windows too
        case XKB_KEY_Super_L:
            return VkLWin;
        case XKB_KEY_Super_R:
            return VkRWin;
        case XKB_KEY_KP_F1:
        case XKB_KEY_KP_F2:
        case XKB_KEY_KP_F3:
        case XKB_KEY_KP_F4:
            return VkF1 + int(keysym - XKB_KEY_KP_F1);
        case XKB_KEY_KP_Multiply:
            return VkMultiply;
        case XKB_KEY_KP_Add:
            return VkAdd;
        case XKB_KEY_KP_Separator:
            return VkSeparator;
        case XKB_KEY_KP_Subtract:
            return VkSubtract;
        case XKB_KEY_KP_Decimal:
            return VkDecimal;
        case XKB_KEY_KP_Divide:
            return VkDivide;
        case XKB_KEY_KP_Equal:
            return VkOemNecEqual;
        // Japanese keys.
        case XKB_KEY_Kanji:
        case XKB_KEY_Zenkaku_Hankaku:
            return VkKanji;
        case XKB_KEY_Henkan:
            return VkConvert;
        case XKB_KEY_Muhenkan:
            return VkNonConvert;
        case XKB_KEY_Hiragana_Katakana:
            return VkDbeHiragana;
        case XKB_KEY_Eisu_toggle:
            return VkDbeAlphanumeric;
        // Punctuation, by the unshifted symbol of its key on US and Japanese keyboards.
        case XKB_KEY_semicolon:
        case XKB_KEY_colon:
            return VkOem1;
        case XKB_KEY_equal:
        case XKB_KEY_plus:
            return VkOemPlus;
        case XKB_KEY_comma:
            return VkOemComma;
        case XKB_KEY_minus:
            return VkOemMinus;
        case XKB_KEY_period:
            return VkOemPeriod;
        case XKB_KEY_slash:
            return VkOem2;
        // A punctuation key is listed under each unshifted symbol it may carry: the key numbered
        // 192 types a grave accent on US keyboards and @ on Japanese ones.
        case XKB_KEY_grave:
        case XKB_KEY_at:
            return VkOem3;
        case XKB_KEY_bracketleft:
            return VkOem4;
        case XKB_KEY_backslash:
        case XKB_KEY_yen:
            return VkOem5;
        case XKB_KEY_bracketright:
            return VkOem6;
        case XKB_KEY_apostrophe:
        case XKB_KEY_asciicircum:
            return VkOem7;
        // FromQtKey gives the comma key for <, as there the symbol may be shifted; here it is the
        // unshifted one.
        case XKB_KEY_less:
            return VkOem102;  // the extra ISO key: <> unshifted
        default:
            return 0;
    }
}

// One symbol is not enough for two Japanese keys, so the shifted one decides: ; with + gives 187,
// while ; with : falls through to 186.
int KeyMapper::FromKeysym(uint32_t keysym, uint32_t shiftedKeysym) {
    // Japanese ro key: \ _ (the ¥ key is \ | on layouts that type a backslash there).
    if (keysym == XKB_KEY_backslash && shiftedKeysym == XKB_KEY_underscore) return VkOem102;
    // Japanese ;+ key: Windows calls it the plus key, and the :* key next to it VK_OEM_1.
    if (keysym == XKB_KEY_semicolon && shiftedKeysym == XKB_KEY_plus) return VkOemPlus;
    return FromKeysym(keysym);
}

// Maps an XKB key name, which stands for a place on the keyboard, to the code that place has on a
// US keyboard, with a few ISO and Japanese keys added. Each pattern checks the length before it
// indexes the name, so an empty name reaches the end and gives 0.
int KeyMapper::FromKeyName(std::string_view name) {
    if (name.size() == 4 && name[0] == 'A' && name[2] >= '0' && name[2] <= '9' && name[3] >= '0' &&
        name[3] <= '9') {
        // Alphanumeric block: rows E (digits) to B, columns from 01.
        static constexpr int kRowE[] = {
            '1', '2', '3', '4',        '5',       '6',   '7',
            '8', '9', '0', VkOemMinus, VkOemPlus, VkOem5};  // AE13: Japanese ¥
        static constexpr int kRowD[] = {'Q', 'W', 'E', 'R', 'T',    'Y',
                                        'U', 'I', 'O', 'P', VkOem4, VkOem6};
        static constexpr int kRowC[] = {
            'A', 'S', 'D', 'F',    'G',    'H',
            'J', 'K', 'L', VkOem1, VkOem7, VkOem5};  // AC12: ISO key by Return
        static constexpr int kRowB[] = {
            'Z', 'X',        'C',         'V',    'B',     'N',
            'M', VkOemComma, VkOemPeriod, VkOem2, VkOem102};  // AB11: Japanese ro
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
        const size_t column = (name[2] - '0') * 10 + (name[3] - '0');
        // AE13 gives column 13 and the last entry of row E, 220. Column 00 and columns past the
        // row's end, such as AD13, give 0.
        return column >= 1 && column <= row.size() ? row[column - 1] : 0;
    }
    // FK05 gives 112 + 5 - 1 = 116; FK00 and numbers above 24 give 0.
    if (name.size() == 4 && name.substr(0, 2) == "FK" && name[2] >= '0' && name[2] <= '9' &&
        name[3] >= '0' && name[3] <= '9') {
        const int n = (name[2] - '0') * 10 + (name[3] - '0');
        return n >= 1 && n <= 24 ? VkF1 + n - 1 : 0;
    }
    // Matches the digit keys alone, so KP7 gives 103; the other keypad names have four letters and
    // are found in the table.
    if (name.size() == 3 && name.substr(0, 2) == "KP" && name[2] >= '0' && name[2] <= '9')
        return VkNumpad0 + (name[2] - '0');
    struct Named {
        std::string_view name;
        int code;
    };
    // Names must match in full. Left and right Shift, Ctrl and Alt share a code here too, as in
    // FromKeysym.
    static constexpr Named kNamed[] = {
        {"TLDE", VkOem3},        {"BKSP", VkBack},       {"TAB", VkTab},
        {"BKSL", VkOem5},        {"RTRN", VkReturn},     {"CAPS", VkCapital},
        {"LSGT", VkOem102},      {"SPCE", VkSpace},      {"ESC", VkEscape},
        {"LFSH", VkShift},       {"RTSH", VkShift},      {"LCTL", VkControl},
        {"RCTL", VkControl},     {"LALT", VkMenu},       {"RALT", VkMenu},
        {"LWIN", VkLWin},        {"RWIN", VkRWin},       {"COMP", VkApps},
        {"MENU", VkApps},        {"INS", VkInsert},      {"DELE", VkDelete},
        {"HOME", VkHome},        {"END", VkEnd},         {"PGUP", VkPrior},
        {"PGDN", VkNext},        {"UP", VkUp},           {"DOWN", VkDown},
        {"LEFT", VkLeft},        {"RGHT", VkRight},      {"PRSC", VkSnapshot},
        {"SCLK", VkScroll},      {"PAUS", VkPause},      {"NMLK", VkNumLock},
        {"KPDL", VkDecimal},     {"KPEN", VkReturn},     {"KPAD", VkAdd},
        {"KPSU", VkSubtract},    {"KPMU", VkMultiply},   {"KPDV", VkDivide},
        {"KPEQ", VkOemNecEqual}, {"KPCO", VkSeparator},  {"HZTG", VkKanji},
        {"HKTG", VkDbeHiragana}, {"NFER", VkNonConvert}, {"XFER", VkConvert},
    };
    for (const auto& n : kNamed)
        if (n.name == name) return n.code;
    return 0;
}
