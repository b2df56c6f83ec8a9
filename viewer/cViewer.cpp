#include "viewer/cViewer.h"

#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "boxes/cInputBox.h"
#include "grid/SystemDialogs.h"
#include "grid/Vk.h"
#include "grid/WindowHost.h"
#include "platform/BackgroundTask.h"
#include "platform/ReadOnlyFile.h"
#include "viewer/ViewerPicture.h"
#include "viewer/cViewerHelp.h"
#include "viewer/cViewerJump.h"

namespace {
const QString kClock = QStringLiteral("picClock");
constexpr int kClockBack = 42;  // the clock's column, counted from the right edge
constexpr int kWheelNotch = 120;
}  // namespace

// The loader reports from its worker; the report is posted to the window thread for as long
// as the viewer is there to take it.
struct cViewer::ProgressLink {
    // Taken by Post on the loader's thread and by Cut on the window's, so once Cut returns no
    // further report is posted.
    std::mutex mutex;
    QObject* target = nullptr;
    std::function<void()> handler;
    std::atomic<bool> pending{false};

    void Post() {
        std::lock_guard lock(mutex);
        // One queued report stands for those that follow until it is delivered, so a fast loader
        // does not flood the event queue.
        if (!target || pending.exchange(true)) return;
        QMetaObject::invokeMethod(
            target,
            [this] {
                // Cleared before the handler, so a report made while it runs is queued again and
                // not lost.
                pending = false;
                // A report queued before Cut can still arrive after it and then finds no handler.
                if (handler) handler();
            },
            Qt::QueuedConnection);
    }
    void Cut() {
        std::lock_guard lock(mutex);
        target = nullptr;
        handler = nullptr;
    }
};

cViewer::cViewer(BoxHost& main, const ViewerRoles& roles, ViewerHost& host,
                 ViewerSearchMemory& memory)
    : cBox(main, InputMode::TextViewer, HostArea::FileView),
      roles_(roles),
      host_(host),
      memory_(memory),
      texts_([&main](int id, bool wide) { return main.LoadMessage(id, wide); },
             [&main] { return main.settings().Japanese; }),
      renderer_(HostSurface(main.Screen(), HostArea::FileView), texts_, main.settings().ColorBack),
      link_(std::make_shared<ProgressLink>()) {
    link_->target = &context_;
    link_->handler = [this] { OnProgress(); };
}

cViewer::~cViewer() {
    // The link is cut first, so the loader, stopped next, has nobody to report to.
    link_->Cut();
    DropModels();
}

// LoadView drops both models before it makes one, so at most one is set. Null means a picture, or
// a view that failed to open.
const ViewerModel* cViewer::Model() const {
    if (text_) return text_.get();
    return dump_.get();
}

void cViewer::Show(const QString& title, const QString& path, int view) {
    title_ = title;
    path_ = path;
    extension_ = ViewerView::Extension(path);
    state_.emplace(Screen().Rows(), view, Main().settings().ViewerTab, extension_, memory_);
    state_->SetFinder([this](const QString& text, int64_t from, bool forward) {
        return FindOnWorker(text, from, forward);
    });
    Open(0, 0, Screen().Columns(), Screen().Rows());
    // The clock goes back where the window below had it (the file list's row 1, the archive
    // view's top rule), at its place in the stack.
    Surface* clock = Screen().Find(kClock);
    clockLeft_ = clock ? clock->Left() : 0;
    clockTop_ = clock ? clock->Top() : 1;
    const int clockPlace = clock ? Screen().StackPosition(*clock) : -1;
    if (clock) {
        // Over the viewer's top rule while it is open.
        clock->Move(std::max(0, Screen().Columns() - kClockBack), 0);
        Screen().Raise(*clock);
    }
    LoadView();
    Wait();
    closing_ = true;
    if (searchStop_) *searchStop_ = true;
    link_->Cut();
    DropModels();
    HidePicture();
    if (clock) {
        clock->Move(clockLeft_, clockTop_);
        Screen().PlaceInStack(*clock, clockPlace);
    }
}

void cViewer::DropModels() {
    // The reader's worker is stopped and waited for as the last owner lets go; a search still
    // running on its worker holds its own share and lets go when it ends.
    if (text_) text_->RequestStop();
    text_.reset();
    dump_.reset();
    loadEnded_ = true;
}

void cViewer::HidePicture() {
    pictureRect_.reset();
    if (WindowHost* window = Main().Window()) window->HidePicture();
}

void cViewer::LoadView() {
    DropModels();
    HidePicture();
    if (state_->View() == ViewerView::Closed) return;
    renderer_.DrawFrame(title_);
    pageDrawn_ = false;
    switch (state_->View()) {
        case ViewerView::Text:
            renderer_.DrawTabWidth(state_->TabWidth());
            LoadText();
            break;
        case ViewerView::Dump:
            renderer_.DrawTabWidth(state_->TabWidth());
            LoadDump();
            break;
        default:
            LoadPicture();
            break;
    }
    if (relayoutPending_) Relayout();
}

void cViewer::LoadText() {
    state_->SetModel(nullptr);
    renderer_.ClearPage();
    const int rows = Screen().Rows();
    TextDocument::Layout layout{Screen().Columns(), state_->TabWidth(), rows - 2};
    std::weak_ptr<ProgressLink> weak = link_;
    auto doc = OpenOnWorker<TextDocument>([files = &roles_.files, path = path_, layout, weak] {
        return TextDocument::Open(*files, path, layout, [weak] {
            if (auto link = weak.lock()) link->Post();
        });
    });
    if (!doc) {
        ViewError(doc.error());
        return;
    }
    text_ = std::move(*doc);
    loadEnded_ = false;
    state_->SetModel(text_.get());
    renderer_.DrawProgress(0);
    // The first page may be there already; otherwise the loader reports it.
    OnProgress();
}

void cViewer::LoadDump() {
    state_->SetModel(nullptr);
    renderer_.ClearPage();
    auto doc = OpenOnWorker<DumpDocument>(
        [files = &roles_.files, path = path_] { return DumpDocument::Open(*files, path); });
    if (!doc) {
        if (doc.error().code == ReadOnlyFile::kNotRegularFile) {
            ViewError(doc.error());
            return;
        }
        // The system's text for the error, as the dump has always shown it.
        Warn(doc.error().message.isEmpty()
                 ? QStringLiteral("Unknown err: ") + QString::number(doc.error().code)
                 : doc.error().message);
        return;
    }
    dump_ = std::move(*doc);
    state_->SetModel(dump_.get());
    DrawPage();
    pageDrawn_ = true;
}

void cViewer::LoadPicture() {
    state_->SetModel(nullptr);
    renderer_.ClearPage();
    auto image = OpenOnWorker<QImage>([files = &roles_.files, path = path_,
                                       back = Main().settings().ColorBack,
                                       invalid = texts_.PictureInvalid()] {
        return ViewerPicture::Load(*files, path, back, invalid);
    });
    if (!image) {
        renderer_.DrawTabWidth(state_->TabWidth());
        ViewError(image.error());
        return;
    }
    PlacePicture(image->size());
}

void cViewer::PlacePicture(QSize size) {
    const CellMetrics cell = Main().Window() ? Main().Window()->Metrics() : CellMetrics{};
    const QRect rect = ViewerPicture::Placement(size, QSize(cell.width, cell.height),
                                                Screen().Columns(), Screen().Rows());
    pictureRect_ = rect;
    pictureSize_ = size;
    if (WindowHost* window = Main().Window()) {
        window->ShowPicture(ScreenPicture{path_, rect.left(), rect.top(), rect.width(),
                                          rect.height(), Main().settings().ColorBack});
    }
    renderer_.DrawPictureSize(size.width(), size.height());
}

template <typename T, typename Opener>
auto cViewer::OpenOnWorker(Opener open) -> Result<Opened<T>> {
    // The open and the first read run on the worker: a file on a dead mount must not freeze
    // the window. Given up when the program closes, the worker keeps what it made.
    auto result = std::make_shared<std::optional<Result<Opened<T>>>>();
    opening_ = true;
    const bool finished = roles_.background.Run(
        [result, open = std::move(open)]() mutable { result->emplace(open()); },
        BackgroundTask::WhenClosing::GiveUp);
    opening_ = false;
    if (!finished || !result->has_value()) return Error{QString(), ECANCELED};
    return std::move(**result);
}

void cViewer::ViewError(const Error& error) {
    if (error.code == ECANCELED && error.message.isEmpty()) return;  // closing meanwhile
    if (error.code == ReadOnlyFile::kNotRegularFile) {
        Warn(texts_.NotRegularFile(path_));
        return;
    }
    Warn(texts_.ViewError(error.code, error.message, path_));
}

void cViewer::Warn(const QString& text) {
    MsgRequest request;
    request.text = QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    request.caption = Main().settings().Title;
    request.icon = MsgIcon::Warning;
    roles_.dialogs.MessageBox(request);
}

void cViewer::DrawPage() {
    renderer_.DrawPage(*state_, Model());
    // The renderer has drawn the status already; this second call is for the percentage, which the
    // renderer does not work out itself.
    if (text_ && text_->Loading()) DrawStatus();
}

void cViewer::DrawStatus() {
    renderer_.DrawStatus(*state_, Model());
    if (text_ && text_->Loading()) {
        // At least 1, so an empty file does not divide by zero. 512000 bytes read of 2048000 give
        // 25.
        const uint64_t size = std::max<uint64_t>(1, text_->FileSize());
        renderer_.DrawProgress(static_cast<int>(text_->BytesRead() * 100 / size));
    }
}

void cViewer::OnProgress() {
    if (!text_ || closing_) return;
    const int pageRows = Screen().Rows() - 2;
    const bool loading = text_->Loading();
    if (returnLine_ > 0 && !searchStop_) ReturnToLine();
    if (!pageDrawn_ && (text_->RowCount() >= pageRows || !loading)) {
        pageDrawn_ = true;
        DrawPage();
    } else if (pageDrawn_ && !searchStop_) {
        // Rows still arriving on a page that was not full are drawn as they come.
        if (state_->TopRow() + pageRows > text_->RowCount() - 1 || state_->AtTail()) {
            DrawPage();
        } else {
            DrawStatus();
        }
    }
    if (!loading && !loadEnded_) FinishLoad();
}

void cViewer::FinishLoad() {
    loadEnded_ = true;
    renderer_.DrawProgress(-1);
    if (auto failure = text_->Failure()) Warn(failure->message);
    // Asked first, since LoadFinished ends the tail state.
    const bool wasAtTail = state_->AtTail();
    const ViewerAction action = state_->LoadFinished();
    if (wasAtTail || !searchStop_) DrawPage();
    // A backward search can run during the load; the redraw at its end brings the status up to
    // date.
    if (searchStop_) return;
    if (action == ViewerAction::AskSearchForward) {
        // The deferred search box waits in its own loop: open it from the event loop rather
        // than from inside the delivery of the loader's report.
        QTimer::singleShot(1, Qt::PreciseTimer, &context_, [this, action] {
            if (!Closed() && !closing_) Act(action);
        });
        return;
    }
    Act(action);
}

int64_t cViewer::FindOnWorker(const QString& text, int64_t from, bool forward) {
    const ViewerModel* model = Model();
    if (!model) return -1;
    // The search owns a share of the model, so closing the program meanwhile leaves it alone.
    std::shared_ptr<const ViewerModel> owned = text_ ? std::shared_ptr<const ViewerModel>(text_)
                                                     : std::shared_ptr<const ViewerModel>(dump_);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto hit = std::make_shared<std::atomic<int64_t>>(-1);
    searchStop_ = stop;
    DrawPleaseWait();
    const bool finished =
        roles_.background.Run([owned, stop, hit, text, from,
                               forward] { *hit = owned->Find(text, from, forward, stop.get()); },
                              BackgroundTask::WhenClosing::GiveUp);
    searchStop_.reset();
    if (!finished || *stop || closing_) return ViewerState::kSearchCancelled;
    return *hit;
}

void cViewer::DrawPleaseWait() {
    Area().DrawText(0, Screen().Rows() - 2, texts_.PleaseWait(), Colors::Yellow,
                    Main().settings().ColorBack);
}

void cViewer::ScreenResized() {
    if (closing_ || Closed() || !state_) return;
    const int w = Screen().Columns(), h = Screen().Rows();
    Reshape(0, 0, w, h);
    // The frame below has put the clock back in its own place: that is where it goes on closing.
    if (Surface* clock = Screen().Find(kClock)) {
        clockLeft_ = clock->Left();
        clockTop_ = clock->Top();
        clock->Move(std::max(0, w - kClockBack), 0);
    }
    state_->SetPageRows(h);
    relayoutPending_ = true;
    Relayout();
}

void cViewer::Relayout() {
    // An open or a search on the worker finishes first; they lay out again when they end.
    if (!relayoutPending_ || closing_ || Closed() || opening_ || searchStop_) {
        if (!relayoutPending_ || closing_ || Closed()) return;
        renderer_.DrawFrame(title_);
        if (Model() && pageDrawn_) renderer_.DrawPage(*state_, Model());
        if (searchStop_) DrawPleaseWait();
        return;
    }
    relayoutPending_ = false;
    const int view = state_->View();
    if (view == ViewerView::Text && text_ && text_->layout().width != Screen().Columns()) {
        returnLine_ = state_->TopLine();
        LoadView();
        return;
    }
    renderer_.DrawFrame(title_);
    if (view == ViewerView::Text || view == ViewerView::Dump) {
        renderer_.DrawTabWidth(state_->TabWidth());
        if (Model() && pageDrawn_) DrawPage();
        if (text_ && text_->Loading()) DrawStatus();
    } else if (pictureRect_) {
        PlacePicture(pictureSize_);
    } else {
        renderer_.DrawTabWidth(state_->TabWidth());
    }
}

void cViewer::ReturnToLine() {
    const int64_t row = text_->FirstRowOfLine(returnLine_);
    // Until the page below the line has been read too, or the whole file has.
    if (text_->Loading() && (row < 0 || text_->RowCount() < row + state_->PageRows())) return;
    returnLine_ = -1;
    if (row > 0) state_->ShowRow(row);
    pageDrawn_ = true;
    DrawPage();
}

void cViewer::KeyDown(const KeyEvent& key) {
    if (Closed() || closing_ || !state_) return;
    if (searchStop_) {
        // A search is running: Esc stops it, other keys wait for it.
        if (key.keyCode == Vk::Escape) *searchStop_ = true;
        return;
    }
    returnLine_ = -1;  // the user moves on from here
    Act(state_->KeyDown(key.keyCode, key.shift));
}

void cViewer::Act(ViewerAction action) {
    switch (action) {
        case ViewerAction::None:
            break;
        case ViewerAction::Redraw:
            if (relayoutPending_)
                Relayout();
            else
                DrawPage();
            break;
        case ViewerAction::Status:
            renderer_.DrawTabWidth(state_->TabWidth());
            if (Model()) DrawStatus();
            break;
        case ViewerAction::Close:
            if (searchStop_) *searchStop_ = true;
            if (text_) text_->RequestStop();
            Close();
            break;
        case ViewerAction::LoadView:
            LoadView();
            break;
        case ViewerAction::AskSearchForward:
            AskSearch(true);
            break;
        case ViewerAction::AskSearchBackward:
            AskSearch(false);
            break;
        case ViewerAction::AskJump:
            AskJump();
            break;
        case ViewerAction::ShowHelp:
            ShowHelp();
            break;
        case ViewerAction::Edit:
            Edit();
            break;
    }
}

void cViewer::AskSearch(bool forward) {
    cInputBox box(Main(), roles_.input);
    const QString answer =
        box.Show(forward ? texts_.SearchForwardTitle() : texts_.SearchBackwardTitle(),
                 texts_.SearchPrompt(), memory_.text, 2);
    if (Closed() || closing_ || box.CancelButton || answer.isEmpty()) return;
    Act(forward ? state_->SearchForward(answer) : state_->SearchBackward(answer));
}

void cViewer::AskJump() {
    cViewerJump box(Main());
    const int64_t answer = box.Show(state_->JumpCurrent(), state_->JumpMaximum());
    if (Closed() || closing_) return;
    Act(state_->Jump(answer));
}

void cViewer::ShowHelp() {
    // The picture lies over the cells; the box must be seen.
    const std::optional<QRect> picture = pictureRect_;
    if (picture) HidePicture();
    cViewerHelp(Main()).Show();
    // Reads the file again, which also sets the rectangle that HidePicture cleared.
    if (picture && !Closed() && !closing_) LoadPicture();
}

void cViewer::Edit() {
    const int64_t line = state_->TopLine();
    host_.EditFile(path_, line);
    Act(ViewerAction::Close);
}

void cViewer::OnMouse(const MouseEvent& event) {
    if (closing_ || !state_ || searchStop_) return;
    if (event.kind == MouseEvent::Wheel) {
        // Each whole notch is one Up (away from the user) or one Down.
        wheelRest_ += event.wheelDelta;
        // What is left of a notch is kept for the next event: three deltas of 50 make 150, which
        // gives one Up and leaves 30.
        while (std::abs(wheelRest_) >= kWheelNotch) {
            const bool up = wheelRest_ > 0;
            wheelRest_ -= up ? kWheelNotch : -kWheelNotch;
            // Goes the way of a real key, so Shift with the wheel repeats the last search in that
            // direction.
            KeyDown(KeyEvent{up ? Vk::Up : Vk::Down, event.shift, {}, false});
        }
        return;
    }
    if (event.kind != MouseEvent::Press || event.button != MouseEvent::Left) return;
    if (event.row == Screen().Rows() - 1) {
        int shift = 0;
        if (const int key = renderer_.KeyForClick(event.column, &shift)) {
            KeyDown(KeyEvent{key, shift, {}, false});
        }
        return;
    }
    // Links carry the screen rows of the last page drawn, so the click's own row can be compared
    // as it is.
    if (state_->View() == ViewerView::Text) {
        if (auto url = renderer_.LinkAt(event.column, event.row)) host_.OpenUrl(*url);
    }
}
