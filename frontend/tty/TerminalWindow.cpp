#include "frontend/tty/TerminalWindow.h"

#include <QDateTime>
#include <QImageReader>
#include <QPainter>
#include <QTimer>

#include "frontend/tty/SpanWriter.h"
#include "frontend/tty/TerminalPictures.h"
#include "grid/GlyphStrip.h"

namespace {
constexpr int kDoubleClickMs = 400;  // two presses on one cell within this are a double click
constexpr int kPictureId = 1;        // the viewer's picture among the terminal's images

void WriteCell(termpaint_surface* surface, int column, int row, const Cell& cell, ColourDepth depth, int width) {
    char32_t ch = cell.glyph >= 0 ? GlyphChar(cell.glyph, cell.glyphStyle) : cell.ch;
    unsigned fore = TerminalColours::Map(cell.fore, depth);
    unsigned back = TerminalColours::Map(cell.back, depth);
    if (ch == QChar::ReplacementCharacter) {
        // A byte of a name that is not UTF-8: an inverse "?" as in the window.
        ch = U'?';
        std::swap(fore, back);
    }
    if (ch < 0x20 || ch == 0x7F) ch = U' ';
    const QByteArray text = QString::fromUcs4(&ch, 1).toUtf8();
    termpaint_attr* attr = termpaint_attr_new(fore, back);
    if (cell.underline) termpaint_attr_set_style(attr, TERMPAINT_STYLE_UNDERLINE);
    termpaint_surface_write_with_attr(surface, column, row, text.constData(), attr);
    // The terminal's idea of the width may differ from ours (ambiguous widths): the other half
    // of what we take as wide is blanked, never left to the terminal.
    if (width == 2 && termpaint_surface_char_width(surface, static_cast<int>(ch)) < 2)
        termpaint_surface_write_with_attr(surface, column + 1, row, " ", attr);
    termpaint_attr_free(attr);
}
}  // namespace

TerminalView::TerminalView(TerminalSession& session) : session_(session) {
    depth_ = TerminalColours::Detect(session_.TrueColour(), qgetenv("COLORTERM"), qgetenv("TERM"));
    session_.onInput = [this](const TerminalInput& in) { Input(in); };
}

TextScreen& TerminalView::FallbackScreen() {
    if (!fallback_) fallback_ = std::make_unique<TextScreen>(session_.Columns(), session_.Rows());
    if (fallback_->Columns() != session_.Columns() || fallback_->Rows() != session_.Rows())
        fallback_->SetSize(session_.Columns(), session_.Rows());
    if (!screen_) Show(fallback_.get(), nullptr);
    return *fallback_;
}

void TerminalView::Show(TextScreen* screen, ScreenEvents* events) {
    if (changed_) disconnect(changed_);
    if (screen != screen_ && picture_) {
        // The picture belongs to the screen it was shown on.
        if (pictureSent_ && session_.Pictures() == PictureProtocol::Kitty)
            session_.WriteRaw(TerminalPictures::KittyDelete(kPictureId));
        picture_.reset();
        pictureSent_ = false;
    }
    screen_ = screen;
    events_ = events;
    shown_.Forget();
    if (screen) changed_ = connect(screen, &TextScreen::changed, this, [this] { Render(); });
    Render(true);
}

void TerminalView::Render(bool full) {
    termpaint_surface* surface = session_.Surface();
    if (!surface || !screen_) return;
    const int columns = std::min(screen_->Columns(), session_.Columns());
    const int rows = std::min(screen_->Rows(), session_.Rows());
    const std::vector<Cell>& cells = screen_->Compose();
    if (full) shown_.Forget();
    const std::vector<Cell> before = shown_.Shown();
    const auto changes = shown_.Take(cells, screen_->Columns(), screen_->Rows());
    const auto caret = screen_->GetCaret();
    const bool caretShown = caret.column >= 0 && caret.row < rows;
    // termpaint's surface always holds the screen: it draws the full repaints.
    auto drawSpan = [&](int row, int first, int last) {
        if (row >= rows) return;
        for (int c = first; c <= std::min(last, columns - 1); ++c) {
            const Cell& cell = cells[static_cast<size_t>(row) * screen_->Columns() + c];
            if (cell.part == Cell::WideTrail) {
                if (c == first && c > 0)
                    WriteCell(surface, c - 1, row, cells[static_cast<size_t>(row) * screen_->Columns() + c - 1], depth_, 2);
                continue;
            }
            const int width = cell.part == Cell::WideLead && c + 1 < columns ? 2 : 1;
            WriteCell(surface, c, row, width == 1 && cell.part == Cell::WideLead ? Cell{} : cell, depth_, width);
        }
    };
    if (changes.whole) {
        termpaint_surface_clear(surface, TERMPAINT_DEFAULT_COLOR, TERMPAINT_DEFAULT_COLOR);
        for (int r = 0; r < rows; ++r) drawSpan(r, 0, columns - 1);
    } else {
        for (const CellSpan& span : changes.spans) drawSpan(span.row, span.first, span.last);
    }
    const PictureProtocol protocol = session_.Pictures();
    const bool notice = picture_ && protocol == PictureProtocol::None && !pictureText_.isEmpty();
    if (notice) {
        // Where the picture would be: the notice, centred, never the picture's bytes.
        const int row = picture_->top + picture_->height / 2;
        const QByteArray text = pictureText_.toUtf8();
        const int column = std::max(picture_->left, picture_->left + (picture_->width - static_cast<int>(pictureText_.size())) / 2);
        if (row < rows)
            termpaint_surface_write_with_colors_clipped(surface, column, row, text.constData(),
                                                        TerminalColours::Map(Colors::White, depth_),
                                                        TerminalColours::Map(picture_->background, depth_), 0, columns - 1);
    }
    // The picture again after anything that drew over it: a full repaint, or for sixel (whose
    // pixels are the cells') a change inside its cells.
    bool picture =
        picture_ && protocol != PictureProtocol::None && (changes.whole || !pictureSent_);
    if (picture_ && protocol == PictureProtocol::Sixel && !picture) {
        const QRect area = PictureCells();
        for (const CellSpan& span : changes.spans)
            if (span.row >= area.top() && span.row <= area.bottom() && span.last >= area.left() &&
                span.first <= area.right())
                picture = true;
    }
    const bool fullFlush = changes.whole || notice || caret.insert != caretInsert_;
    caretInsert_ = caret.insert;
    if (fullFlush) {
        caretColumn_ = caret.column;
        caretRow_ = caret.row;
        if (spans_) session_.WriteRaw(spans_->Reset());
        session_.SetCursor(caret.column, caret.row, caretShown, caret.insert);
        session_.Flush(true);
        cursorShown_ = caretShown;
        if (spans_) spans_->Forget();
        if (picture) SendPicture();
        return;
    }
    if (changes.spans.empty() && caret.column == caretColumn_ && caret.row == caretRow_ && !picture)
        return;
    caretColumn_ = caret.column;
    caretRow_ = caret.row;
    if (!spans_)
        spans_.emplace(
            depth_,
            termpaint_terminal_capable(session_.Terminal(), TERMPAINT_CAPABILITY_CLEARED_COLORING),
            [surface](char32_t ch) {
                return termpaint_surface_char_width(surface, static_cast<int>(ch));
            });
    // The cursor is hidden while the cells are written, where it is seen at all.
    std::string bytes = cursorShown_ ? "\x1b[?25l" : "";
    bytes += spans_->Bytes(cells, before, screen_->Columns(), rows, changes.spans);
    if (caretShown) bytes += spans_->MoveTo(caret.column, caret.row) + "\x1b[?25h";
    cursorShown_ = caretShown;
    session_.WriteRaw(bytes);
    if (picture) SendPicture();
}

CellMetrics TerminalView::PictureCell() const {
    if (session_.Pictures() == PictureProtocol::None) return CellMetrics{1, 1};
    // Where the terminal does not say, a common cell; kitty scales to the cells anyway.
    const QSize cell = session_.CellPixels().value_or(QSize(10, 20));
    return CellMetrics{cell.width(), cell.height()};
}

QRect TerminalView::PictureCells() const {
    if (!picture_) return {};
    const CellMetrics cell = PictureCell();
    const int left = picture_->left / cell.width, top = picture_->top / cell.height;
    const int right = (picture_->left + picture_->width + cell.width - 1) / cell.width;
    const int bottom = (picture_->top + picture_->height + cell.height - 1) / cell.height;
    // Never on the last row: a picture reaching it would scroll the screen.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))
        .intersected(QRect(0, 0, session_.Columns(), std::max(0, session_.Rows() - 1)));
}

void TerminalView::SendPicture() {
    const QRect area = PictureCells();
    if (area.isEmpty() || !picture_) return;
    const CellMetrics cell = PictureCell();
    // The picture at its own size, cut where the screen became smaller than its place; the
    // rest of its cells keep the page's background.
    const QSize pixels =
        QSize(picture_->width, picture_->height)
            .boundedTo(QSize(area.width() * cell.width, area.height() * cell.height));
    if (pictureImage_.size() != pixels) {
        // As the window draws it: the picture stretched into its place over the background.
        QImageReader reader(picture_->path);
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        pictureImage_ = QImage(pixels, QImage::Format_RGB32);
        pictureImage_.fill(QColor(Colors::Red8(picture_->background),
                                  Colors::Green8(picture_->background),
                                  Colors::Blue8(picture_->background)));
        QPainter painter(&pictureImage_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!image.isNull())
            painter.drawImage(QRect(0, 0, picture_->width, picture_->height), image);
    }
    // Where the terminal did not say its cell size, kitty is given the cells to scale into.
    const bool cellsKnown = session_.CellPixels().has_value();
    std::string bytes = cursorShown_ ? "\x1b[?25l" : "";
    bytes += "\x1b[" + std::to_string(area.top() + 1) + ';' + std::to_string(area.left() + 1) + 'H';
    bytes += session_.Pictures() == PictureProtocol::Kitty
                 ? TerminalPictures::Kitty(pictureImage_, cellsKnown ? 0 : area.width(),
                                           cellsKnown ? 0 : area.height(), kPictureId)
                 : TerminalPictures::Sixel(pictureImage_, session_.SixelColours());
    if (cursorShown_)
        bytes += "\x1b[" + std::to_string(caretRow_ + 1) + ';' + std::to_string(caretColumn_ + 1) +
                 "H\x1b[?25h";
    session_.WriteRaw(bytes);
    pictureSent_ = true;
    if (spans_) spans_->Forget();
}

void TerminalView::SetPicture(std::optional<ScreenPicture> picture, const QString& notice) {
    if (!picture && !picture_) return;
    if (pictureSent_ && session_.Pictures() == PictureProtocol::Kitty)
        session_.WriteRaw(TerminalPictures::KittyDelete(kPictureId));
    pictureSent_ = false;
    pictureImage_ = QImage();
    picture_ = std::move(picture);
    pictureText_ = notice;
    Render(true);
}

void TerminalView::Pop(TerminalInputGrab* grab) {
    grabs_.erase(std::remove(grabs_.begin(), grabs_.end(), grab), grabs_.end());
}

void TerminalView::Replay(std::vector<TerminalInput> inputs) {
    if (inputs.empty()) return;
    QTimer::singleShot(0, this, [this, inputs = std::move(inputs)] {
        for (const TerminalInput& in : inputs) Input(in);
    });
}

void TerminalView::Input(const TerminalInput& in) {
    if (in.kind == TerminalInput::Mouse) {
        lastMoveColumn_ = in.mouse.column;
        lastMoveRow_ = in.mouse.row;
    }
    if (beforeInput) beforeInput(in);
    if (!grabs_.empty()) {
        grabs_.back()->Input(in);
        return;
    }
    // Ctrl+Z stops the program as in any terminal program.
    if (in.kind == TerminalInput::Key && in.key.keyCode == 'Z' && in.key.shift == Shift::Ctrl) {
        session_.Suspend();
        return;
    }
    if (!events_) return;
    switch (in.kind) {
        case TerminalInput::Key:
            events_->OnKeyDown(in.key);
            // A terminal reports no key releases: the release follows at once, so that what
            // waits for one (the Shift and Ctrl labels) never stays.
            if (events_) events_->OnKeyUp(KeyEvent{in.key.keyCode, 0, in.key.text, false});
            break;
        case TerminalInput::Text:
        case TerminalInput::Paste:
            if (screen_ && screen_->GetCaret().column >= 0) events_->OnTextInput(in.text);
            break;
        case TerminalInput::Mouse: {
            if (in.mouseMove) {
                if (in.mouse.column == movedColumn_ && in.mouse.row == movedRow_) break;
                movedColumn_ = in.mouse.column;
                movedRow_ = in.mouse.row;
                events_->OnMouseMove(in.mouse.column, in.mouse.row);
                break;
            }
            MouseEvent m = in.mouse;
            if (m.kind == MouseEvent::Press) {
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                const bool twice = now - lastPress_ < kDoubleClickMs && m.column == lastPressColumn_ &&
                                   m.row == lastPressRow_;
                lastPress_ = twice ? -1000 : now;
                lastPressColumn_ = m.column;
                lastPressRow_ = m.row;
                if (twice) m.kind = MouseEvent::DoubleClick;
            }
            events_->OnMouse(m);
            break;
        }
        case TerminalInput::FocusIn: events_->OnActivate(true); break;
        case TerminalInput::FocusOut: events_->OnActivate(false); break;
        case TerminalInput::None: break;
    }
}

TerminalWindow::TerminalWindow(TerminalView& view, TextScreen& screen, ScreenEvents& events, QString pictureNotice)
    : view_(view), screen_(screen), pictureNotice_(std::move(pictureNotice)) {
    view_.Show(&screen_, &events);
}

TerminalWindow::~TerminalWindow() {
    if (view_.Shown() == &screen_) view_.Show(nullptr, nullptr);
}

std::optional<QSize> TerminalWindow::FixedScreenSize() const {
    return QSize(view_.Session().Columns(), view_.Session().Rows());
}

void TerminalWindow::FitToScreen() { view_.Render(true); }

void TerminalWindow::SetCaption(const QString& caption) { view_.Session().SetTitle(caption); }

void TerminalWindow::ShowWindow() {
    if (hidden_) {
        hidden_ = false;
        view_.Session().Unpause();
    }
    view_.Render(true);
}

void TerminalWindow::HideWindow() {
    // The terminal goes to the program started on the file until the window is shown again.
    hidden_ = true;
    view_.Session().Pause();
}

void TerminalWindow::CloseWindow() {
    view_.Show(nullptr, nullptr);
    view_.Session().Restore();
}

std::string TerminalWindow::ClipboardSequence(const QByteArray& utf8) {
    return "\x1b]52;c;" + utf8.toBase64().toStdString() + "\x1b\\";
}

QString TerminalWindow::ClipboardText() const {
    if (!readClipboard) return clipboard_;
    return readClipboard().value_or(QString());
}

void TerminalWindow::SetClipboardText(const QString& text) {
    clipboard_ = text;
    view_.Session().WriteRaw(ClipboardSequence(text.toUtf8()));
}

void TerminalWindow::ShowPicture(const ScreenPicture& picture) {
    view_.SetPicture(picture, pictureNotice_);
}

void TerminalWindow::HidePicture() { view_.SetPicture(std::nullopt, QString()); }
