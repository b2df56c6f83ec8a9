#pragma once
// What a box needs of the program, without the program: settings, messages, a text screen, the
// input mode and the receiver stack, with a clock the test moves, scripted system dialogs and
// volumes the test sets. Tests queue steps (keys, text, clicks in cells, clock moves, checks)
// and Run() plays them inside whatever modal wait is innermost, as HeadlessDriver does for the
// whole program.
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <vector>

#include "config/MessageTable.h"
#include "config/Settings.h"
#include "grid/LogViewWindow.h"
#include "grid/TextScreen.h"
#include "host/BoxHost.h"
#include "host/ReceiverStack.h"
#include "platform/FakeVolumeTable.h"
#include "platform/ManualClock.h"
#include "startup/AppContext.h"
#include "startup/ContextRoles.h"
#include "support/ScriptedDialogs.h"
#include "support/StepPlayer.h"

class FakeBoxHost : public BoxHost, public CommonSteps<FakeBoxHost> {
  public:
    FakeBoxHost();
    ~FakeBoxHost() override;

    // Before the first step: the settings file's text (section and keys), read as the program
    // reads it.
    void WriteSettings(const QString& iniText);

    // Steps.
    FakeBoxHost& Vk(int virtualKey, int shift = 0);
    FakeBoxHost& Type(const QString& text);
    // A press and release of a button (left unless given) on a cell, as the window reports it.
    FakeBoxHost& Click(int column, int row, int button = MouseEvent::Left, int shift = 0);
    FakeBoxHost& DoubleClick(int column, int row);
    // Wheel notches of 120; positive turns it forward.
    FakeBoxHost& Wheel(int column, int row, int delta);
    // Plays the queued steps; fails the test if a box is still waiting when they run out.
    // True, as the whole program's start is, so tests read alike.
    bool Run();

    BoxHost& Main() { return *this; }
    QString Row(int row) { return screen_.RowText(row); }
    ManualClock& Clock() { return clock_; }
    StepPlayer& Steps() { return player_; }
    // The directory the program starts in, which the list then shows.
    void SetCurrentDir(const QString& dir) { context_.env.currentDir = listDirectory_ = dir; }

    // The services behind the roles, for tests that set one (a hook, a desktop).
    AppContext& Context() { return context_; }

    // BoxHost
    Settings& settings() override { return settings_; }
    QString LoadMessage(int id, bool fullWidth = false) const override {
        return messages_.LoadMessage(id, fullWidth);
    }
    TextScreen& Screen() override { return screen_; }
    WindowHost* Window() override { return nullptr; }
    bool Closed() const override { return false; }
    int CurrentInputMode() const override { return inputMode_; }
    void SetInputMode(int mode) override { inputMode_ = mode; }
    void PushKeyReceiver(KeyReceiver* receiver) override { receivers_.Push(receiver); }
    void PopKeyReceiver(KeyReceiver* receiver) override { receivers_.Pop(receiver); }
    QString ListDirectory() const override { return listDirectory_; }
    QString ListMask() const override { return QStringLiteral("*.*"); }
    ModalLoops& Loops() override { return context_.loops; }

    // The roles, as the program hands them to the boxes: the scripted dialogs, the volumes a
    // test sets, the clock it moves and a beep it counts are among them.
    ScriptedDialogs& Dialogs() { return dialogs_; }
    FakeVolumeTable& Volumes() { return volumes_; }
    InputBoxRoles InputRoles() { return InputBoxRolesOf(context_); }
    ListFilePlaces Places() const { return ListFilePlacesOf(context_); }
    int Beeps() const { return beeps_; }

  private:
    void ApplySettings();
    void Mouse(MouseEvent event);

    QTemporaryDir root_;
    ManualClock clock_;
    ScriptedDialogs dialogs_;
    FakeVolumeTable volumes_;
    AppContext context_;
    Settings settings_;
    MessageTable messages_;
    TextScreen screen_{80, 25};
    int inputMode_ = 0;
    ReceiverStack receivers_;
    QString listDirectory_;
    int beeps_ = 0;
    StepPlayer player_{context_.loops};
};
