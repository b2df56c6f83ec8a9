/*
 * Gives boxes a working host built from a temporary directory, fakes and real settings and message
 * code. Input methods only queue closures in the step player; when Run plays them, they look up
 * the receiver for the input mode of that moment and hand it the event. Settings flow from the ini
 * text through SettingsFile into the messages and the screen.
 */
#include "support/FakeBoxHost.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>

#include "config/MessageOptionsOf.h"
#include "config/SettingsFile.h"
#include "grid/KeyEvent.h"
#include "platform/ProfileFile.h"
#include "startup/BoxHooks.h"
#include "support/RootVolume.h"

// The context keeps the addresses of this object's own members, so it is usable only while the
// host lives.
FakeBoxHost::FakeBoxHost() {
    const QString base = root_.path();
    QDir().mkpath(base + QStringLiteral("/program"));
    QDir().mkpath(base + QStringLiteral("/home"));
    context_.env.executableDir = base + QStringLiteral("/program");
    context_.env.programDir = context_.env.executableDir;
    context_.env.exeBaseName = QStringLiteral("Tarvik");
    context_.env.homeDir = base + QStringLiteral("/home");
    context_.env.currentDir = context_.env.homeDir;
    context_.settingDir = context_.env.programDir;
    context_.tempDir = base;
    context_.clock = &clock_;
    context_.dialogs = &dialogs_;
    volumes_.SetVolumes({RootVolume()});
    context_.volumes = &volumes_;
    context_.beep = [this] { ++beeps_; };
    listDirectory_ = context_.env.currentDir;
    // Applies the defaults, so a test may skip WriteSettings.
    ApplySettings();
}

FakeBoxHost::~FakeBoxHost() = default;

void FakeBoxHost::WriteSettings(const QString& iniText) {
    const QString path = context_.env.programDir + QStringLiteral("/Tarvik.Ini");
    QFile file(path);
    // A failed ASSERT leaves only this function, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(iniText.toUtf8());
    file.close();
    // Drops cached text so that the read below sees the new file.
    ProfileFile::ClearCache();
    SettingsFile settingsFile(context_.env.programDir, context_.env.exeBaseName);
    settings_.ReadAll(settingsFile);
    ApplySettings();
}

void FakeBoxHost::ApplySettings() {
    messages_.SetOptions(MessageOptionsOf(settings_));
    // A width or height of 0 or less from the file becomes 1.
    screen_.SetSize(std::max<int>(settings_.FormWidth, 1), std::max<int>(settings_.FormHeight, 1));
    screen_.Main().SetBackColor(settings_.ColorBack);
    screen_.Main().Clear();
}

// The receiver is looked up at play time because earlier steps may have opened or closed a box.
// Without a receiver the key is dropped.
FakeBoxHost& FakeBoxHost::Vk(int virtualKey, int shift) {
    player_.Add([this, virtualKey, shift] {
        if (KeyReceiver* receiver = receivers_.OfMode(inputMode_))
            receiver->KeyDown(KeyEvent{virtualKey, shift, {}, false});
    });
    return *this;
}

FakeBoxHost& FakeBoxHost::Type(const QString& text) {
    player_.Add([this, text] {
        if (KeyReceiver* receiver = receivers_.OfMode(inputMode_)) receiver->TextInput(text);
    });
    return *this;
}

void FakeBoxHost::Mouse(MouseEvent event) {
    if (KeyReceiver* receiver = receivers_.OfMode(inputMode_)) receiver->Mouse(event);
}

FakeBoxHost& FakeBoxHost::Click(int column, int row, int button, int shift) {
    // Both events belong to one step, so no other step can come between them.
    player_.Add([=, this] {
        Mouse(MouseEvent{MouseEvent::Press, column, row, button, shift, 0});
        Mouse(MouseEvent{MouseEvent::Release, column, row, button, shift, 0});
    });
    return *this;
}

FakeBoxHost& FakeBoxHost::DoubleClick(int column, int row) {
    player_.Add([=, this] {
        for (MouseEvent::Kind kind :
             {MouseEvent::Press, MouseEvent::Release, MouseEvent::DoubleClick, MouseEvent::Release})
            Mouse(MouseEvent{kind, column, row, MouseEvent::Left, 0, 0});
    });
    return *this;
}

FakeBoxHost& FakeBoxHost::Wheel(int column, int row, int delta) {
    player_.Add([=, this] {
        // Integer division keeps whole notches: 300 is sent as 240, and -100 gives 0 and sends
        // nothing.
        if (delta / 120 != 0)
            Mouse(MouseEvent{MouseEvent::Wheel, column, row, MouseEvent::NoButton, 0,
                             delta / 120 * 120});
    });
    return *this;
}

bool FakeBoxHost::Run() {
    // The boxes that boxes open (histories, the tree, the file questions), as the program wires
    // them; a hook the test set stays.
    InstallBoxHooks(context_);
    player_.Run();
    return true;
}
