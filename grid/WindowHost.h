#pragma once
// What the program asks of its one window. The Qt front end implements it; the program never
// sees a widget.
#include <QPointF>
#include <QSize>
#include <QString>
#include <optional>

#include "grid/Color.h"

struct ScreenFont {
    QString name = QStringLiteral("MS Gothic");
    float size = 12;
    bool bold = false;
    bool italic = false;
    bool strikeThrough = false;
    bool underline = false;
};

struct CellMetrics {
    int width = 8;
    int height = 16;
};

// A picture drawn over the text screen's cells (the viewer's): its file and where it goes, in
// pixels of the cell grid, stretched to that size; transparent parts show `background`.
struct ScreenPicture {
    QString path;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    Color background = 0;
};

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Takes the screen font and returns the cell size measured in it.
    virtual CellMetrics SetScreenFont(const ScreenFont& font) = 0;
    virtual CellMetrics Metrics() const = 0;
    // The screen size in cells where the front end dictates it (a terminal's size); nothing
    // where the settings' size holds and the window follows it.
    virtual std::optional<QSize> FixedScreenSize() const { return std::nullopt; }
    // Sizes the window so that its client area holds the text screen exactly.
    virtual void FitToScreen() = 0;
    // Places the window in twips; a missing coordinate centres it in the desktop work area.
    virtual void PlaceTwips(std::optional<float> left, std::optional<float> top) = 0;
    // The window position in twips, or nothing while it is minimised or hidden.
    virtual std::optional<QPointF> NormalPositionTwips() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetBackground(Color color) = 0;
    // 0 (transparent) to 255 (opaque).
    virtual void SetOpacity(int alpha) = 0;
    virtual void ShowWindow() = 0;
    // Takes the window off the screen until ShowWindow (while an editor runs on the file).
    virtual void HideWindow() = 0;
    virtual void BringToFront() = 0;
    // Closes the window for good; the program ends when the event loop has nothing left.
    virtual void CloseWindow() = 0;
    virtual bool IsActive() const = 0;
    virtual quintptr NativeId() const = 0;
    // The hourglass pointer over the window while the program builds what the user waits for.
    virtual void SetBusyPointer(bool busy) = 0;
    // The clipboard's text, for the input line's paste and copy keys.
    virtual QString ClipboardText() const { return {}; }
    virtual void SetClipboardText(const QString&) {}
    // Shows a picture over the grid until HidePicture (a later one replaces it).
    virtual void ShowPicture(const ScreenPicture&) {}
    virtual void HidePicture() {}
};
