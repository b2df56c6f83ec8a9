/*
 * Keeps the surfaces in one vector whose order is the stacking order, with the main surface at
 * index 0, and flattens them into a single grid of cells. The flattened grid is cached: a change
 * marks the cache stale and queues one notification, and the next reader composes again. Text
 * dumps and single-cell reads go through the same cache.
 */
#include "grid/TextScreen.h"

#include <QMetaObject>
#include <algorithm>

TextScreen::TextScreen(int columns, int rows, QObject* parent)
    : QObject(parent), columns_(columns), rows_(rows) {
    surfaces_.push_back(std::make_unique<Surface>(this, QStringLiteral("picMainWindow"), columns, rows));
    surfaces_.front()->SetVisible(true);
}

TextScreen::~TextScreen() = default;

// The new size is stored before the main surface is resized, and the cache is dropped before the
// signal, so a slot that composes at once gets a grid of the new size.
void TextScreen::SetSize(int columns, int rows) {
    if (columns == columns_ && rows == rows_) return;
    columns_ = columns;
    rows_ = rows;
    Main().Resize(columns, rows);
    composedValid_ = false;
    emit resized();
}

// Surfaces are held by pointer, so the returned reference survives later additions and restacking.
// No change is announced because a new surface starts hidden.
Surface& TextScreen::AddSurface(const QString& name, int columns, int rows) {
    surfaces_.push_back(std::make_unique<Surface>(this, name, columns, rows));
    return *surfaces_.back();
}

Surface* TextScreen::Find(const QString& name) {
    for (auto& s : surfaces_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

// The search starts at index 1, so the main surface cannot leave the bottom. Raising A in main, A,
// B, C gives main, B, C, A.
void TextScreen::Raise(Surface& surface) {
    auto it = std::find_if(surfaces_.begin() + 1, surfaces_.end(),
                           [&](const auto& s) { return s.get() == &surface; });
    if (it == surfaces_.end()) return;
    std::rotate(it, it + 1, surfaces_.end());
    MarkChanged();
}

int TextScreen::StackPosition(const Surface& surface) const {
    for (size_t i = 0; i < surfaces_.size(); ++i)
        if (surfaces_[i].get() == &surface) return static_cast<int>(i);
    return -1;
}

// The position is the index in the finished order: moving C to 1 in main, A, B, C gives main, C,
// A, B. Position 0 is refused.
void TextScreen::PlaceInStack(Surface& surface, int position) {
    const int now = StackPosition(surface);
    if (now < 1 || position < 1 || position >= static_cast<int>(surfaces_.size()) || now == position)
        return;
    auto owned = std::move(surfaces_[static_cast<size_t>(now)]);
    surfaces_.erase(surfaces_.begin() + now);
    surfaces_.insert(surfaces_.begin() + position, std::move(owned));
    MarkChanged();
}

void TextScreen::BuildGlyphStrip(const GlyphStrip& strip) { strip_ = strip; }

void TextScreen::SetCaret(Caret caret) {
    if (caret.column == caret_.column && caret.row == caret_.row && caret.insert == caret_.insert)
        return;
    caret_ = caret;
    MarkChanged();
}

void TextScreen::MarkChanged() {
    // Dropped even while a notification is pending, since someone may have composed since it was
    // queued.
    composedValid_ = false;
    if (notifyPending_) return;
    notifyPending_ = true;
    QMetaObject::invokeMethod(this, &TextScreen::Notify, Qt::QueuedConnection);
}

void TextScreen::Notify() {
    // Cleared before the signal, so drawing done in a slot queues a further notification.
    notifyPending_ = false;
    emit changed();
}

std::vector<Cell> TextScreen::Compose() const {
    if (composedValid_) return composed_;
    std::vector<Cell> grid(static_cast<size_t>(columns_) * rows_);
    for (const auto& s : surfaces_) {
        if (!s->Visible()) continue;
        for (int r = 0; r < s->Rows(); ++r) {
            int y = s->Top() + r;
            if (y < 0 || y >= rows_) continue;
            for (int c = 0; c < s->Columns(); ++c) {
                int x = s->Left() + c;
                if (x < 0 || x >= columns_) continue;
                // Later surfaces overwrite earlier ones, so the topmost visible cell wins.
                grid[static_cast<size_t>(y) * columns_ + x] = s->At(c, r);
            }
        }
    }
    // A panel edge can split a wide character of what lies beneath: blank the orphaned half.
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < columns_; ++x) {
            Cell& cell = grid[static_cast<size_t>(y) * columns_ + x];
            bool orphan = false;
            if (cell.part == Cell::WideLead)
                orphan = x + 1 >= columns_ ||
                         grid[static_cast<size_t>(y) * columns_ + x + 1].part != Cell::WideTrail;
            else if (cell.part == Cell::WideTrail)
                orphan = x == 0 ||
                         grid[static_cast<size_t>(y) * columns_ + x - 1].part != Cell::WideLead;
            // If a panel starts at column 5 over a wide character at 4 and 5, cell 4 becomes a
            // blank and keeps its colours.
            if (orphan) {
                cell.ch = U' ';
                cell.part = Cell::Single;
            }
        }
    composed_ = grid;
    composedValid_ = true;
    return grid;
}

// The reference points into the cache, so copy the cell if it must outlast the next change. Column
// and row must lie on the screen.
const Cell& TextScreen::CellAt(int column, int row) const {
    if (!composedValid_) Compose();
    return composed_[static_cast<size_t>(row) * columns_ + column];
}

QString TextScreen::RowText(int row) const {
    if (!composedValid_) Compose();
    QString out;
    for (int c = 0; c < columns_; ++c) {
        const Cell& cell = composed_[static_cast<size_t>(row) * columns_ + c];
        if (cell.part == Cell::WideTrail) continue;
        out += QString::fromUcs4(&cell.ch, 1);
    }
    return out;
}

QString TextScreen::Text() const {
    QString out;
    for (int r = 0; r < rows_; ++r) {
        out += RowText(r);
        out += QLatin1Char('\n');
    }
    return out;
}
