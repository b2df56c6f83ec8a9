/*
 * Shows a grid of text cells in a fixed-size window and passes keys, mouse, drags and input method
 * text to a ScreenEvents object as cell positions and virtual keys. A changed signal leads to
 * ScreenChanged, which compares the newly composed screen with shown_, the cells last handed to
 * painting, and asks Qt to repaint what differs; paintEvent then draws from shown_, with the
 * picture on top. metrics_ ties pixels to cells for drawing, window size and mouse alike.
 * SetScreenFont changes it without resizing the window, so FitToScreen has to follow when the cell
 * size changes.
 */
#include "frontend/qt/ScreenWindow.h"

#include <QClipboard>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QInputMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

#include "frontend/qt/GlyphPainter.h"
#include "frontend/qt/QtColor.h"

// The lambda reads metrics_ when it is called, not now, so a menu placed after a font change gets
// the new cell size.
ScreenWindow::ScreenWindow(TextScreen& screen, ScreenEvents& events)
    : screen_(screen), events_(events), desktop_(*this, [this] { return QSize(metrics_.width, metrics_.height); }) {
    // Qt no longer clears the area before a paint, which avoids flicker but obliges PaintCells to
    // fill every cell it visits. FitToScreen makes the window an exact multiple of the cell size,
    // so no uncovered strip is left at the edges.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held, and OnMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Keeps Qt from merging quick key presses into one event with several characters; each press
    // must reach OnKeyDown by itself.
    setAttribute(Qt::WA_KeyCompression, false);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    connect(&screen_, &TextScreen::changed, this, &ScreenWindow::ScreenChanged);
    connect(&screen_, &TextScreen::resized, this, &ScreenWindow::FitToScreen);
}

ScreenWindow::~ScreenWindow() = default;

// The substitutions belong to the whole process, not to one window. Qt turns to them when a font
// of the given name is not installed, trying the replacements in the order listed.
void ScreenWindow::RegisterFontSubstitutions() {
    // Windows' Japanese monospace fonts; IPAGothic has the same half- and full-width advances.
    for (const char* name : {"MS Gothic", "ＭＳ ゴシック", "MS UI Gothic", "MS Mincho", "ＭＳ 明朝",
                             "Osaka－等幅", "Osaka-Mono"})
        QFont::insertSubstitutions(QString::fromUtf8(name),
                                   {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                                    QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
}

// Sets the font and derives the cell size from it. A size of 0 or less becomes 12 points. The
// width is cut down, not rounded: an alphabet 450 pixels wide gives 450 / 52 = 8.65, so 8. Both
// sizes are at least 1 because painting and mouse handling divide by them.
CellMetrics ScreenWindow::SetScreenFont(const ScreenFont& spec) {
    QFont font(spec.name);
    font.setPointSizeF(spec.size > 0 ? spec.size : 12);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setStrikeOut(spec.strikeThrough);
    font.setUnderline(spec.underline);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    // Kerning would move letter pairs closer together and so distort the advance measured below.
    font.setKerning(false);
    font_ = font;
    QFontMetricsF fm(font_, this);
    // Cell width: the alphabet's advance divided by 52; height: the text height of "A".
    metrics_.width = std::max(1, static_cast<int>(
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52));
    metrics_.height = std::max(1, static_cast<int>(std::lround(fm.height())));
    ascent_ = static_cast<int>(std::lround(fm.ascent()));
    // The cells remembered as shown were drawn with the old font, so unchanged text has to be
    // painted again too.
    shown_.Forget();
    update();
    return metrics_;
}

void ScreenWindow::FitToScreen() {
    // The width of the borders and title bar. setFixedSize takes the inner size, while pos() and
    // KeptOnScreen work with the outer frame, so the difference is added back for the move.
    const QSize frame = frameGeometry().size() - size();
    setFixedSize(screen_.Columns() * metrics_.width, screen_.Rows() * metrics_.height);
    // A larger font or screen grows the window to the right and down: keep it on the screen.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) move(KeptOnScreen(QRect(pos(), size() + frame), s->availableGeometry()));
    shown_.Forget();
    update();
}

// Moves a frame by as little as needed to lie inside the work area. With a work area from 0 to
// 1920, a frame 700 wide at x 1500 goes to min(1500, 1220) = 1220. One 2000 wide gives min(1500,
// -80) = -80, which the final max lifts to 0.
QPoint ScreenWindow::KeptOnScreen(const QRect& frame, const QRect& work) {
    // Right and bottom edges first, so that a window larger than the screen keeps its top left
    // corner (title bar and first cells) on the screen.
    int x = std::min(frame.left(), work.left() + work.width() - frame.width());
    int y = std::min(frame.top(), work.top() + work.height() - frame.height());
    return QPoint(std::max(x, work.left()), std::max(y, work.top()));
}

// A twip is 1/1440 inch, so a 96 dpi screen has 15 twips to the pixel; that is also the answer
// when there is no screen to ask.
double ScreenWindow::TwipsPerPixelX() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? 1440.0 / s->logicalDotsPerInchX() : 15.0;
}

double ScreenWindow::TwipsPerPixelY() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? 1440.0 / s->logicalDotsPerInchY() : 15.0;
}

// Places the frame's top left corner, given in twips; a missing coordinate centres the window
// along that axis. At 15 twips per pixel a left of 1500 is pixel 100. With none, a window 640 wide
// in a work area 1920 wide starts at (1920 - 640) / 2 = 640.
void ScreenWindow::PlaceTwips(std::optional<float> left, std::optional<float> top) {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect work = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size = frameGeometry().size().expandedTo(this->size());
    int x = left ? static_cast<int>(*left / TwipsPerPixelX())
                 : work.left() + (work.width() - size.width()) / 2;
    int y = top ? static_cast<int>(*top / TwipsPerPixelY())
                : work.top() + (work.height() - size.height()) / 2;
    // A position stored on a larger screen, or before the font grew, is brought back onto it.
    move(KeptOnScreen(QRect(QPoint(x, y), size), work));
}

// The reverse of PlaceTwips: pos() is the frame's corner as well, so a stored position can be
// handed back to it. There is no result while the window is hidden, minimized, maximized or full
// screen, since its position then is not the one to return to.
std::optional<QPointF> ScreenWindow::NormalPositionTwips() const {
    if (!isVisible() || isMinimized() || isMaximized() || isFullScreen()) return std::nullopt;
    const QPoint p = pos();
    return QPointF(p.x() * TwipsPerPixelX(), p.y() * TwipsPerPixelY());
}

void ScreenWindow::SetCaption(const QString& caption) { setWindowTitle(caption); }

void ScreenWindow::SetBusyPointer(bool busy) {
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// Changes the palette alone. The cells are still filled with their own back colours in PaintCells.
void ScreenWindow::SetBackground(Color color) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    setPalette(pal);
}

void ScreenWindow::SetOpacity(int alpha) { setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0); }

void ScreenWindow::ShowWindow() {
    show();
    activateWindow();
    setFocus();
}

void ScreenWindow::HideWindow() { hide(); }

void ScreenWindow::BringToFront() {
    // Raising a minimized window does not restore it, so that comes first.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void ScreenWindow::CloseWindow() {
    // Set before close(), because closeEvent runs inside that call and would otherwise ask
    // OnCloseRequest.
    closing_ = true;
    close();
}

bool ScreenWindow::IsActive() const { return isActiveWindow(); }

quintptr ScreenWindow::NativeId() const { return static_cast<quintptr>(winId()); }

QString ScreenWindow::ClipboardText() const { return QGuiApplication::clipboard()->text(); }

void ScreenWindow::SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

// The pixel rectangle of `width` cells in one row. With cells of 8 by 16, column 3, row 2 and
// width 2 give x 24, y 32 and a size of 16 by 16.
QRect ScreenWindow::CellRect(int column, int row, int width) const {
    return QRect(column * metrics_.width, row * metrics_.height, width * metrics_.width, metrics_.height);
}

void ScreenWindow::ScreenChanged() {
    const auto caret = screen_.GetCaret();
    // Take compares against the cells remembered so far and yields either "repaint everything" or
    // a list of spans. A span's last column is included, hence the + 1 below: columns 5 to 7 are 3
    // cells.
    const auto changes = shown_.Take(screen_.Compose(), screen_.Columns(), screen_.Rows());
    if (changes.whole)
        update();
    else
        for (const CellSpan& span : changes.spans) update(CellRect(span.first, span.row, span.last - span.first + 1));
    // The caret is not part of the composed cells, so its movement is tracked separately. A
    // negative column means there is no caret.
    if (caret.column != shownCaret_.column || caret.row != shownCaret_.row ||
        caret.insert != shownCaret_.insert) {
        // Two cells are repainted at the old and the new place because an overwrite caret on a
        // full-width character covers both halves.
        if (shownCaret_.column >= 0) update(CellRect(shownCaret_.column, shownCaret_.row, 2));
        if (caret.column >= 0) update(CellRect(caret.column, caret.row, 2));
        // Has to be read before shownCaret_ is overwritten; it tells below whether the input line
        // has just opened or closed.
        const bool wasEnabled = shownCaret_.column >= 0;
        shownCaret_ = caret;
        // The input method serves only the input line: elsewhere every key is a command.
        setAttribute(Qt::WA_InputMethodEnabled, caret.column >= 0);
        if (caret.column < 0 && !preedit_.isEmpty()) {
            // The line was closed mid-composition: the unfinished text goes with it.
            preedit_.clear();
            QGuiApplication::inputMethod()->reset();
        }
        // Makes the input method ask ImEnabled again, needed only when the answer has flipped and
        // this window has the focus.
        if (wasEnabled != (caret.column >= 0) && hasFocus())
            QGuiApplication::inputMethod()->update(Qt::ImEnabled);
        // Lets the input method move its candidate window along with the caret.
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    }
}

// Draws the cells touching `area`, then the caret over them. It reads the remembered cells, not
// the live screen, so that what is drawn matches what ScreenChanged compares against next time.
void ScreenWindow::PaintCells(QPainter& painter, const QRect& area) {
    // Nothing is remembered after a font or size change, so the record is filled here before it is
    // indexed.
    if (shown_.Empty()) shown_.Reset(screen_.Compose(), screen_.Columns());
    const std::vector<Cell>& shadow = shown_.Shown();
    const int cols = screen_.Columns(), rows = screen_.Rows();
    // Pixel edges become cell indexes, both ends included and limited to the grid. With cells 8
    // wide, an area covering x 20 to 39 gives columns 2 to 4.
    const int c0 = std::max(0, area.left() / metrics_.width);
    const int c1 = std::min(cols - 1, area.right() / metrics_.width);
    const int r0 = std::max(0, area.top() / metrics_.height);
    const int r1 = std::min(rows - 1, area.bottom() / metrics_.height);
    painter.setFont(font_);
    for (int r = r0; r <= r1; ++r) {
        int c = c0;
        // The area may begin in the right half of a full-width character; stepping back to its
        // lead cell redraws the character whole.
        if (c > 0 && shadow[static_cast<size_t>(r) * cols + c].part == Cell::WideTrail) --c;
        for (; c <= c1; ++c) {
            const Cell& cell = shadow[static_cast<size_t>(r) * cols + c];
            const int width = cell.part == Cell::WideLead ? 2 : 1;
            const QRect rect = CellRect(c, r, width);
            painter.fillRect(rect, ToQColor(cell.back));
            // Cells with a glyph number are drawn by PaintGlyph and do not use the font.
            if (cell.glyph >= 0) {
                PaintGlyph(painter, rect, cell);
            } else if (cell.ch == QChar::ReplacementCharacter) {
                // A byte of a name that is not UTF-8: the font's replacement glyph is wider than
                // a cell, so draw our own, an inverse "?" that stays in its cell.
                painter.fillRect(rect.adjusted(1, 1, -1, -1), ToQColor(cell.fore));
                painter.setPen(ToQColor(cell.back));
                painter.save();
                painter.setClipRect(rect);
                painter.drawText(rect, Qt::AlignCenter, QStringLiteral("?"));
                painter.restore();
            } else if (cell.ch != U' ') {
                painter.setPen(ToQColor(cell.fore));
                PaintCellText(painter, QPoint(rect.left(), rect.top() + ascent_), cell.ch, cellText_);
            }
            if (cell.underline) {
                painter.setPen(ToQColor(cell.fore));
                // The line runs just below the baseline but stays inside the cell. In a cell 16
                // high, an ascent of 13 puts it at offset 14, while an ascent of 15 would give 16
                // and is held at 15.
                const int y = std::min(rect.bottom(), rect.top() + ascent_ + 1);
                painter.drawLine(rect.left(), y, rect.right(), y);
            }
            // Skips the trailing half, whose background fill would wipe out the right half of the
            // character just drawn.
            if (width == 2) ++c;
        }
    }
    const auto caret = screen_.GetCaret();
    if (caret.column >= 0 && caret.row >= 0 && caret.row < rows) {
        QRect rect = CellRect(caret.column, caret.row);
        if (!preedit_.isEmpty()) {
            // Text still being composed by the input method, shown at the caret.
            QFontMetrics fm(font_);
            // As wide as the text itself, not a whole number of cells, and painted over whatever
            // follows the caret.
            QRect pre(rect.topLeft(), QSize(fm.horizontalAdvance(preedit_), rect.height()));
            painter.fillRect(pre, Qt::white);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(pre.left(), pre.top() + ascent_), preedit_);
            painter.drawLine(pre.bottomLeft(), pre.bottomRight());
        } else {
            // Inverted, as an edit control's caret: it shows on the white input line as well as
            // on the screen's background. Insert mode is a bar before the cell, overwrite the
            // whole character.
            const size_t at = static_cast<size_t>(caret.row) * cols + caret.column;
            // The caret may stand just past the last column. Without the column test, `at` would
            // then point to the first cell of the next row.
            if (caret.insert)
                rect.setWidth(2);
            else if (caret.column < cols && at < shadow.size() && shadow[at].part == Cell::WideLead)
                rect = CellRect(caret.column, caret.row, 2);
            // XOR with white flips every colour bit: black turns white and 0x102030 turns
            // 0xEFDFCF. It relies on the cells having been redrawn just before, as a second flip
            // would erase the caret.
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(rect, Qt::white);
            // The same painter goes on to draw the picture, which must not be XORed.
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
}

void ScreenWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    PaintCells(painter, event->rect());
    PaintPicture(painter, event->rect());
}

// Prepares the picture once at its final size, so that a repaint merely copies it. The image is
// stretched to the requested width and height without keeping its proportions, and the background
// shows through transparent parts. If the file can't be read, a plain rectangle of the background
// colour remains.
void ScreenWindow::ShowPicture(const ScreenPicture& picture) {
    picture_ = picture;
    QImageReader reader(picture.path);
    // The file's content decides its format, so a misleading extension does no harm.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    pictureImage_ = QImage(picture.width, picture.height, QImage::Format_RGB32);
    pictureImage_.fill(ToQColor(picture.background));
    if (!image.isNull()) {
        QPainter painter(&pictureImage_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pictureImage_.rect(), image);
    }
    update();
}

void ScreenWindow::HidePicture() {
    if (!picture_) return;
    picture_.reset();
    pictureImage_ = QImage();
    update();
}

// In window pixels, not cells; empty while no picture is shown.
std::optional<QRect> ScreenWindow::PictureRect() const {
    if (!picture_) return std::nullopt;
    return QRect(picture_->left, picture_->top, picture_->width, picture_->height);
}

void ScreenWindow::PaintPicture(QPainter& painter, const QRect& area) {
    if (!picture_ || pictureImage_.isNull()) return;
    const QRect target = *PictureRect();
    if (!target.intersects(area)) return;
    painter.save();
    painter.setClipRect(area);
    painter.drawImage(target.topLeft(), pictureImage_);
    painter.restore();
}

// Draws the whole grid off screen, caret and picture included. The screen is composed afresh, so
// changes that have not been painted yet are in the image.
QImage ScreenWindow::Snapshot() {
    shown_.Reset(screen_.Compose(), screen_.Columns());
    QImage image(screen_.Columns() * metrics_.width, screen_.Rows() * metrics_.height, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintCells(painter, image.rect());
    PaintPicture(painter, image.rect());
    return image;
}

void ScreenWindow::keyPressEvent(QKeyEvent* event) {
    const VirtualKey vk = keys_.Map(*event);
    if (vk.code == 0) {
        // A character from a key no key table knows (a layout's extra key, a keysym put on a
        // spare key code) still types into the input line.
        const QString text = event->text();
        // Text is accepted only while the input line has a caret, and control characters are held
        // back: Return (0x0D) and Delete (0x7F) are not typed as text.
        if (screen_.GetCaret().column >= 0 && !text.isEmpty() && text.front().unicode() >= 0x20 &&
            text.front().unicode() != 0x7F)
            events_.OnTextInput(text);
        return;
    }
    events_.OnKeyDown(KeyEvent{vk.code, vk.shift, event->text(), event->isAutoRepeat()});
}

void ScreenWindow::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat sends a release before each repeated press; only the real one counts.
    if (event->isAutoRepeat()) return;
    const VirtualKey vk = keys_.Map(*event);
    events_.OnKeyUp(KeyEvent{vk.code, vk.shift, event->text(), false});
}

void ScreenWindow::inputMethodEvent(QInputMethodEvent* event) {
    const QString old = preedit_;
    // Stored before OnTextInput is called, so that a screen change set off by the committed text
    // already sees the current composition. One event may both commit text and begin a new
    // composition.
    preedit_ = event->preeditString();
    if (!event->commitString().isEmpty()) events_.OnTextInput(event->commitString());
    if (old != preedit_ && shownCaret_.column >= 0) update();
    event->accept();
}

// Common path for presses, releases and double clicks; other mouse buttons are dropped without
// being accepted. Rounding down matters when the pointer leaves the window with a button held: x
// -3 with cells 8 wide is column -1, where a plain cast would give column 0.
void ScreenWindow::ForwardMouse(MouseEvent::Kind kind, QMouseEvent* event) {
    MouseEvent m;
    m.kind = kind;
    // Cells by dividing by the cell size, rounding down.
    m.column = static_cast<int>(std::floor(event->position().x() / metrics_.width));
    m.row = static_cast<int>(std::floor(event->position().y() / metrics_.height));
    switch (event->button()) {
        case Qt::LeftButton: m.button = MouseEvent::Left; break;
        case Qt::RightButton: m.button = MouseEvent::Right; break;
        case Qt::MiddleButton: m.button = MouseEvent::Middle; break;
        default: return;
    }
    m.shift = KeyMapper::ShiftFlags(event->modifiers());
    events_.OnMouse(m);
    event->accept();
}

void ScreenWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Remembered in pixels for mouseMoveEvent, which measures the drag distance from here.
        pressedAt_ = event->position().toPoint();
        dragStarted_ = false;
    }
    ForwardMouse(MouseEvent::Press, event);
}

// Looks for the start of a drag before the check for a new cell, since the drag distance can be
// reached inside a single cell.
void ScreenWindow::mouseMoveEvent(QMouseEvent* event) {
    const int column = static_cast<int>(std::floor(event->position().x() / metrics_.width));
    const int row = static_cast<int>(std::floor(event->position().y() / metrics_.height));
    event->accept();
    if ((event->buttons() & Qt::LeftButton) && !dragStarted_ &&
        (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        // One left press starts at most one drag; the next press clears the flag.
        dragStarted_ = true;
        // Reports the cell where the button went down, not the one the pointer has reached since,
        // because that is where the dragged item lies.
        events_.OnDragStart(static_cast<int>(std::floor(pressedAt_.x() / double(metrics_.width))),
                            static_cast<int>(std::floor(pressedAt_.y() / double(metrics_.height))));
        return;
    }
    // Only a move to another cell is news.
    if (QPoint(column, row) == lastMoveCell_) return;
    lastMoveCell_ = QPoint(column, row);
    events_.OnMouseMove(column, row);
}

namespace {

// Enter, move and drop events all derive from QDropEvent, so one conversion serves them all.
// Buttons add up, 1 for left and 2 for right, and a proposed action other than move or copy
// becomes DropNone.
DragData DragDataOf(const QDropEvent* event, const CellMetrics& metrics) {
    DragData data;
    data.formats = QtDesktop::FormatsOf(event->mimeData());
    data.shift = KeyMapper::ShiftFlags(event->modifiers());
    if (event->buttons() & Qt::LeftButton) data.buttons |= 1;
    if (event->buttons() & Qt::RightButton) data.buttons |= 2;
    const Qt::DropAction proposed = event->proposedAction();
    data.proposed = proposed == Qt::MoveAction ? DropMove : proposed == Qt::CopyAction ? DropCopy : DropNone;
    data.column = static_cast<int>(std::floor(event->position().x() / metrics.width));
    data.row = static_cast<int>(std::floor(event->position().y() / metrics.height));
    return data;
}

}  // namespace

// Qt sends the moves and the drop only if the enter event was accepted, so it gets the same test
// as a move.
void ScreenWindow::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void ScreenWindow::dragMoveEvent(QDragMoveEvent* event) {
    const int effect = events_.OnDragOver(DragDataOf(event, metrics_));
    if (effect == DropNone) {
        event->ignore();
        return;
    }
    event->setDropAction(effect == DropMove ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void ScreenWindow::dropEvent(QDropEvent* event) {
    DragData data = DragDataOf(event, metrics_);
    // Asked again at the drop itself; the effect returned here is the one passed on to OnDrop.
    const int effect = events_.OnDragOver(data);
    if (effect == DropNone) {
        event->ignore();
        return;
    }
    // The files are moved here, by us: the source is told they were copied, so that it never
    // deletes anything itself. The transfer, with its questions, runs once the drag is over.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // `data` is captured by value because the event no longer exists when the timer fires. With
    // `this` as context, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this, data, effect] { events_.OnDrop(data, effect); });
}

void ScreenWindow::mouseReleaseEvent(QMouseEvent* event) { ForwardMouse(MouseEvent::Release, event); }

void ScreenWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    ForwardMouse(MouseEvent::DoubleClick, event);
}

void ScreenWindow::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels and touch pads report fractions of a notch; pass on whole notches.
    wheelRest_ += event->angleDelta().y();
    // A notch is 120 units, and what is left over is kept for the next event. Three events of 50
    // add up to 150: one notch is sent and 30 stays. Division cuts toward zero, so scrolling the
    // other way works alike: -150 gives -1 and leaves -30.
    const int notches = wheelRest_ / 120;
    event->accept();
    if (notches == 0) return;
    wheelRest_ -= notches * 120;
    MouseEvent m;
    m.kind = MouseEvent::Wheel;
    m.column = static_cast<int>(std::floor(event->position().x() / metrics_.width));
    m.row = static_cast<int>(std::floor(event->position().y() / metrics_.height));
    m.shift = KeyMapper::ShiftFlags(event->modifiers());
    m.wheelDelta = notches * 120;
    events_.OnMouse(m);
}

QVariant ScreenWindow::inputMethodQuery(Qt::InputMethodQuery query) const {
    const auto caret = screen_.GetCaret();
    switch (query) {
        // Has to agree with WA_InputMethodEnabled as set in ScreenChanged; both follow from
        // whether there is a caret.
        case Qt::ImEnabled: return caret.column >= 0;
        case Qt::ImCursorRectangle:
            return caret.column >= 0 ? QVariant(CellRect(caret.column, caret.row)) : QVariant(QRect());
        case Qt::ImFont: return font_;
        case Qt::ImHints: return static_cast<int>(Qt::ImhNone);
        default: return QWidget::inputMethodQuery(query);
    }
}

void ScreenWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) events_.OnActivate(isActiveWindow());
    QWidget::changeEvent(event);
}

// The owner may refuse a close by the user, and the window then stays open. Once a close is
// agreed, or CloseWindow has been called, closing_ stays set and the question is not put again.
void ScreenWindow::closeEvent(QCloseEvent* event) {
    if (closing_ || events_.OnCloseRequest()) {
        closing_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

// Returning false makes Qt deliver Tab and Shift+Tab to keyPressEvent like other keys.
bool ScreenWindow::focusNextPrevChild(bool) {
    return false;  // Tab is a command key, not focus movement.
}
