#pragma once
// Runs the whole program without a visible window: a fresh program directory, a clock the test
// moves, scripted system dialogs, and the real window on Qt's offscreen platform. Tests queue
// steps (keys, clock moves, checks) and Run() plays them inside whatever event loop is
// innermost, so a step can answer a box that an earlier step opened.
#include <QKeyEvent>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

#include "platform/FakeVolumeTable.h"
#include "platform/ManualClock.h"
#include "startup/AppContext.h"
#include "startup/ContextRoles.h"
#include "startup/basTarvik.h"
#include "support/FakeDesktop.h"
#include "support/ScriptedDialogs.h"
#include "support/StepPlayer.h"

class frmMain;
class ScreenWindow;
class TextScreen;

class HeadlessDriver : public CommonSteps<HeadlessDriver> {
  public:
    HeadlessDriver();
    ~HeadlessDriver();

    // Before Start(): the settings file's text (section and keys), and the current directory.
    void WriteSettings(const QString& iniText);
    void SetCurrentDir(const QString& dir) { context_.env.currentDir = dir; }
    QString ProgramDir() const { return context_.env.programDir; }
    QString IniPath() const;
    AppContext& Context() { return context_; }
    // The roles the program hands to the boxes it opens.
    InputBoxRoles InputRoles() { return InputBoxRolesOf(context_); }
    ListFilePlaces Places() const { return ListFilePlacesOf(context_); }

    // Runs the start routine with the command line (the title screen is skipped unless
    // `withTitle`). Returns whether the main window is up.
    bool Start(const QString& commandLine = QStringLiteral("/NoTitle"));

    // Steps.
    HeadlessDriver& Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {});
    HeadlessDriver& Vk(int virtualKey, int shift = 0);
    HeadlessDriver& Type(const QString& text);
    // Mouse steps on the centre of a cell of the text screen, through the real window.
    HeadlessDriver& Click(int column, int row, Qt::MouseButton button = Qt::LeftButton,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    HeadlessDriver& DoubleClick(int column, int row);
    // Wheel notches of 120; positive turns it forward.
    HeadlessDriver& Wheel(int column, int row, int delta);
    // The text screen takes a new size the way the window's does: from the settings, through the
    // program's resize (the terminal's resize takes the same way from its own size).
    HeadlessDriver& Resize(int columns, int rows);
    // Lets events run until `done` holds (work on other threads, notifications); fails the
    // test when it does not within `limitMs`.
    HeadlessDriver& Until(std::function<bool()> done, int limitMs = 20000);
    // Plays the queued steps; fails the test if a box is still waiting when they run out.
    void Run();
    // Steps wait for a directory read to end, as they did when reads did not wait in a loop;
    // a test that looks at a waiting read lets them run meanwhile.
    void StepsDuringReads(bool on) { stepsDuringReads_ = on; }
    // While set, steps also wait for long work of the program's busy mode (an archiver at work)
    // to end, so they play in the boxes that follow it rather than during it.
    void WaitOutBusyWork(bool on) { waitOutBusyWork_ = on; }

    frmMain& Main();
    ScreenWindow& Window();
    TextScreen& Screen();
    QString Row(int row);
    ManualClock& Clock() { return clock_; }
    StepPlayer& Steps() { return player_; }
    // Drives: C: is "/" unless a test sets other volumes.
    FakeVolumeTable& Volumes() { return volumes_; }
    ScriptedDialogs& Dialogs() { return dialogs_; }
    // Clipboard, pop-up menus, tool tip and drags.
    FakeDesktop& Desktop() { return desktop_; }
    basTarvik& Start_() { return *start_; }
    // How often the program beeped.
    int Beeps() const { return beeps_; }

  private:
    bool HoldBack();
    QPointF CellCentre(int column, int row);
    void SendMouse(QEvent::Type type, int column, int row, Qt::MouseButton button,
                   Qt::KeyboardModifiers modifiers);

    QTemporaryDir root_;
    ManualClock clock_;
    ScriptedDialogs dialogs_;
    FakeDesktop desktop_;
    FakeVolumeTable volumes_;
    AppContext context_;
    std::unique_ptr<basTarvik> start_;
    ScreenWindow* window_ = nullptr;
    StepPlayer player_{context_.loops};
    bool stepsDuringReads_ = false;
    bool waitOutBusyWork_ = false;
    int beeps_ = 0;
};
