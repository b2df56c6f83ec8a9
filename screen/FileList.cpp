/*
 * Turns file table entries into fixed-width text lines with colours and shows them through the
 * paged-list engine, which owns the cursor and the shown page. The engine reads the table through
 * the small Items adapter and reports cursor and page changes through two callbacks, which reset
 * the name scroll and tell the observer. The layout is worked out from the settings at each
 * request, so the automatic column count follows the number of files. Tag changes go through the
 * engine one at a time, and the totals are redrawn once after a series.
 */
#include "screen/FileList.h"

#include <algorithm>

#include "config/MessageIds.h"
#include "config/MessageTable.h"
#include "config/Settings.h"
#include "grid/TextCells.h"
#include "grid/TextScreen.h"
#include "screen/FileListObserver.h"
#include "screen/FileTable.h"
#include "screen/PagedList.h"
#include "screen/SizeText.h"

namespace {

// Marks a directory in the five-column mode, as the path separator of this platform.
constexpr char16_t kDirectoryMark = u'/';

// Negative counts give an empty string: the three-column parent line asks for w / 3 - 22, which is
// -2 on a 60-cell screen.
QString Blanks(int n) { return QString(std::max(n, 0), QLatin1Char(' ')); }

// The name part of an entry text: the file name in `full` cells, or name + "." + extension in
// `namePart` and `extPart` cells. The name offset is limited so the name's end stays in sight.
QString NameField(const FileEntry& e, int full, int namePart, int extPart, int& offset) {
    const QString extension = e.Extension();
    const bool hasExt = !extension.isEmpty();
    const QString shown = hasExt ? e.Name() : e.fileName;
    const int field = hasExt ? namePart : full;
    const int width = TextCells(shown);
    // A 20-cell name without extension in a 12-cell field can scroll by 8 at most; an offset of 9
    // comes back as 8. The caller's offset is changed, so repeated steps cannot run past the end.
    if (width <= field)
        offset = 0;
    else if (offset > width - field)
        offset = width - field;
    if (offset < 0) offset = 0;
    // MidCells counts cells from 1, hence the + 1.
    QString text = PadCells(offset > 0 ? MidCells(shown, offset + 1) : shown, field);
    if (hasExt) {
        text += QLatin1Char('.');
        text += PadCells(extension, extPart);
    }
    return text;
}

QString LongDate(const FileEntry& e) {
    return e.Date().toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss"));
}

QString ShortDate(const FileEntry& e) { return e.Date().toString(QStringLiteral("yy-MM-dd hh:mm")); }

QString ParentText(const FileEntry& e, int w, int columns, bool japanese) {
    const QString name =
        MessageTable(MessageOptions{.Japanese = japanese}).LoadMessage(Msg::ParentName);
    const QString dir = QStringLiteral("< DIR >");
    // The blanks put "< DIR >" under that of ordinary directories when the parent name takes 10
    // cells in Japanese and 2 otherwise. In one column both start at w - 41: 10 + (w - 51), or 2 +
    // (w - 43).
    switch (columns) {
        case 1:
            return name + Blanks(japanese ? w - 51 : w - 43) + dir + QStringLiteral("  ") + LongDate(e) +
                   QStringLiteral("  ") + e.AttributeText().left(5);
        case 2:
            return name + Blanks(japanese ? w / 2 - 37 : w / 2 - 29) + dir + QStringLiteral("  ") +
                   ShortDate(e);
        case 3:
            return name + Blanks(japanese ? w / 3 - 22 : w / 3 - 14) + dir;
        default:
            return japanese ? name : name + QChar(kDirectoryMark);
    }
}

}  // namespace

// The file table as the paged list sees it.
class FileList::Items : public PagedListSource {
  public:
    explicit Items(FileList& list) : list_(list) {}
    int Count() const override { return list_.table_.FileCount(); }
    QString Text(int index, int* offset) override { return list_.EntryText(index, offset); }
    Color Fore(int index) const override { return list_.EntryColor(list_.table_.Entry(index)); }
    bool Tagged(int index) const override { return list_.table_.Entry(index).tag; }
    // Writes to the table directly; FileList::SetTag would lead back into the engine.
    bool SetTagged(int index, bool state) override { return list_.table_.SetTag(index, state); }
    bool Taggable(int index) const override { return !list_.table_.Entry(index).IsParent(); }

  private:
    FileList& list_;
};

FileList::FileList(FileTable& table, TextScreen& screen, Settings& settings)
    : table_(table),
      screen_(screen),
      settings_(settings),
      items_(std::make_unique<Items>(*this)),
      pages_(std::make_unique<PagedList>(
          *items_, screen.Main(), [this] { return Geometry(); }, [this] { return settings_.ColorBack; })) {
    // A newly placed cursor shows its name from the start, so the offset is dropped before the
    // observer is told.
    pages_->onCursor = [this](int index) {
        scrolled_ = index;
        offset_ = 0;
        if (observer_) observer_->ShowFileFields(index);
    };
    pages_->onPage = [this] {
        if (observer_) observer_->StatusLine(QString(), 1);
    };
}

// Defined here because the unique_ptr members need the complete Items and PagedList types to
// delete them.
FileList::~FileList() = default;

QString FileList::FormatEntry(const FileEntry& e, const Format& f, int* offset) {
    const int w = f.screenColumns;
    // Only the column count is taken from this geometry, so the 25 rows are not used for the text.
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
            // The widths keep name and extension as wide as a name without one. With 80 cells that
            // is 35 = 28 + 1 + 6, and in the layouts below 12 = 8 + 1 + 3, so the size column
            // stays aligned.
            text = NameField(e, w - 45, w - 52, 6, off);
            text += dir ? QStringLiteral("    < DIR >") : SizeField(e.size, 11, 12, f.comma);
            text += QStringLiteral("  ") + LongDate(e) + QStringLiteral("  ") + e.AttributeText().left(5);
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
            // No size column follows here, so the padding is dropped and the mark sits right after
            // the name: "src" becomes "src/".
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
    // The result is stored in the settings, so automatic mode overwrites whatever ColumnCount
    // held.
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

uint64_t FileList::TaggedSize() const { return pages_->CurrentPage() < 0 ? 0 : table_.TaggedSize(); }

QString FileList::EntryText(int index, int* offset) {
    Format f;
    f.screenColumns = screen_.Columns();
    f.columns = Geometry().Columns();
    f.japanese = settings_.Japanese;
    f.comma = settings_.Comma;
    return FormatEntry(table_.Entry(index), f, offset);
}

Color FileList::EntryColor(const FileEntry& e) const {
    // The first match decides: a hidden, read-only directory gets ColorHidden, not the directory
    // colour.
    if (e.Has(Attr::System)) return settings_.ColorSystem;
    if (e.Has(Attr::Hidden)) return settings_.ColorHidden;
    if (e.Has(Attr::ReadOnly)) return settings_.ColorReadOnly;
    if (e.Has(Attr::Directory)) return settings_.ColorSubDir;
    return settings_.ColorNomal;
}

int FileList::ActiveFile() const { return pages_->Active(); }

void FileList::SetActiveFile(int index) { pages_->SetActive(index); }

void FileList::DrawPage(int page) { pages_->DrawPage(page); }

void FileList::ForgetPage() { pages_->ForgetPage(); }

int FileList::CurrentPage() const { return pages_->CurrentPage(); }

void FileList::SetTag(int index, bool state) { pages_->SetTag(index, state); }

void FileList::ShowTagTotals() {
    if (observer_) observer_->ShowTagTotals();
}

void FileList::ToggleTag() {
    const int active = pages_->Active();
    // Without a cursor there is no entry to look up.
    if (active < 1) return;
    const FileEntry& e = table_.Entry(active);
    if (!e.IsParent()) {
        SetTag(active, !e.tag);
        ShowTagTotals();
    }
    CursorDown();
}

void FileList::TagAll() {
    const int n = table_.FileCount();
    // This is the table's alternating flag, not a check of the tags: after tagging every entry by
    // hand, the next call still tags. Clearing the table resets it, so the first call after a read
    // tags.
    const bool state = table_.AllTagged();
    for (int i = 1; i <= n; ++i) {
        const FileEntry& e = table_.Entry(i);
        if (settings_.HomeKey) {
            // With HomeKey, tagging skips directories but clearing does not, so a directory tagged
            // by hand loses its tag too.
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
            // With HomeKey a directory can lose its tag here but not gain one.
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

void FileList::CursorDown() { pages_->Down(); }
void FileList::CursorUp() { pages_->Up(); }
void FileList::CursorRight() { pages_->Right(); }
void FileList::CursorLeft() { pages_->Left(); }
void FileList::NextPage() { pages_->NextPage(); }
void FileList::PreviousPage() { pages_->PreviousPage(); }
void FileList::LastOfPage() { pages_->LastOfPage(); }
void FileList::FirstOfPage() { pages_->FirstOfPage(); }
void FileList::LastEntry() { pages_->Last(); }
void FileList::FirstEntry() { pages_->First(); }

void FileList::ScrollName(int index, int d) {
    if (pages_->Active() < 1 || index < 1 || index > table_.FileCount()) return;
    // The offset belongs to one entry; a different index starts again at 0.
    if (index != scrolled_) {
        scrolled_ = index;
        offset_ = 0;
    }
    if (offset_ + d != TextCells(table_.Entry(index).Name())) offset_ += d;
    if (offset_ < 0) offset_ = 0;
    // Called for its effect on offset_: the text is discarded, but formatting limits the offset to
    // the field of the current layout before the line is drawn with it.
    EntryText(index, &offset_);
    pages_->DrawHighlighted(index, offset_);
}

void FileList::SetColumnMode(int mode) {
    // Set before the count, since a fixed mode with AutoColumn still on would be overwritten at
    // the next Geometry call.
    settings_.AutoColumn = mode == 9;
    if (mode == 9)
        UpdateColumns();
    else
        settings_.ColumnCount = static_cast<int16_t>(mode);
    // The drawn page has the old layout. Forgetting it makes placing the cursor again draw a page,
    // even when the page number is unchanged.
    pages_->ForgetPage();
    if (pages_->Active() >= 1) SetActiveFile(pages_->Active());
}
