#include "screen/FileList.h"

#include <algorithm>

#include "screen/FileListObserver.h"
#include "screen/FileTable.h"
#include "screen/SizeText.h"
#include "screen/TextCells.h"
#include "screen/TextScreen.h"
#include "startup/Settings.h"

namespace {

// Marks a directory in the five-column mode, as the path separator of this platform.
constexpr char16_t kDirectoryMark = u'/';

QString Blanks(int n) { return QString(std::max(n, 0), QLatin1Char(' ')); }

// The name part of an entry text: the file name in `full` cells, or name + "." + extension in
// `namePart` and `extPart` cells. The name offset is limited so the name's end stays in sight.
QString NameField(const FileEntry& e, int full, int namePart, int extPart, int& offset) {
    const bool hasExt = !e.extension.isEmpty();
    const QString& shown = hasExt ? e.name : e.fileName;
    const int field = hasExt ? namePart : full;
    const int width = TextCells(shown);
    if (width <= field)
        offset = 0;
    else if (offset > width - field)
        offset = width - field;
    if (offset < 0) offset = 0;
    QString text = PadCells(offset > 0 ? MidCells(shown, offset + 1) : shown, field);
    if (hasExt) {
        text += QLatin1Char('.');
        text += PadCells(e.extension, extPart);
    }
    return text;
}

QString LongDate(const FileEntry& e) {
    return e.date.toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss"));
}

QString ShortDate(const FileEntry& e) { return e.date.toString(QStringLiteral("yy-MM-dd hh:mm")); }

QString ParentText(const FileEntry& e, int w, int columns, bool japanese) {
    const QString jp = QStringLiteral("親 ﾃﾞｨﾚｸﾄﾘ");
    const QString en = QStringLiteral("..");
    const QString dir = QStringLiteral("< DIR >");
    switch (columns) {
        case 1:
            return (japanese ? jp + Blanks(w - 51) : en + Blanks(w - 43)) + dir +
                   QStringLiteral("  ") + LongDate(e) + QStringLiteral("  ") + e.attributes.left(5);
        case 2:
            return (japanese ? jp + Blanks(w / 2 - 37) : en + Blanks(w / 2 - 29)) + dir +
                   QStringLiteral("  ") + ShortDate(e);
        case 3:
            return (japanese ? jp + Blanks(w / 3 - 22) : en + Blanks(w / 3 - 14)) + dir;
        default:
            return japanese ? jp : en + QChar(kDirectoryMark);
    }
}

}  // namespace

FileList::FileList(FileTable& table, TextScreen& screen, Settings& settings)
    : table_(table), screen_(screen), settings_(settings) {}

QString FileList::FormatEntry(const FileEntry& e, const Format& f, int* offset) {
    const int w = f.screenColumns;
    const int columns = ListGeometry(w, 25, f.columns).Columns();
    if (e.IsParent()) {
        if (offset) *offset = 0;
        return ParentText(e, w, columns, f.japanese);
    }
    int off = offset ? *offset : 0;
    const bool dir = e.IsDirectory();
    QString text;
    switch (columns) {
        case 1:
            text = NameField(e, w - 45, w - 52, 6, off);
            text += dir ? QStringLiteral("    < DIR >") : SizeField(e.size, 11, 12, f.comma);
            text += QStringLiteral("  ") + LongDate(e) + QStringLiteral("  ") + e.attributes.left(5);
            break;
        case 2:
            text = NameField(e, w / 2 - 28, w / 2 - 32, 3, off);
            text += dir ? QStringLiteral(" < DIR >") : SizeField(e.size, 8, 9, f.comma);
            text += QStringLiteral("  ") + ShortDate(e);
            break;
        case 3:
            text = NameField(e, w / 3 - 14, w / 3 - 18, 3, off);
            text += dir ? QStringLiteral("  < DIR >") : SizeField(e.size, 9, 10, f.comma);
            break;
        default:
            text = NameField(e, (w - 2) / 5 - 3, (w - 2) / 5 - 7, 3, off);
            if (dir) {
                while (text.endsWith(QLatin1Char(' '))) text.chop(1);
                text += QChar(kDirectoryMark);
            }
            break;
    }
    if (offset) *offset = off;
    return text;
}

void FileList::UpdateColumns() {
    if (settings_.AutoColumn)
        settings_.ColumnCount =
            static_cast<int16_t>(ListGeometry::AutoColumns(table_.FileCount(), screen_.Rows()));
}

ListGeometry FileList::Geometry() {
    UpdateColumns();
    return ListGeometry(screen_.Columns(), screen_.Rows(), settings_.ColumnCount);
}

int FileList::EntryWidth() { return Geometry().EntryWidth(); }

int FileList::PageCount() { return Geometry().PageCount(table_.FileCount()); }

uint64_t FileList::TaggedSize() const { return page_ < 0 ? 0 : table_.TaggedSize(); }

QString FileList::EntryText(int index, int* offset) {
    Format f;
    f.screenColumns = screen_.Columns();
    f.columns = Geometry().Columns();
    f.japanese = settings_.Japanese;
    f.comma = settings_.Comma;
    return FormatEntry(table_.Entry(index), f, offset);
}

Color FileList::EntryColor(const FileEntry& e) const {
    const QString& a = e.attributes;
    auto has = [&](int i, char c) { return a.size() > i && a[i] == QLatin1Char(c); };
    if (has(2, 'S')) return settings_.ColorSystem;
    if (has(1, 'H')) return settings_.ColorHidden;
    if (has(0, 'R')) return settings_.ColorReadOnly;
    if (has(4, 'D')) return settings_.ColorSubDir;
    return settings_.ColorNomal;
}

void FileList::DrawPlain(int index) {
    const ListGeometry g = Geometry();
    Surface& s = screen_.Main();
    const int origin = g.OriginOf(index), row = g.RowOf(index), width = g.EntryWidth();
    if (g.Columns() == 5) s.ClearCells(origin, row, width, 1);
    s.Locate(origin, row);
    s.PrintCells(PadCells(EntryText(index), width), settings_.ColorBack,
                 EntryColor(table_.Entry(index)), width);
}

void FileList::DrawHighlighted(int index, int offset) {
    const ListGeometry g = Geometry();
    Surface& s = screen_.Main();
    const int origin = g.OriginOf(index), row = g.RowOf(index), width = g.EntryWidth();
    s.Locate(origin, row);
    s.PrintCells(PadCells(EntryText(index, &offset), width), EntryColor(table_.Entry(index)),
                 settings_.ColorBack, width);
}

void FileList::DrawTagMark(int index) {
    const ListGeometry g = Geometry();
    Surface& s = screen_.Main();
    const int origin = g.OriginOf(index), row = g.RowOf(index);
    if (table_.Entry(index).tag)
        s.PutGlyph(origin - 2, row, Glyph::TagMark, 2);
    else
        s.ClearCells(origin - 2, row, 2, 1);
}

bool FileList::OnShownPage(int index) {
    if (page_ < 1) return false;
    const ListGeometry g = Geometry();
    return index >= g.FirstOfPage(page_) && index <= g.PerPage() * page_;
}

void FileList::SetActiveFile(int index) {
    if (index == -1 || table_.FileCount() < 1) {
        active_ = -1;
        return;
    }
    const int n = table_.FileCount();
    index = std::clamp(index, 1, n);
    const ListGeometry g = Geometry();
    if (g.PageOf(index) == page_) {
        if (active_ >= 1 && active_ <= n && OnShownPage(active_)) DrawPlain(active_);
    } else {
        DrawPage(g.PageOf(index));
    }
    DrawHighlighted(index, 0);
    active_ = index;
    scrolled_ = index;
    offset_ = 0;
    if (observer_) observer_->ShowFileFields(index);
}

void FileList::DrawPage(int page) {
    if (page == page_) return;
    const ListGeometry g = Geometry();
    const int n = table_.FileCount();
    if (page > g.PageCount(n) || page < 1) page = 1;
    page_ = page;
    Surface& s = screen_.Main();
    s.ClearCells(1, g.FirstRow(), screen_.Columns() - 2, g.Lines());
    const int last = g.LastOfPage(page, n);
    for (int i = g.FirstOfPage(page); i <= last; ++i) {
        const FileEntry& e = table_.Entry(i);
        const int origin = g.OriginOf(i), row = g.RowOf(i);
        s.DrawText(origin, row, EntryText(i), EntryColor(e), -1);
        if (e.tag) s.PutGlyph(origin - 2, row, Glyph::TagMark, 2);
    }
    if (observer_) observer_->StatusLine(QString(), 1);
}

void FileList::SetTag(int index, bool state) {
    if (!table_.SetTag(index, state)) return;
    if (OnShownPage(index)) DrawTagMark(index);
}

void FileList::ShowTagTotals() {
    if (observer_) observer_->ShowTagTotals();
}

void FileList::ToggleTag() {
    if (active_ < 1) return;
    const FileEntry& e = table_.Entry(active_);
    if (!e.IsParent()) {
        SetTag(active_, !e.tag);
        ShowTagTotals();
    }
    CursorDown();
}

void FileList::TagAll() {
    const int n = table_.FileCount();
    const bool state = table_.AllTagged();
    for (int i = 1; i <= n; ++i) {
        const FileEntry& e = table_.Entry(i);
        if (settings_.HomeKey) {
            if (state)
                SetTag(i, false);
            else if (!e.IsDirectory())
                SetTag(i, true);
        } else if (!e.IsParent()) {
            SetTag(i, !state);
        }
    }
    table_.SetAllTagged(!state);
    ShowTagTotals();
}

void FileList::ReverseTags() {
    const int n = table_.FileCount();
    for (int i = 1; i <= n; ++i) {
        const FileEntry& e = table_.Entry(i);
        if (settings_.HomeKey) {
            if (e.tag)
                SetTag(i, false);
            else if (!e.IsDirectory())
                SetTag(i, true);
        } else if (!e.IsParent()) {
            SetTag(i, !e.tag);
        }
    }
    ShowTagTotals();
}

void FileList::Move(int index) { SetActiveFile(index); }

void FileList::CursorDown() {
    if (active_ < 1) return;
    if (active_ < table_.FileCount()) Move(active_ + 1);
}

void FileList::CursorUp() {
    if (active_ < 1) return;
    if (active_ >= 2) Move(active_ - 1);
}

void FileList::CursorRight() {
    if (active_ < 1) return;
    const ListGeometry g = Geometry();
    const int i = active_, n = table_.FileCount(), l = g.Lines(), p = g.PerPage();
    const int page = page_ >= 1 ? page_ : g.PageOf(i);
    if (p * page + 1 < i + l)
        Move(std::min(p * page + 1, n));
    else if (i + l <= n)
        Move(i + l);
}

void FileList::CursorLeft() {
    if (active_ < 1) return;
    const ListGeometry g = Geometry();
    const int i = active_, l = g.Lines(), p = g.PerPage();
    const int page = page_ >= 1 ? page_ : g.PageOf(i);
    if (i - l <= 0) return;
    Move(i - l < p * (page - 1) ? p * (page - 1) : i - l);
}

void FileList::NextPage() {
    if (active_ < 1) return;
    const ListGeometry g = Geometry();
    const int page = page_ >= 1 ? page_ : g.PageOf(active_);
    Move(std::min(g.PerPage() * page + 1, table_.FileCount()));
}

void FileList::PreviousPage() {
    if (active_ < 1) return;
    const ListGeometry g = Geometry();
    const int page = page_ >= 1 ? page_ : g.PageOf(active_);
    Move(std::max(g.PerPage() * (page - 2) + 1, 1));
}

void FileList::LastOfPage() {
    if (active_ < 1) return;
    const ListGeometry g = Geometry();
    const int page = page_ >= 1 ? page_ : g.PageOf(active_);
    Move(std::min(page * g.Lines() * g.Columns(), table_.FileCount()));
}

void FileList::FirstOfPage() {
    if (active_ < 1) return;
    const ListGeometry g = Geometry();
    const int page = page_ >= 1 ? page_ : g.PageOf(active_);
    Move((page - 1) * g.Lines() * g.Columns() + 1);
}

void FileList::LastEntry() {
    if (active_ < 1) return;
    Move(table_.FileCount());
}

void FileList::FirstEntry() {
    if (active_ < 1) return;
    Move(1);
}

void FileList::ScrollName(int index, int d) {
    if (active_ < 1 || index < 1 || index > table_.FileCount()) return;
    if (index != scrolled_) {
        scrolled_ = index;
        offset_ = 0;
    }
    if (offset_ + d != TextCells(table_.Entry(index).name)) offset_ += d;
    if (offset_ < 0) offset_ = 0;
    EntryText(index, &offset_);
    DrawHighlighted(index, offset_);
}

void FileList::SetColumnMode(int mode) {
    settings_.AutoColumn = mode == 9;
    if (mode == 9)
        UpdateColumns();
    else
        settings_.ColumnCount = static_cast<int16_t>(mode);
    page_ = -1;
    if (active_ >= 1) SetActiveFile(active_);
}
