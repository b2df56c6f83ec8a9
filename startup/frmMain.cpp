#include "startup/frmMain.h"

#include <sys/stat.h>

#include <QDir>
#include <algorithm>

#include "config/MessageIds.h"
#include "config/MessageOptionsOf.h"
#include "config/MessageTable.h"
#include "config/SettingsFile.h"
#include "platform/ModalLoop.h"
#include "platform/NativePath.h"
#include "platform/NetworkShare.h"
#include "platform/VolumeTable.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/SortOrderList.h"
#include "screen/cDirectory.h"
#include "startup/ArchiveCall.h"
#include "startup/CommandKeys.h"
#include "startup/ExecState.h"
#include "startup/FileListInput.h"
#include "startup/KeyDispatcher.h"
#include "startup/MainProgramHost.h"
#include "startup/OstrumCall.h"
#include "startup/TitleScreen.h"
#include "startup/basTarvik.h"

frmMain::frmMain(AppContext& context, CommandLine commandLine)
    : context_(context),
      commandLine_(std::move(commandLine)),
      screen_(80, 25),
      fileTable_(std::make_unique<FileTable>(*context.files)),
      fileList_(std::make_unique<FileList>(*fileTable_, screen_, settings_)),
      sortOrders_(std::make_unique<SortOrderList>()),
      directory_(std::make_unique<cDirectory>(
          *this, *fileTable_, *fileList_, *sortOrders_,
          DirectoryRoles{*context.files, *context.dialogs, context.background, context.volumes,
                         context.env, context.beforeListing})),
      frame_(std::make_unique<ScreenFrame>(
          *this, ScreenFrameRoles{*context.files, *context.clock, context.volumes,
                                   context.env, context.settingDir})),
      keys_(std::make_unique<KeyDispatcher>(*this)),
      exec_(std::make_unique<ExecState>()),
      listInput_(std::make_unique<FileListInput>(*keys_)),
      program_(std::make_unique<MainProgramHost>(*this)) {
    frame_->AttachList(fileList_.get());
    fileList_->SetObserver(frame_.get());
    frame_->SetRefresh([this] { directory_->Refresh(std::max(fileList_->ActiveFile(), 1)); });
    frame_->SetAnyTagged([this] { return fileTable_->AnyTagged(); });
}

// Defaulted here and not in the header because the unique_ptr members need the complete types,
// which the header only forward-declares.
frmMain::~frmMain() = default;

void frmMain::ApplyMessageOptions() { messages_.SetOptions(MessageOptionsOf(settings_)); }

void frmMain::Create() {
    settings_.ReadAll(*context_.settingsFile);
    directory_->SetSortOrderInForce(settings_.KeepSortOrder ? settings_.SortOrder
                                                            : QStringLiteral("X"));
    ApplyMessageOptions();

    const QString sortOrderFile = context_.settingDir + QLatin1Char('/') + context_.env.exeBaseName +
                                  QStringLiteral(".SOD");
    sortOrders_->Read(sortOrderFile);
    // An unwritten sort-order file keeps the old one (it is only a convenience); the settings'
    // failure is what is told.
    AddAtClose([this, sortOrderFile] { (void)sortOrders_->Save(sortOrderFile); });
    InstallCommandKeys(*this, *program_);
    keys_->SetHandler(ListCommand::SettingsDialog,
                      [this, ostrum = std::make_shared<OstrumCall>(context_)](int) { ostrum->Customise(*this); });
    // Everything the program asks its services for must be there: better to stop here, loudly,
    // than to have a box or a dialog that silently answers "no" later.
    const QStringList missing = context_.Missing();
    if (!missing.isEmpty()) qFatal("Missing program services: %s", qPrintable(missing.join(QStringLiteral(", "))));
}

void frmMain::SetUpTextScreen() {
    const auto fixed = window_ ? window_->FixedScreenSize() : std::nullopt;
    if (fixed)
        screen_.SetSize(std::max(fixed->width(), 1), std::max(fixed->height(), 1));
    else
        screen_.SetSize(std::max<int>(settings_.FormWidth, 1), std::max<int>(settings_.FormHeight, 1));
    GlyphStrip strip;
    strip.round = settings_.RoundFrame;
    strip.tagAsterisk = settings_.TagAsterisk;
    strip.frame = settings_.ColorFrame;
    strip.back = settings_.ColorBack;
    screen_.BuildGlyphStrip(strip);
    Surface& main = screen_.Main();
    main.SetBackColor(settings_.ColorBack);
    main.SetForeColor(Colors::White);
    main.Clear();
    if (window_) {
        ScreenFont font;
        font.name = settings_.FontName;
        font.size = settings_.FontSize;
        font.bold = settings_.FontBold;
        font.italic = settings_.FontItalic;
        font.strikeThrough = settings_.FontStrikeThrough;
        font.underline = settings_.FontUnderline;
        window_->SetScreenFont(font);
        window_->FitToScreen();
    }
    frame_->SetUp();
}

void frmMain::Load() {
    if (commandLine_.kind == CommandLine::Kind::Ostrum) {
        // The dialog alone: the program ends without showing its screen.
        OstrumCall(context_).ShowOnly(settings_.Title);
        closed_ = true;
        emit closed();
        return;
    }
    window_ = context_.createWindow(screen_, *this);
    SetUpTextScreen();
    settings_.ReadFormPosition(*context_.settingsFile);
    window_->PlaceTwips(settings_.FormLeft, settings_.FormTop);
    window_->SetBackground(settings_.ColorBack);
    window_->SetCaption(settings_.Title);
    if (settings_.AlphaMode) window_->SetOpacity(255);
    // From here the file list takes keys, beneath whatever is open already.
    receivers_.PushBottom(listInput_.get());
    frame_->StartClock();

    const bool skipTitle = settings_.SkipTitle || commandLine_.kind == CommandLine::Kind::NoTitle;
    if (skipTitle && commandLine_.kind == CommandLine::Kind::NoTitle) commandLine_ = CommandLine::Parse(QString());
    if (!skipTitle) {
        TitleScreen::Show(screen_, settings_.RoundFrame);
        titleShowing_ = true;
        titleShownAt_ = context_.clock->SteadyMs();
    }
    window_->ShowWindow();
    if (context_.instance)
        context_.instance->Listen([this] {
            if (window_) window_->BringToFront();
        });
    if (commandLine_.kind == CommandLine::Kind::Empty) ConnectNetworkDrive();
    ResolveStartDirectory();
    directory_->SetMaskFile(settings_.MaskFile);
    directory_->Start(startDirectory_, startFile_);
    if (titleShowing_ && !closed_) WaitOutTitle();
    for (auto& loaded : afterLoad_)
        if (!closed_) loaded();
    ArchiveCall::OpenAtStart(*this);
}

void frmMain::ResolveStartDirectory() {
    startDirectory_ = context_.env.currentDir;
    startFile_.clear();
    if (commandLine_.kind != CommandLine::Kind::Path) return;
    const QString& p = commandLine_.path;
    if (p.startsWith(QStringLiteral("\\\\")) || p.startsWith(QStringLiteral("//"))) return;
    QString path = p;
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/")))
        path = context_.env.homeDir + path.mid(1);
    // Checked on the path's own bytes: a name that is not UTF-8 still starts there.
    const QString absolute = QDir::cleanPath(QDir(context_.env.currentDir).absoluteFilePath(path));
    struct stat st;
    if (context_.files->Stat(EncodePath(absolute).constData(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        startDirectory_ = absolute;
    } else {
        const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
        startDirectory_ = slash <= 0 ? QStringLiteral("/") : absolute.left(slash);
        startFile_ = absolute.mid(slash + 1);
    }
}

void frmMain::ConnectNetworkDrive() {
    settings_.ReadStartKeys(*context_.settingsFile);
    const QString share = settings_.NetServerPath;
    const QString letter = settings_.NetDriveLetter;
    if (share.isEmpty() || letter.isEmpty() || !context_.shares) return;
    if (context_.volumes && context_.volumes->VolumeByLetter(letter.at(0))) return;
    if (context_.shares->Connect(share)) return;
    MsgRequest warning;
    // The same in either language; the share and the letter go in at once, so neither is read
    // as a place for the other.
    warning.text =
        MessageTable::Raw(Msg::NetworkDriveFailed).value_or(QString()).arg(share, letter);
    warning.caption =
        MessageTable::Raw(Msg::NetworkDriveCaption).value_or(QString()) + basTarvik::ProductTitle;
    warning.icon = MsgIcon::Warning;
    context_.dialogs->MessageBox(warning);
}

void frmMain::DisconnectNetworkDrive() {
    const QString share = settings_.NetServerPath;
    const QString letter = settings_.NetDriveLetter;
    if (share.isEmpty() || letter.isEmpty() || !context_.shares) return;
    if (context_.volumes && !context_.volumes->VolumeByLetter(letter.at(0))) return;
    (void)context_.shares->Disconnect(share);  // a failing disconnection is ignored
}

void frmMain::WaitOutTitle() {
    // More than two whole seconds since the title was drawn.
    const qint64 due = titleShownAt_ + 3000;
    const qint64 now = context_.clock->SteadyMs();
    // If the title was drawn at 10000 and it is now 11200, due is 13000 and the timer runs for
    // 1800 ms; at 13000 or later there is no wait. The loop is registered with context_.loops, so
    // AbortAll in RequestClose also ends it. The timer is declared after the loop its callback
    // refers to, and so is destroyed before it.
    if (now < due) {
        ModalLoop wait(context_.loops);
        auto timer = context_.clock->StartSingleShot(static_cast<int>(due - now), [&wait] { wait.Quit(); });
        wait.Exec();
    }
    TitleScreen::Hide(screen_);
    titleShowing_ = false;
}

QString frmMain::ListDirectory() const { return fileTable_->GetCurDir(); }

QString frmMain::ListMask() const { return directory_->MaskFile(); }

QString frmMain::SortOrderInForce() const { return directory_->SortOrderInForce(); }

void frmMain::SetSortOrderInForce(const QString& order) { directory_->SetSortOrderInForce(order); }

void frmMain::OnKeyDown(const KeyEvent& key) {
    if (closed_) return;
    if (KeyReceiver* receiver = receivers_.OfMode(inputMode_)) receiver->KeyDown(key);
}

void frmMain::OnTextInput(const QString& text) {
    if (closed_) return;
    if (KeyReceiver* receiver = receivers_.OfMode(inputMode_)) receiver->TextInput(text);
}

void frmMain::OnMouse(const MouseEvent& event) {
    if (closed_) return;
    if (KeyReceiver* receiver = receivers_.OfMode(inputMode_)) receiver->Mouse(event);
}

void frmMain::OnKeyUp(const KeyEvent& key) {
    if (closed_) return;
    if (KeyReceiver* view = receivers_.NewestView()) view->KeyUp(key);
    for (KeyReceiver* r : receivers_.Entries())
        if (!closed_ && !r->IsView() && r->Mode() == inputMode_) r->KeyUp(key);
}

void frmMain::OnActivate(bool active) {
    // Fading follows the clock's timer (ScreenFrame::Tick), one step per second at most.
    // A Shift or Ctrl released while a dialog or another window has the keyboard never reaches
    // us: the labels it showed go when the keyboard goes.
    if (closed_) return;
    if (!active)
        if (KeyReceiver* view = receivers_.NewestView()) view->KeyUp(KeyEvent{});
    for (KeyReceiver* r : receivers_.Entries())
        if (!closed_) r->Activate(active);
}

void frmMain::OnMouseMove(int column, int row) {
    if (closed_) return;
    if (KeyReceiver* view = receivers_.NewestView()) view->PointerMove(column, row, false);
}

void frmMain::OnDragStart(int column, int row) {
    if (closed_) return;
    if (KeyReceiver* view = receivers_.NewestView()) view->PointerMove(column, row, true);
}

int frmMain::OnDragOver(const DragData& data) {
    KeyReceiver* view = receivers_.NewestView();
    return view ? view->DragOver(data) : int(DropNone);
}

void frmMain::OnDrop(const DragData& data, int effect) {
    if (KeyReceiver* view = receivers_.NewestView()) view->Drop(data, effect);
}

bool frmMain::OnCloseRequest() { return RequestClose(); }

void frmMain::OnScreenResized() {
    // Everything open takes the new size at once: the file list and its frame are drawn again
    // from what was read (nothing is read again, the tags stay), then each view and box above
    // it, oldest first, so a newer one is drawn over an older one.
    if (closed_) return;
    const int head = frame_->CommandHead();
    SetUpTextScreen();
    frame_->SetCommandHead(head);
    directory_->Redraw();
    for (KeyReceiver* r : receivers_.Entries())
        if (!closed_ && r != listInput_.get() && receivers_.Contains(r)) r->ScreenResized();
}

bool frmMain::RequestClose(bool ask) {
    if (closed_) return true;
    // A directory read leaves nothing behind: what counts is the mode it interrupted.
    const int mode = directory_->Reading() ? directory_->ModeBeforeRead() : inputMode_;
    if (ask && mode != InputMode::FileList) {
        MsgRequest ask;
        ask.text = MessageTable::Raw(Msg::QuitOutsideListQuestion).value_or(QString());
        ask.caption = settings_.Title;
        ask.icon = MsgIcon::Warning;
        ask.buttons = MsgButtons::YesNo;
        ask.defaultButton = 1;
        if (context_.dialogs->MessageBox(ask) != MsgAnswer::Yes) return false;
    }
    closed_ = true;
    frame_->StopClock();
    // Every box and every waited-on program stops waiting.
    context_.loops.AbortAll();
    // Ended without asking (a hang-up, a signal), nobody may be there to read a message.
    WriteSettingsAtClose(ask);
    DisconnectNetworkDrive();
    for (auto& save : atClose_) save();
    if (!context_.instance || !context_.instance->OtherInstanceRunning())
        RemoveLeftoverWorkFiles(context_.tempDir, context_.env.exeBaseName);
    if (window_) window_->CloseWindow();
    emit closed();
    return true;
}

void frmMain::WriteSettingsAtClose(bool tell) {
    std::optional<QPointF> position = window_ ? window_->NormalPositionTwips() : std::nullopt;
    if (position) {
        settings_.FormLeft = static_cast<float>(position->x());
        settings_.FormTop = static_cast<float>(position->y());
    }
    settings_.SortOrder = directory_->SortOrderInForce();
    const auto written = settings_.WriteAtClose(*context_.settingsFile, position.has_value(),
                                                context_.env.programDir);
    if (!written && tell && context_.dialogs) {
        // The file is left as it was; what changed since the start is lost, so say so.
        MsgRequest warning;
        warning.text =
            LoadMessage(Msg::SettingsNotWritten) + QLatin1Char('\n') + written.error().message;
        warning.caption = settings_.Title;
        warning.icon = MsgIcon::Warning;
        context_.dialogs->MessageBox(warning);
    }
}
