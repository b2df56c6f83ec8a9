/*
 * Builds a context of fakes under a temporary directory, starts the program in it, and turns keys,
 * mouse events and resizes into queued closures. A closure looks up the window, the main form and
 * the cell size when it is played, not when it is queued. Steps that touch the window need
 * Start(), which creates start_ and leads to the createWindow hook that fills window_. Before each
 * step the player asks HoldBack(), which can keep the queue waiting for background work.
 */
#include "support/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <optional>

#include "config/Version.h"
#include "frontend/qt/ScreenWindow.h"
#include "frontend/qt/frmLogView.h"
#include "platform/BackgroundTask.h"
#include "platform/ModalLoop.h"
#include "screen/cDirectory.h"
#include "startup/frmMain.h"
#include "support/RootVolume.h"

HeadlessDriver::HeadlessDriver() {
    player_.holdBack = [this] { return HoldBack(); };
    const QString base = root_.path();
    QDir().mkpath(base + QStringLiteral("/program"));
    QDir().mkpath(base + QStringLiteral("/home"));
    QDir().mkpath(base + QStringLiteral("/tmp"));
    context_.env.executableDir = base + QStringLiteral("/program");
    context_.env.programDir = context_.env.executableDir;
    context_.env.libraryDir = context_.env.executableDir;
    context_.env.manualDir = context_.env.executableDir + QStringLiteral("/manual");
    context_.env.exeBaseName = QStringLiteral("Tarvik");
    context_.env.userName = QStringLiteral("tester");
    context_.env.computerName = QStringLiteral("testhost");
    context_.env.homeDir = base + QStringLiteral("/home");
    context_.env.currentDir = context_.env.homeDir;
    context_.env.tempRoot = base + QStringLiteral("/tmp");
    context_.tempDir = context_.env.tempRoot;
    context_.clock = &clock_;
    context_.dialogs = &dialogs_;
    context_.desktop = &desktop_;
    volumes_.SetVolumes({RootVolume()});
    context_.volumes = &volumes_;
    // Ownership goes to the caller; window_ is a borrowed pointer, good only as long as the
    // program keeps this window.
    context_.createWindow = [this](TextScreen& screen, ScreenEvents& events) -> std::unique_ptr<WindowHost> {
        auto window = std::make_unique<ScreenWindow>(screen, events);
        window_ = window.get();
        return window;
    };
    // A command that asks for the time-stamp dialog in a test that gave none fails the test.
    context_.createTimeStampEditor = []() -> std::unique_ptr<TimeStampEditor> {
        ADD_FAILURE() << "the time-stamp dialog was asked for but the test gave none";
        return nullptr;
    };
    // window_ is still null here. Reading it when a log view is asked for, rather than capturing
    // its value now, gives the view the real window.
    context_.createLogView = [this](const QString& caption, const QString& info) {
        return frmLogView::Factory(window_)(caption, info);
    };
    context_.beep = [this] { ++beeps_; };
    // A settled settings file keeps the first-run greeting out of tests that don't ask for it.
    WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                 "\r\nNotDLLVersionCheck=True\r\n"));
}

HeadlessDriver::~HeadlessDriver() = default;

QString HeadlessDriver::IniPath() const { return context_.env.programDir + QStringLiteral("/Tarvik.Ini"); }

// Replaces the whole file, so a test's own text also drops the version stamp the constructor wrote
// and has to bring one if the greeting should stay away.
void HeadlessDriver::WriteSettings(const QString& iniText) {
    QFile file(IniPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(iniText.toUtf8());
}

bool HeadlessDriver::Start(const QString& commandLine) {
    start_ = std::make_unique<basTarvik>(context_);
    // The start routine may wait (title screen); play queued steps meanwhile.
    bool up = false;
    // Placed in front, the start routine runs before steps queued earlier; those play in its
    // nested loops or after it returns. Writing to a local by reference works because Run() stays
    // here until the queue is played out. Inside a step Run() returns at once, so Start() belongs
    // outside steps.
    player_.AddFront([&] { up = start_->Main(commandLine); });
    Run();
    return up;
}

HeadlessDriver& HeadlessDriver::Key(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    player_.Add([this, qtKey, modifiers, text] {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
        // Returns when the press is handled. If that opens a box with its own loop, later steps
        // play in the box and the release follows once it has closed.
        QCoreApplication::sendEvent(&Window(), &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
        QCoreApplication::sendEvent(&Window(), &release);
    });
    return *this;
}

HeadlessDriver& HeadlessDriver::Vk(int virtualKey, int shift) {
    player_.Add([this, virtualKey, shift] {
        Main().OnKeyDown(KeyEvent{virtualKey, shift, {}, false});
    });
    return *this;
}

HeadlessDriver& HeadlessDriver::Type(const QString& text) {
    player_.Add([this, text] {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(&Window(), &event);
    });
    return *this;
}

QPointF HeadlessDriver::CellCentre(int column, int row) {
    const CellMetrics m = Window().Metrics();
    // With cells 9 wide and 16 high, column 2, row 1 gives (22.5, 24): 2 * 9 + 4.5 and 16 + 8.
    // Dividing by 2.0 keeps the half pixel of an odd width.
    return QPointF(column * m.width + m.width / 2.0, row * m.height + m.height / 2.0);
}

void HeadlessDriver::SendMouse(QEvent::Type type, int column, int row, Qt::MouseButton button,
                               Qt::KeyboardModifiers modifiers) {
    const QPointF at = CellCentre(column, row);
    // Qt reports the buttons still down after the event, so a release carries none while a press
    // or double click carries its own.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, Window().mapToGlobal(at), button, held, modifiers);
    QCoreApplication::sendEvent(&Window(), &event);
}

HeadlessDriver& HeadlessDriver::Click(int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    player_.Add([=, this] {
        SendMouse(QEvent::MouseButtonPress, column, row, button, modifiers);
        SendMouse(QEvent::MouseButtonRelease, column, row, button, modifiers);
    });
    return *this;
}

HeadlessDriver& HeadlessDriver::DoubleClick(int column, int row) {
    player_.Add([=, this] {
        SendMouse(QEvent::MouseButtonPress, column, row, Qt::LeftButton, Qt::NoModifier);
        SendMouse(QEvent::MouseButtonRelease, column, row, Qt::LeftButton, Qt::NoModifier);
        // Qt delivers the second press of a double click as this event, after a complete first
        // click that the window handles too.
        SendMouse(QEvent::MouseButtonDblClick, column, row, Qt::LeftButton, Qt::NoModifier);
        SendMouse(QEvent::MouseButtonRelease, column, row, Qt::LeftButton, Qt::NoModifier);
    });
    return *this;
}

HeadlessDriver& HeadlessDriver::Wheel(int column, int row, int delta) {
    player_.Add([=, this] {
        const QPointF at = CellCentre(column, row);
        QWheelEvent event(at, Window().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&Window(), &event);
    });
    return *this;
}

HeadlessDriver& HeadlessDriver::Resize(int columns, int rows) {
    player_.Add([this, columns, rows] {
        Main().settings().FormWidth = static_cast<int16_t>(columns);
        Main().settings().FormHeight = static_cast<int16_t>(rows);
        Main().OnScreenResized();
    });
    return *this;
}

HeadlessDriver& HeadlessDriver::Until(std::function<bool()> done, int limitMs) {
    auto deadline = std::make_shared<std::optional<QDeadlineTimer>>();
    // The check refers to itself by weak pointer, since a strong one would form a cycle and never
    // be freed; the queued closure keeps it alive. The limit counts from the first look, not from
    // queuing. The condition is tested before the deadline, so a limit of 0 still gives it one
    // chance.
    auto check = std::make_shared<std::function<void()>>();
    *check = [this, done, limitMs, deadline, weak = std::weak_ptr<std::function<void()>>(check)] {
        if (!*deadline) *deadline = QDeadlineTimer(limitMs);
        if (done()) return;
        if ((*deadline)->hasExpired()) {
            ADD_FAILURE() << "a condition did not hold within " << limitMs << " ms";
            return;
        }
        // Checked again after the events waiting now have run, a moment later.
        if (auto self = weak.lock()) {
            // In front again, so later steps cannot overtake the condition.
            player_.AddFront([self] { (*self)(); });
            player_.PauseBeforeNext();
        }
    };
    player_.Add([check] { (*check)(); });
    return *this;
}

bool HeadlessDriver::HoldBack() {
    // Testing start_ and MainWindow() first lets steps through while the start routine has no
    // window yet, when Main() could not be called.
    if (!stepsDuringReads_ && start_ && start_->MainWindow() && Main().Directory().Reading()) {
        // The listing needs nothing from this thread; once it is done its wait ends.
        if (!context_.background.WaitIdle()) {
            ADD_FAILURE() << "a directory read did not end in time";
            context_.loops.AbortAll();
        }
        // True even though the work is over: the loop waiting for it needs another turn to end
        // before a step may play.
        return true;
    }
    if (waitOutBusyWork_ && start_ && start_->MainWindow() &&
        Main().CurrentInputMode() == InputMode::Busy) {
        if (!context_.background.WaitIdle()) {
            ADD_FAILURE() << "long work did not end in time";
            context_.loops.AbortAll();
        }
        return true;
    }
    return false;
}

void HeadlessDriver::Run() { player_.Run(); }

frmMain& HeadlessDriver::Main() { return *start_->MainWindow(); }

ScreenWindow& HeadlessDriver::Window() { return *window_; }

TextScreen& HeadlessDriver::Screen() { return Main().Screen(); }

QString HeadlessDriver::Row(int row) { return Screen().RowText(row); }
