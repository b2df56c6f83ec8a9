#pragma once
// The terminal the program runs in: termpaint on the controlling terminal's descriptors, fed
// from the Qt event loop. It owns the terminal's state from Open to Restore, and puts the
// terminal back on every way out: a normal end, Ctrl+Z (until fg), SIGTERM, SIGHUP and a crash.
#include <termios.h>
#include <termpaint.h>

#include <QObject>
#include <QSize>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/tty/ClipboardReply.h"
#include "frontend/tty/TerminalKeys.h"
#include "frontend/tty/TerminalPictures.h"

class TerminalSession : public QObject {
    Q_OBJECT
  public:
    TerminalSession(int inFd, int outFd);
    ~TerminalSession() override;

    // Raw mode, the terminal's own capabilities asked for (bounded wait), the full screen.
    // False with the reason when there is no terminal to draw on.
    bool Open(QString* error);
    // Gives the terminal back as it was; safe to call more than once.
    void Restore();

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    termpaint_surface* Surface() const;
    termpaint_terminal* Terminal() const { return terminal_; }
    // Sends what changed on the surface since the last flush (everything when `full`).
    void Flush(bool full);
    void SetCursor(int column, int row, bool visible, bool bar);
    void SetTitle(const QString& title);
    void Bell();
    // Bytes for the terminal outside termpaint's surface (OSC 52, pictures), sent at once.
    void WriteRaw(const std::string& bytes);
    // While set, what the terminal sends goes through `reply` first (the answer to a question
    // sent with WriteRaw); the rest is decoded as input. `changed` follows each read, and a
    // pause in the input (ClipboardReply::Idle).
    void ListenForReply(ClipboardReply* reply, std::function<void()> changed);
    bool TrueColour() const;
    // The picture protocol the terminal said it has when asked at the start.
    PictureProtocol Pictures() const { return pictures_; }
    int SixelColours() const { return sixelColours_; }
    // A cell's size in pixels as the terminal reports it; nothing where it does not.
    std::optional<QSize> CellPixels() const { return cellPixels_; }
    // Total bytes written to the terminal (the benchmarks' bytes per key).
    qint64 BytesWritten() const { return written_; }

    // Ctrl+Z: the terminal back to the shell, the process stopped until fg.
    void Suspend();
    // The terminal lent to another program (an editor) until Unpause.
    void Pause();
    void Unpause();

    std::function<void(const TerminalInput&)> onInput;
    // The surface has the new size; everything must be drawn again.
    std::function<void()> onResize;
    // Back from a stop: the terminal was someone else's, everything must be drawn again.
    std::function<void()> onResume;
    // SIGTERM, SIGHUP or SIGINT: the program must end now, saving what it keeps.
    std::function<void(int signal)> onEndSignal;

  private:
    struct Integration;
    static void EventThunk(void* self, termpaint_event* event);
    static bool FilterThunk(void* self, const char* data, unsigned length, bool overflow);
    void ReadInput();
    void HandleSignals();
    void Pump(int timeoutMs);
    void EnterRawMode();
    void UpdateSize();
    void SendPending();
    void Dispatch();

    int in_;
    int out_;
    std::unique_ptr<Integration> integration_;
    termpaint_terminal* terminal_ = nullptr;
    termios original_{};
    bool haveOriginal_ = false;
    bool open_ = false;
    bool paused_ = false;
    int columns_ = 80;
    int rows_ = 25;
    std::string pending_;
    qint64 written_ = 0;
    std::unique_ptr<QSocketNotifier> inputNotifier_;
    std::unique_ptr<QSocketNotifier> signalNotifier_;
    QTimer resync_;  // termpaint's "wait a little for the rest of a sequence"
    void AskForPictures();
    PictureProbe* probe_ = nullptr;  // while the start-up question is answered
    PictureProtocol pictures_ = PictureProtocol::None;
    int sixelColours_ = 16;
    std::optional<QSize> cellPixels_;
    ClipboardReply* reply_ = nullptr;
    std::function<void()> replyChanged_;
    QTimer replyIdle_;
    std::deque<TerminalInput> queue_;  // decoded, not yet handed on
};
