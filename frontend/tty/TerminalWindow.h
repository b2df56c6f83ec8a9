#pragma once
// The terminal front end's window: renders the text-screen model into the terminal's cells,
// sending only the spans that changed, and passes the terminal's input on to the program. Its
// own dialogs (ScreenDialogs) take the input while one is open.
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>
#include <vector>

#include "frontend/tty/SpanWriter.h"
#include "frontend/tty/TerminalColours.h"
#include "frontend/tty/TerminalSession.h"
#include "grid/ChangedCells.h"
#include "grid/KeyEvent.h"
#include "grid/TextScreen.h"
#include "grid/Vk.h"
#include "grid/WindowHost.h"

// Input taken by a dialog of the front end itself while it is open.
class TerminalInputGrab {
  public:
    virtual ~TerminalInputGrab() = default;
    virtual void Input(const TerminalInput& in) = 0;
};

// Draws one text screen (the program's, or a dialog's own before the program has one) and
// routes input; one per terminal.
class TerminalView : public QObject {
    Q_OBJECT
  public:
    explicit TerminalView(TerminalSession& session);

    TerminalSession& Session() { return session_; }
    // The screen shown and the receiver of its input; the program's once its window exists.
    void Show(TextScreen* screen, ScreenEvents* events);
    TextScreen* Shown() const { return screen_; }
    // A screen for the front end's own dialogs while the program has none.
    TextScreen& FallbackScreen();
    // Draws what changed; everything after a resize or a resume.
    void Render(bool full = false);
    void Push(TerminalInputGrab* grab) { grabs_.push_back(grab); }
    void Pop(TerminalInputGrab* grab);
    // Input held back while something waited, handed on from the event loop in its order.
    void Replay(std::vector<TerminalInput> inputs);
    // The viewer's picture: drawn through the terminal's picture protocol over its cells, or
    // `notice` shown there where the terminal has none. Nothing: the picture goes.
    void SetPicture(std::optional<ScreenPicture> picture, const QString& notice);
    // The pixels of a cell the picture arithmetic uses: the terminal's where it shows pictures,
    // else one per cell (the notice is placed in cells).
    CellMetrics PictureCell() const;
    ColourDepth Depth() const { return depth_; }
    // The cell the pointer was last reported on; (-1, -1) before any.
    QPoint Pointer() const { return QPoint(lastMoveColumn_, lastMoveRow_); }
    // Sees every input first (a tool tip goes away on a key or a click).
    std::function<void(const TerminalInput&)> beforeInput;

  private:
    void Input(const TerminalInput& in);
    void ScheduleRender();

    TerminalSession& session_;
    QPointer<TextScreen> screen_;
    ScreenEvents* events_ = nullptr;
    std::unique_ptr<TextScreen> fallback_;
    ChangedCells shown_;
    std::vector<TerminalInputGrab*> grabs_;
    ColourDepth depth_ = ColourDepth::Palette256;
    QMetaObject::Connection changed_;
    int lastMoveColumn_ = -1, lastMoveRow_ = -1;  // the pointer's last cell
    int movedColumn_ = -1, movedRow_ = -1;        // where the program was last told it moved to
    void SendPicture();
    QRect PictureCells() const;

    std::optional<ScreenPicture> picture_;
    QString pictureText_;
    QImage pictureImage_;       // the picture over its background, the size of its cells
    bool pictureSent_ = false;  // the terminal holds it (kitty keeps it apart from the cells)
    bool caretInsert_ = true;
    bool cursorShown_ = true;
    std::optional<SpanWriter> spans_;       // made once the terminal's capabilities are known
    int caretColumn_ = -2, caretRow_ = -2;  // where the spans left the caret
    qint64 lastPress_ = -1000;
    int lastPressColumn_ = -1, lastPressRow_ = -1;
};

class TerminalWindow : public WindowHost {
  public:
    TerminalWindow(TerminalView& view, TextScreen& screen, ScreenEvents& events, QString pictureNotice);
    ~TerminalWindow() override;

    CellMetrics SetScreenFont(const ScreenFont&) override { return Metrics(); }
    CellMetrics Metrics() const override { return view_.PictureCell(); }
    std::optional<QSize> FixedScreenSize() const override;
    void FitToScreen() override;
    void PlaceTwips(std::optional<float>, std::optional<float>) override {}
    std::optional<QPointF> NormalPositionTwips() const override { return std::nullopt; }
    void SetCaption(const QString& caption) override;
    void SetBackground(Color) override {}
    void SetOpacity(int) override {}
    void ShowWindow() override;
    void HideWindow() override;
    void BringToFront() override {}
    void CloseWindow() override;
    bool IsActive() const override { return active_; }
    quintptr NativeId() const override { return 0; }
    void SetBusyPointer(bool) override {}
    QString ClipboardText() const override;
    void SetClipboardText(const QString& text) override;
    void ShowPicture(const ScreenPicture& picture) override;
    void HidePicture() override;

    void SetActive(bool active) { active_ = active; }
    // Reads the clipboard (TerminalClipboard); without it only the text set here is known.
    std::function<std::optional<QString>()> readClipboard;
    // OSC 52: the terminal's clipboard (where the terminal allows programs to set it).
    static std::string ClipboardSequence(const QByteArray& utf8);

  private:
    TerminalView& view_;
    TextScreen& screen_;
    QString pictureNotice_;
    QString clipboard_;
    bool active_ = true;
    bool hidden_ = false;
};
