#include "support/FakeBoxHost.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>

#include "config/SettingsFile.h"
#include "grid/KeyEvent.h"
#include "platform/ProfileFile.h"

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
    Volume root;
    root.letter = QLatin1Char('C');
    root.mountPoint = QStringLiteral("/");
    root.fsType = QStringLiteral("ext4");
    volumes_.SetVolumes({root});
    context_.volumes = &volumes_;
    listDirectory_ = context_.env.currentDir;
    ApplySettings();
}

FakeBoxHost::~FakeBoxHost() = default;

void FakeBoxHost::WriteSettings(const QString& iniText) {
    const QString path = context_.env.programDir + QStringLiteral("/Tarvik.Ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(iniText.toUtf8());
    file.close();
    ProfileFile::ClearCache();
    SettingsFile settingsFile(context_.env.programDir, context_.env.exeBaseName);
    settings_.ReadAll(settingsFile);
    ApplySettings();
}

void FakeBoxHost::ApplySettings() {
    MessageOptions options;
    options.Japanese = settings_.Japanese;
    options.Title = settings_.Title;
    options.NubarTitle = settings_.NubarTitle;
    messages_.SetOptions(options);
    sortOrder_ = settings_.SortOrder;
    screen_.SetSize(std::max<int>(settings_.FormWidth, 1), std::max<int>(settings_.FormHeight, 1));
    screen_.Main().SetBackColor(settings_.ColorBack);
    screen_.Main().Clear();
}

void FakeBoxHost::PopKeyReceiver(KeyReceiver* receiver) {
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), receiver), receivers_.end());
}

KeyReceiver* FakeBoxHost::ReceiverOfMode() const {
    for (auto it = receivers_.rbegin(); it != receivers_.rend(); ++it)
        if ((*it)->Mode() == inputMode_) return *it;
    return nullptr;
}

FakeBoxHost& FakeBoxHost::Vk(int virtualKey, int shift) {
    steps_.push_back([this, virtualKey, shift] {
        if (KeyReceiver* receiver = ReceiverOfMode()) receiver->KeyDown(KeyEvent{virtualKey, shift, {}, false});
    });
    return *this;
}

FakeBoxHost& FakeBoxHost::Type(const QString& text) {
    steps_.push_back([this, text] {
        if (KeyReceiver* receiver = ReceiverOfMode()) receiver->TextInput(text);
    });
    return *this;
}

void FakeBoxHost::Mouse(MouseEvent event) {
    if (KeyReceiver* receiver = ReceiverOfMode()) receiver->Mouse(event);
}

FakeBoxHost& FakeBoxHost::Click(int column, int row, int button, int shift) {
    steps_.push_back([=, this] {
        Mouse(MouseEvent{MouseEvent::Press, column, row, button, shift, 0});
        Mouse(MouseEvent{MouseEvent::Release, column, row, button, shift, 0});
    });
    return *this;
}

FakeBoxHost& FakeBoxHost::DoubleClick(int column, int row) {
    steps_.push_back([=, this] {
        for (MouseEvent::Kind kind : {MouseEvent::Press, MouseEvent::Release, MouseEvent::DoubleClick,
                                      MouseEvent::Release})
            Mouse(MouseEvent{kind, column, row, MouseEvent::Left, 0, 0});
    });
    return *this;
}

FakeBoxHost& FakeBoxHost::Wheel(int column, int row, int delta) {
    steps_.push_back([=, this] {
        if (delta / 120 != 0) Mouse(MouseEvent{MouseEvent::Wheel, column, row, MouseEvent::NoButton, 0, delta / 120 * 120});
    });
    return *this;
}

FakeBoxHost& FakeBoxHost::Advance(qint64 ms) {
    steps_.push_back([this, ms] { clock_.Advance(ms); });
    return *this;
}

FakeBoxHost& FakeBoxHost::Then(std::function<void()> check) {
    steps_.push_back(std::move(check));
    return *this;
}

void FakeBoxHost::PlayNext() {
    QCoreApplication::sendPostedEvents();
    if (steps_.empty()) {
        if (context_.loops.Depth() > 0) {
            ADD_FAILURE() << "the steps ran out while " << context_.loops.Depth() << " modal wait(s) were open";
            context_.loops.AbortAll();
        }
        done_ = true;
        return;
    }
    auto step = std::move(steps_.front());
    steps_.pop_front();
    // Schedule the next step first: this one may open a modal wait that the next one answers.
    QTimer::singleShot(0, [this] { PlayNext(); });
    step();
}

bool FakeBoxHost::Run() {
    if (playing_) return true;
    playing_ = true;
    done_ = false;
    QEventLoop loop;
    QTimer::singleShot(0, [this] { PlayNext(); });
    while (!done_) loop.processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
    playing_ = false;
    return true;
}
