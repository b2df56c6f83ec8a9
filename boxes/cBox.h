#pragma once
// The base of every box drawn in the text screen.
//
// Writing a box:
//
//   class cFooBox : public cBox {
//   public:
//       explicit cFooBox(BoxHost& main) : cBox(main, InputMode::SortOrder, HostArea::MessageBox) {}
//       QString Show(const QString& title) {
//           OpenCentered(30, 8);                 // saves and sets the input mode, places the area
//           Area().DrawFrame(0, 0, 29, 7);
//           DrawTitle(title);
//           DrawHint(QStringLiteral("Esc"), LoadMessage(Msg::Cancel), 4, 6, Key(Vk::Escape));
//           if (!Wait()) return {};              // modal wait; false when the program closes
//           return answer_;                      // the area, caret and input mode are restored
//       }
//   protected:
//       void OnKey(const KeyEvent& key) override {   // keys after the common conventions
//           if (key.keyCode == Vk::Escape) Close();
//       }
//       void OnMouse(const MouseEvent& m) override { // cells relative to the area
//           cBox::OnMouse(m);                         // clicks on hints act as their keys
//       }
//   };
//
// One instance serves one Show. Keys and text reach a box only while its input mode is in
// force, so a box lying under a newer one never reacts. Set `acceptShift_` when Shift keys mean
// something to the box and `insertDeleteKeys_` when Ctrl+V/Ctrl+G stand for Ins/Del. A box
// that wants keys before the conventions (the input box's line) overrides KeyDown itself.
// Closing restores what the host area showed before, so a box may even share its area with an
// open one beneath.
#include <QString>
#include <optional>
#include <vector>

#include "config/InputMode.h"
#include "config/MessageIds.h"
#include "config/MessageTable.h"
#include "config/Settings.h"
#include "grid/Color.h"
#include "grid/KeyEvent.h"
#include "grid/MouseEvent.h"
#include "grid/Surface.h"
#include "grid/TextScreen.h"
#include "host/BoxHost.h"
#include "host/RoleHeaders.h"
#include "platform/ModalLoop.h"

// The main window's drawing areas that boxes are shown in.
namespace HostArea {
inline const QString MessageBox = QStringLiteral("picMessageBox");
inline const QString Window = QStringLiteral("picWindow");
inline const QString InputWindow = QStringLiteral("picInputWindow");
}  // namespace HostArea

namespace BoxColors {
inline constexpr Color Text = Colors::White;
inline constexpr Color Title = Colors::Yellow;
inline constexpr Color Highlight = Colors::Yellow;  // background of selections and key names
inline constexpr Color Error = Colors::Red;
}  // namespace BoxColors

class cBox : public KeyReceiver {
  public:
    cBox(BoxHost& main, int mode, const QString& hostArea);
    ~cBox() override;
    cBox(const cBox&) = delete;
    cBox& operator=(const cBox&) = delete;

    // KeyReceiver: called only while this box's input mode is in force.
    int Mode() const override { return mode_; }
    void KeyDown(const KeyEvent& key) override;
    void TextInput(const QString& text) override;
    void Mouse(const MouseEvent& event) override;

    // The common keyboard rules: modifier combinations that are ignored, the Ctrl+letter cursor
    // keys, keypad Enter as Enter. Returns the key as the box should see it, or nothing.
    static std::optional<KeyEvent> ApplyKeyConventions(const KeyEvent& key, bool acceptShift,
                                                       bool insertDeleteKeys);

    // A box title: the message in its full-width form, then "  [" subject "]" when there is a
    // subject (a name, or TaggedSubject() for the tagged files).
    static QString BoxTitle(const BoxHost& main, int messageId, const QString& subject = {});
    static QString TaggedSubject(const BoxHost& main) { return main.LoadMessage(Msg::TagFiles); }

    // The host area, created hidden on first use.
    static Surface& HostSurface(TextScreen& screen, const QString& name);

    // A plain key, as hints and the mouse hand them on.
    static KeyEvent Key(int keyCode) {
        KeyEvent key;
        key.keyCode = keyCode;
        return key;
    }

  protected:
    // Shows the host area at (column, row) with w by h cells, cleared to the background colour,
    // after saving the input mode, the caret and whatever the area showed before.
    void Open(int column, int row, int width, int height);
    // As Open, centred in the text screen.
    void OpenCentered(int width, int height);
    // Places the open area anew, cleared (a view that follows the screen's size); what Open
    // saved is still what closing puts back.
    void Reshape(int column, int row, int width, int height);
    // Waits until Close(); then restores what Open saved. False when the wait was aborted
    // because the program is closing.
    bool Wait();
    // Ends the wait; the box's answer must be set before.
    void Close();
    bool Closed() const { return done_; }

    // Keys after ApplyKeyConventions.
    virtual void OnKey(const KeyEvent& key) = 0;
    virtual void OnText(const QString&) {}
    // Mouse events over the area (the wheel anywhere), in cells relative to the area. The
    // default makes a left press on a hint act as its key.
    virtual void OnMouse(const MouseEvent& event);
    // The wheel moves the selection as Up and Down do. True when the event was the wheel.
    bool WheelAsArrows(const MouseEvent& event);
    // Called once as the box closes, before the area, caret and input mode are put back.
    virtual void OnClosing() {}

    // Drawing in the box's conventions.
    Surface& Area() { return *area_; }
    BoxHost& Main() { return main_; }
    TextScreen& Screen() const { return main_.Screen(); }
    QString LoadMessage(int id, bool fullWidth = false) const {
        return main_.LoadMessage(id, fullWidth);
    }
    Color BackColor() const { return main_.settings().ColorBack; }
    // A title in the top frame line: a gap from `gapColumn`, the text yellow one cell further.
    void DrawTitle(const QString& title, int gapColumn = 3);
    // Text in the given colour on the background colour; returns the column after it.
    int PutText(int column, int row, const QString& text, Color fore = BoxColors::Text);
    // Text on the highlight (yellow) background in the background colour.
    int PutHighlighted(int column, int row, const QString& text);
    // A key hint "key:meaning" (key name highlighted when asked); a left click on its cells acts
    // as `key`. Returns the column after it.
    int DrawHint(const QString& keyName, const QString& meaning, int column, int row,
                 const KeyEvent& key, bool highlightKey = false);
    // Makes the cells act as the key when clicked.
    void AddHotSpot(int column, int row, int width, const KeyEvent& key);
    void ClearHotSpots() { hotSpots_.clear(); }
    std::optional<KeyEvent> HotSpotAt(int column, int row) const;

    bool acceptShift_ = false;
    bool insertDeleteKeys_ = false;

  private:
    void Restore();

    struct HotSpot {
        int column, row, width;
        KeyEvent key;
    };
    struct SavedArea {
        bool visible = false;
        int left = 0, top = 0, columns = 0, rows = 0;
        std::vector<Cell> cells;
    };

    BoxHost& main_;
    int mode_;
    Surface* area_;
    ModalLoop loop_;
    bool opened_ = false;
    bool done_ = false;
    int savedMode_ = 0;
    TextScreen::Caret savedCaret_;
    SavedArea savedArea_;
    std::vector<HotSpot> hotSpots_;
};
