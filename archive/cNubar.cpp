/*
 * Runs a full-screen view of one archive's members, with a cursor, tags and commands to view,
 * edit, run, delete, extract and test them. Show opens the screen, Reload lists the archive into
 * table_ on a worker, and Wait then keeps the view up until something calls Close. Keys, mouse and
 * the pop-up menu all end in Command, which hands archive work to a fresh NubarOperations.
 * Commands that may change the archive call Reload afterwards, so indexes into table_ do not
 * survive them and members are carried across by stored name. A view can open another one for a
 * nested archive; busy_ silences the outer view meanwhile, and result_ tells it whether to close
 * as well.
 */
#include "archive/cNubar.h"

#include <malloc.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <limits>

#include "archive/ArcErrorText.h"
#include "archive/ArcTool.h"
#include "archive/ArchiveClassifier.h"
#include "archive/ArchiveNotifier.h"
#include "archive/ArchiveProgress.h"
#include "archive/ArchiveTypes.h"
#include "archive/ArchiveViewHost.h"
#include "archive/cNubarHelp.h"
#include "boxes/cArcResult.h"
#include "boxes/cInputBox.h"
#include "boxes/cMsgBox.h"
#include "boxes/cSortOrderBox.h"
#include "config/MessageIds.h"
#include "config/Version.h"
#include "grid/DesktopHost.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"
#include "grid/WindowHost.h"
#include "platform/ClipboardFormats.h"
#include "platform/FileSystem.h"
#include "screen/ScreenFrame.h"
#include "screen/SizeText.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kDefaultNubarTitle = QStringLiteral("Tarvik Nubar");

constexpr int kVkApps = 93;

// Pop-up menu items.
enum MenuId { kMenuOpen = 1, kMenuTag, kMenuView, kMenuQuit };

// Tool-tip zones besides the members.
constexpr int kNoTip = std::numeric_limits<int>::min();
// A zone is one int shared with member indexes, which start at 1, and 0 stands for a spot with
// nothing to tell. The other zones therefore have to stay negative.
constexpr int kZonePrevious = -1;
constexpr int kZoneNext = -2;
constexpr int kZoneFirstKey = -10;  // -10 to -16: F1, F3, F6, F7, F8, F9, F10

// The keys of the key-help line: the cells each takes and the key it stands for.
struct KeyZone {
    int from, to, key;
};
// The cells fit the line DrawKeyHelp prints from column 3 with four-cell captions: "F1:" and its
// caption fill 3 to 9, two blanks follow, and F3 starts at 12. Clicks and tool tips both use this
// table, and a tip's message is found by position, so the order must match the printed keys.
constexpr KeyZone kKeyZones[] = {{3, 9, Vk::F1},       {12, 18, Vk::F1 + 2}, {21, 27, Vk::F1 + 5},
                                 {30, 36, Vk::F1 + 6}, {39, 45, Vk::F1 + 7}, {48, 54, Vk::F1 + 8},
                                 {57, 64, Vk::F1 + 9}};

}  // namespace

cNubar::cNubar(ArchiveViewHost& host, ArchiveRoles roles)
    : cBox(host.Box(), InputMode::ArchiveMaintenance, HostArea::Nubar),
      host_(host),
      roles_(std::move(roles)),
      tipZone_(kNoTip) {
    // KeyDown uses Shift combinations, and Shift pressed alone shows the member's path.
    acceptShift_ = true;
}

cNubar::~cNubar() = default;

bool cNubar::Show(const QString& archive) {
    // Returns true when the user left for good, by Q, a confirmed Esc or a nested view that ended
    // that way, so that an outer view closes too. Backspace closes this view without setting
    // result_.
    archive_ = archive;
    currentDir_ = host_.List().CurrentDirectory();
    const Settings& s = Main().settings();
    ArchiveClassifier classifier(host_.Libraries(), {s.Use7Zip, s.RKPath});
    type_ = classifier.GetArchiveType(archive_);
    Open(0, 0, Screen().Columns(), Screen().Rows());
    // Geometry is handed over as a callback because it depends on the screen size and the member
    // count, both of which can change while the view is open.
    list_ = std::make_unique<PagedList>(
        *this, Area(), [this] { return Geometry(); }, [this] { return BackColor(); });
    // Each cursor move refreshes the detail line at the bottom, which the five-column layout needs
    // because its slots show a short form.
    list_->onCursor = [this](int index) { DrawDetail(index); };
    if (Reload()) {
        // The clock starts only after a good listing, when the heading it draws over is in place.
        clockTimer_ = roles_.clock.StartTimer(1000, [this] { DrawClock(); });
        Wait();
    } else {
        Close();
        Wait();
    }
    // The timer's callback draws through `this`, so it is stopped before the view is left.
    clockTimer_.reset();
    if (tipZone_ != kNoTip)
        if (DesktopHost* desktop = Desktop()) desktop->SetToolTip({});
    if (WindowHost* window = Main().Window()) window->SetCaption(s.Title);
    return result_;
}

// ---- the table on screen ------------------------------------------------------------------

bool cNubar::SingleColumn() const { return table_.Count() <= Screen().Rows() - 5; }

ListGeometry cNubar::Geometry() const {
    // Rows 0 to 3 hold the heading and the last row the key help. With 25 rows, up to 20 members
    // get one full line each; from 21 on there are five columns of 19 rows, and the row saved, h -
    // 2, takes the detail line. At 80 cells a column is 78 / 5 + 1 = 16 apart and 12 wide.
    // MemberAt repeats this arithmetic, so change both together.
    const int w = Screen().Columns(), h = Screen().Rows();
    if (SingleColumn()) return ListGeometry(w, 4, h - 5, 1).WithSlots(0, w - 4);
    return ListGeometry(w, 4, h - 6, 5).WithSlots((w - 2) / 5 + 1, (w - 2) / 5 - 3);
}

QString cNubar::Text(int index, int* offset) {
    if (offset) *offset = 0;
    const NubarMember& m = table_.Item(index);
    const int w = Screen().Columns();
    if (SingleColumn())
        return LeftCells(NubarTable::DetailedLine(m, type_, w, Main().settings().Comma), w - 4);
    return NubarTable::ShortLine(m, (w - 2) / 5 - 7);
}

Color cNubar::Fore(int index) const {
    // Members at the top level of the archive stand out in yellow; those with a path are cyan.
    return table_.Item(index).path.isEmpty() ? Colors::Yellow : Colors::Cyan;
}

bool cNubar::SetTagged(int index, bool state) {
    NubarMember& m = table_.Item(index);
    // The result tells whether the tag really changed.
    if (m.tagged == state) return false;
    m.tagged = state;
    return true;
}

void cNubar::ScreenResized() {
    // A resize can arrive before Show has made the list or after the view has closed.
    if (Closed() || !list_) return;
    Reshape(0, 0, Screen().Columns(), Screen().Rows());
    DrawFrameAndTitle();
    if (table_.Count() == 0) {
        ShowWaitNotice();  // still listing: the listing draws the rest
        return;
    }
    DrawHead();
    DrawKeyHelp();
    // The cursor is saved first, because SetActive(-1) drops it. Going through -1 makes the next
    // call a real change that draws the page again; with no cursor before, the first member gets
    // it.
    const int cursor = list_->Active();
    list_->ForgetPage();
    list_->SetActive(-1);
    list_->SetActive(std::max(cursor, 1));
    DrawClock();
}

void cNubar::DrawFrameAndTitle() {
    const Settings& s = Main().settings();
    const int w = Screen().Columns(), h = Screen().Rows();
    Surface& area = Area();
    area.DrawFrame(0, 0, w - 1, h - 1);
    // The heading is a second frame over the top four rows, and the two tees join its lower edge
    // to the outer frame.
    area.DrawFrame(0, 0, w - 1, 3);
    area.PutGlyph(0, 3, Glyph::TeeRight);
    area.PutGlyph(w - 1, 3, Glyph::TeeLeft);
    const QString name =
        s.NubarTitle == kDefaultNubarTitle ? QStringLiteral("Tarnub") : PadCells(s.NubarTitle, 6);
    const QString title = LoadMessage(Msg::NubarTitle) + QStringLiteral("  ") + name +
                          QStringLiteral(" V") + QString::number(ProgramVersion::Major) + u'.' +
                          QString::number(ProgramVersion::Minor).rightJustified(2, u'0');
    // One blank is cleared on either side of the title, which itself starts at column 4, so that
    // the frame line does not touch it.
    area.ClearCells(3, 0, TextCells(title) + 2, 1);
    area.DrawText(4, 0, title, Colors::Yellow, BackColor());
}

bool cNubar::Reload(const QString& cursorMember) {
    // Lists the archive again and puts the cursor on `cursorMember`, or on the first member when
    // that one is gone or no name is given. False means there is nothing to show: no tool for the
    // type, an empty or stopped listing, or the main window closed.
    const Settings& s = Main().settings();
    if (WindowHost* window = Main().Window()) window->SetCaption(s.NubarTitle);
    Surface& area = Area();
    area.Clear();
    DrawFrameAndTitle();

    // The listing runs on the worker while the window stays live with a notice; warnings the
    // libraries give meanwhile are shown once it is back.
    struct HeldWarnings : ArchiveNotifier {
        QStringList texts;
        void Warning(const QString& text) override { texts << text; }
    } held;
    auto tool = ArcTool::Make(type_, host_.Libraries(), &held, s);
    if (!tool) return false;
    tool->Prepare();
    ShowWaitNotice();
    const ArchiveTypeInfo* info = FindArchiveType(type_);
    const int digits = info ? info->crcDigits : 8;
    // The worker fills this local table and table_ is replaced only afterwards, so drawing done
    // while the window stays live never meets a half-loaded list.
    NubarTable table;
    int listed = 0, damaged = 0;
    {
        // Esc ends the listing before its next member, and the view with it.
        ArchiveProgress wait(Main(), roles_, {});
        // The flag belongs to `wait`, so the listing has to end before this block does.
        tool->Wrapper().StopListingOn(wait.StopFlag());
        wait.Step([&] {
            listed = tool->Wrapper().SetArcFile(archive_);
            damaged = tool->Wrapper().ListingError();
            // The error is read before the files are moved out and the tool is dropped.
            if (listed > 0)
                table.Load(std::move(tool->Wrapper().GetArcFiles()), s.ArcSortOrder, digits);
            // The tool goes as soon as its files are moved out: its memory is then free when
            // malloc_trim runs, and it does not outlive the stop flag.
            tool.reset();
        });
        // Members read before the stop are given up as well; zero leads to the failure return
        // below.
        if (wait.Aborted()) listed = 0;
    }
    for (const QString& text : held.texts) host_.Notifier().Warning(text);
    // What was read is shown, but not as if it were the whole, sound archive.
    if (damaged && !Main().Closed())
        host_.Notifier().Warning(
            LoadMessage(Msg::DamagedArchiveListing)
                .arg(QStringLiteral("&H") + QString::number(damaged, 16).toUpper()) +
            QStringLiteral("\r") + ArcErrorText(damaged, ArcTypeName(type_), ArcTypeName(type_)));
    // The main window may have been closed while the worker ran, and then nothing more is drawn
    // but the clearing.
    if (listed == 0 || Main().Closed()) {
        area.Clear();
        return false;
    }
    table_ = std::move(table);
    // The listing's own copies (the library's, ArcFiles) are gone now; give their pages back
    // rather than keep them as the view's memory.
    malloc_trim(0);
    // The notice covers rows 10 to 12; the clearing leaves the frame's side columns alone.
    area.ClearCells(1, 10, Screen().Columns() - 2, 3);  // the notice

    DrawHead();
    DrawKeyHelp();
    list_->ForgetPage();
    list_->SetActive(-1);
    // The search goes by name because a new sort order or a changed archive moves members to other
    // indexes.
    const int found = cursorMember.isEmpty() ? 0 : table_.Find(cursorMember);
    list_->SetActive(found > 0 ? found : 1);
    DrawClock();
    return true;
}

void cNubar::ShowWaitNotice() {
    Surface& area = Area();
    const int w = Screen().Columns();
    const QString wait = LoadMessage(Msg::PleaseWait);
    const int width = TextCells(wait);
    // The frame is two cells wider than the text. With a text of 20 cells on 80 columns it starts
    // at (80 - 22) / 2 = 29 and the text at 30.
    const int left = (w - (width + 2)) / 2;
    area.DrawFrame(left, 10, width + 1, 2);
    area.DrawText(left + 1, 11, wait, Colors::White, BackColor());
}

void cNubar::DrawHeadRow1() {
    // This row is drawn on its own because ShowMemberPath writes over it and KeyUp brings it back.
    Surface& area = Area();
    const int w = Screen().Columns();
    area.ClearCells(1, 1, w - 2, 1);
    area.DrawText(3, 1, LoadMessage(Msg::PackFile), Colors::Cyan, BackColor());
    area.DrawText(52, 1, LoadMessage(Msg::Archiver), Colors::Cyan, BackColor());
    const QString file = QFileInfo(archive_).fileName();
    // Cutting at 36 cells ends the name at column 49, short of the next label at 52.
    area.DrawText(14, 1, LeftCells(QStringLiteral(": ") + file, 36), Colors::White, BackColor());
    area.DrawText(62, 1, QStringLiteral(": ") + ArcTypeName(type_), Colors::White, BackColor());
}

void cNubar::DrawHead() {
    Surface& area = Area();
    DrawHeadRow1();
    const Color back = BackColor();
    area.ClearCells(1, 2, Screen().Columns() - 2, 1);
    area.DrawText(3, 2, LoadMessage(Msg::FileCount), Colors::Cyan, back);
    area.DrawText(20, 2, LoadMessage(Msg::FileUnit), Colors::Cyan, back);
    area.DrawText(28, 2, LoadMessage(Msg::MarkCount), Colors::Cyan, back);
    area.DrawText(45, 2, LoadMessage(Msg::FileUnit), Colors::Cyan, back);
    area.DrawText(52, 2, LoadMessage(Msg::FileSize), Colors::Cyan, back);
    area.DrawText(74, 2, LoadMessage(Msg::ByteUnit), Colors::Cyan, back);
    area.DrawText(14, 2, u':' + QString::number(table_.Count()).rightJustified(4, u' '),
                  Colors::White, back);
    DrawTagCount();
    // The size comes from the file itself on each call; when it cannot be read, 0 is shown.
    struct stat st {};
    const qint64 size =
        Files().Stat(QFile::encodeName(archive_).constData(), &st) == 0 ? st.st_size : 0;
    area.DrawText(
        62, 2,
        QStringLiteral(": ") + SizeField(std::uint64_t(size), 9, 10, Main().settings().Comma),
        Colors::White, back);
}

void cNubar::DrawTagCount() {
    // The count is padded to four places, so going from 10 to 9 also overwrites the old first
    // digit. It is separate from DrawHead so that a tag change redraws just this field.
    Area().DrawText(39, 2, u':' + QString::number(table_.TaggedCount()).rightJustified(4, u' '),
                    Colors::White, BackColor());
}

void cNubar::DrawKeyHelp() {
    Surface& area = Area();
    const Settings& s = Main().settings();
    const int row = Screen().Rows() - 1;
    struct Item {
        const char* key;
        int message;
    };
    static constexpr Item kItems[] = {{"F1", 1014}, {"F3", 1100}, {"F6", 1101}, {"F7", 1001},
                                      {"F8", 1102}, {"F9", 1103}, {"F10", 1104}};
    // The whole line is built first only to measure it, so that exactly its cells are cleared from
    // the frame before the coloured pieces are printed.
    QString all;
    for (const Item& item : kItems)
        all +=
            QString::fromLatin1(item.key) + u':' + LoadMessage(item.message) + QStringLiteral("  ");
    area.ClearCells(2, row, TextCells(all) + 1, 1);
    area.Locate(3, row);
    for (const Item& item : kItems) {
        area.PrintCells(QString::fromLatin1(item.key), s.ColorStatus, s.ColorStatusFont);
        area.PrintCells(u':' + LoadMessage(item.message) + QStringLiteral("  "), BackColor(),
                        Colors::White);
    }
}

void cNubar::DrawClock() {
    const QString text = ScreenFrame::ClockText(roles_.clock.Now());
    // The column is counted back from the right edge, which leaves five cells after the text.
    const int column = Screen().Columns() - TextCells(text) - 5;
    Area().DrawText(column, 0, text, Main().settings().ColorDateTime, BackColor());
}

void cNubar::DrawDetail(int index) {
    // In the single-column layout every row already shows the detailed line, and row h - 2 belongs
    // to the list.
    if (SingleColumn()) return;
    const int w = Screen().Columns(), row = Screen().Rows() - 2;
    Surface& area = Area();
    area.ClearCells(1, row, w - 2, 1);
    const QString line =
        QStringLiteral("  ") +
        NubarTable::DetailedLine(table_.Item(index), type_, w, Main().settings().Comma) +
        QStringLiteral("  ");
    area.DrawText(1, row, LeftCells(line, w - 2), Colors::Green, BackColor());
}

void cNubar::ShowMemberPath() {
    const int cursor = Cursor();
    // While Shift is held its key-down may repeat; pathShown_ keeps the row from being drawn again
    // each time.
    if (cursor < 1 || pathShown_) return;
    const NubarMember& m = table_.Item(cursor);
    if (m.path.isEmpty()) return;
    Surface& area = Area();
    area.ClearCells(1, 1, Screen().Columns() - 2, 1);
    area.DrawText(3, 1, LoadMessage(Msg::PackPath), Colors::Cyan, BackColor());
    area.DrawText(14, 1, LeftCells(QStringLiteral(": ") + m.path, Screen().Columns() - 16),
                  Colors::White, BackColor());
    pathShown_ = true;
}

void cNubar::KeyUp() {
    // The release may belong to a key pressed in another box or in a nested view, and this view
    // must not draw over those.
    if (Main().CurrentInputMode() != InputMode::ArchiveMaintenance || busy_ || Closed()) return;
    if (!list_ || Cursor() < 1) return;
    DrawHeadRow1();
    pathShown_ = false;
}

// ---- cursor and tags ----------------------------------------------------------------------

void cNubar::Move(int index) {
    // A target outside the list is ignored, not clamped: with 25 rows, Left on member 10 aims at
    // 10 - 19 = -9 and the cursor stays where it is.
    if (index >= 1 && index <= table_.Count()) list_->SetActive(index);
}

void cNubar::PageUp() {
    const ListGeometry g = Geometry();
    // Pages count from 1, and the cursor lands on the first member of the new page. On the first
    // page nothing happens.
    const int page = g.PageOf(Cursor());
    if (page > 1) Move(g.FirstOfPage(page - 1));
}

void cNubar::PageDown() {
    const ListGeometry g = Geometry();
    const int page = g.PageOf(Cursor());
    if (page < g.PageCount(table_.Count())) Move(g.FirstOfPage(page + 1));
}

void cNubar::TagAll() {
    // Any existing tag makes this clear them all: with 2 of 5 tagged, the first press leaves none
    // and the second tags all five.
    const bool state = !table_.AnyTagged();
    for (int i = 1; i <= table_.Count(); ++i) list_->SetTag(i, state);
    DrawTagCount();
}

void cNubar::InvertTags() {
    for (int i = 1; i <= table_.Count(); ++i) list_->SetTag(i, !table_.Item(i).tagged);
    DrawTagCount();
}

QStringList cNubar::Chosen() const {
    QStringList names;
    for (int i = 1; i <= table_.Count(); ++i)
        if (table_.Item(i).tagged) names << table_.Item(i).StoredName();
    // Without tags the member under the cursor is the choice, so the result is empty only when
    // there is no cursor.
    if (names.isEmpty() && Cursor() >= 1) names << table_.Item(Cursor()).StoredName();
    return names;
}

QString cNubar::CursorName() const {
    return Cursor() >= 1 ? table_.Item(Cursor()).StoredName() : QString();
}

// ---- keys ---------------------------------------------------------------------------------

void cNubar::KeyDown(const KeyEvent& key) {
    // The mode differs while another box has the input. A nested view uses the same mode as this
    // one, so busy_ is needed as well.
    if (busy_ || Closed() || Main().CurrentInputMode() != InputMode::ArchiveMaintenance) return;
    // The modifiers are compared exactly, so mixed ones such as Ctrl+Shift match neither block and
    // are dropped by the last test.
    const int mods = key.shift & (Shift::ShiftKey | Shift::Ctrl | Shift::Alt);
    if (mods == Shift::Ctrl) {
        // Ctrl with E, X, S and D moves up, down, left and right, and with R and C by pages. These
        // must be caught here, because in Command the bare letters act on members: D deletes and E
        // edits.
        switch (key.keyCode) {
            case 'C':
                return Command(Vk::Next, 0);
            case 'D':
                return Command(Vk::Right, 0);
            case 'E':
                return Command(Vk::Up, 0);
            case 'M':
                return Command(Vk::Return, 0);
            case 'R':
                return Command(Vk::Prior, 0);
            case 'S':
                return Command(Vk::Left, 0);
            case 'X':
                return Command(Vk::Down, 0);
            case 'Y':
                return Command(Vk::Home, 0);
            case Vk::Home:
                return InvertTags();
            default:
                return;
        }
    }
    if (mods == Shift::ShiftKey) {
        switch (key.keyCode) {
            case Vk::Shift:
                return ShowMemberPath();
            case Vk::Return:
            case Vk::Separator:
                return EditMember();
            case Vk::Home:
                return InvertTags();
            default:
                return;
        }
    }
    if (mods != 0) return;
    Command(key.keyCode, 0);
}

// Does nothing, because KeyDown passes keys to Command itself.
void cNubar::OnKey(const KeyEvent&) {}

void cNubar::Command(int keyCode, int) {
    // The heading is restored first, since the command may move the cursor away from the member
    // whose path is shown.
    if (pathShown_) KeyUp();
    const int cursor = Cursor();
    // Without a current member no command runs, and the cases below may rely on the cursor being
    // valid.
    if (cursor < 1) return;
    switch (keyCode) {
        case Vk::Up:
            return Move(cursor - 1);
        case Vk::Down:
            return Move(cursor + 1);
        case Vk::Left:
            // One step sideways is Rows - 6 members, the height of a column in the five-column
            // layout: 19 on a 25-row screen.
            return Move(cursor - (Screen().Rows() - 6));
        case Vk::Right:
            return Move(cursor + (Screen().Rows() - 6));
        case Vk::Prior:
            return PageUp();
        case Vk::Next:
            return PageDown();
        case Vk::OemComma:
            return list_->FirstOfPage();
        case Vk::OemPeriod:
            return list_->LastOfPage();
        case Vk::Tab:
        case Vk::Space:
            list_->ToggleTag();
            return DrawTagCount();
        case Vk::Home:
            return TagAll();
        case Vk::Return:
        case Vk::Separator:
        case 'V':
        case Vk::F1 + 5:
            return ViewMember();
        case 'E':
        case Vk::F1 + 6:
            return EditMember();
        case 'R':
        case 'X':
        case Vk::F1 + 2:
            return RunMember();
        case 'D':
        case Vk::F1 + 7:
            return DeleteMembers();
        case Vk::F1 + 8:
            return SelfExtract();
        case 'U':
        case Vk::F1 + 9:
            return ExtractMembers();
        case 'T':
            return ShowResult(Operations().Test());
        case 'L':
            return ShowResult(Operations().List());
        case 'S': {
            cSortOrderBox box(Main());
            const QString order = box.Show(Main().settings().ArcSortOrder);
            // An empty order means that the sort box was left without a choice. A new one is
            // written to the settings, so later views use it too.
            if (order.isEmpty()) return;
            Main().settings().ArcSortOrder = order;
            Reload(CursorName());
            return;
        }
        case Vk::F1 + 4:
            // F5 reads the archive again and keeps the cursor on the same member by name.
            Reload(CursorName());
            return;
        case 'H':
        case Vk::F1: {
            cNubarHelp help(Main());
            help.Show();
            return;
        }
        case Vk::Back:
            Close();
            return;
        // Opened by key, the menu has no pointer position, which -1 and -1 stand for.
        case kVkApps:
            return ShowMenu(cursor, -1, -1);
        case Vk::Escape: {
            cMsgBox box(Main());
            if (box.Show(LoadMessage(Msg::NubarQuitQuestion), cMsgBox::YesNo) != cMsgBox::Yes)
                return;
            result_ = true;
            Close();
            return;
        }
        case 'Q':
            result_ = true;
            Close();
            return;
        default:
            return;
    }
}

// ---- member commands ----------------------------------------------------------------------

NubarOperations cNubar::Operations() {
    // A new object is made for each command, so it starts with the current type and an empty
    // result. Its callback holds `this`, so it must not outlive the view.
    NubarOperations ops(host_, roles_, archive_, type_, currentDir_);
    ops.openNested = [this](const QString& file) {
        // Show does not return until the nested view has closed, so busy_ covers its whole life
        // and this view ignores input meant for it.
        busy_ = true;
        cNubar nested(host_, roles_);
        const bool result = nested.Show(file);
        busy_ = false;
        return result;
    };
    return ops;
}

bool cNubar::AskYesNo(int prompt, int title) {
    cMsgBox box(Main());
    return box.Show(LoadMessage(prompt), cMsgBox::YesNo, LoadMessage(title)) == cMsgBox::Yes;
}

void cNubar::ShowResult(const QString& text) {
    // An empty text means there is nothing to report, and no box is opened.
    if (text.isEmpty()) return;
    cArcResult box(Main());
    box.Show(text + kCrLf + LoadMessage(Msg::HitAnyKey));
}

void cNubar::ViewMember() {
    // The name is copied here because Reload replaces the table it comes from.
    const QString member = CursorName();
    NubarOperations ops = Operations();
    const bool result = ops.OpenMember(member, {}, false);
    // True means the user quit for good further in, so this view hands the result outwards and
    // closes without listing again.
    if (result) {
        result_ = true;
        Close();
        return;
    }
    if (!Reload(member)) Close();
}

void cNubar::EditMember() {
    if (!AskYesNo(Msg::SureEditFiles, Msg::EditMembersTitle)) return;
    const QString member = CursorName();
    NubarOperations ops = Operations();
    ops.OpenMember(member, Main().settings().Editor, true);
    // A box appears only when the operation left a message about putting the member back.
    if (!ops.putBackResult.isEmpty()) {
        cArcResult box(Main());
        box.Show(ops.putBackResult);
    }
    if (!Reload(member)) Close();
}

void cNubar::RunMember() {
    const NubarMember& m = table_.Item(Cursor());
    // A copy is kept for Reload, which replaces the table that `m` refers to.
    const QString member = m.StoredName();
    cInputBox box(Main(), roles_.input);
    const QString answer =
        box.Show(m.name + QStringLiteral("  [") + LoadMessage(Msg::ExecuteProgram) + u']',
                 LoadMessage(Msg::Parameters), m.name + u' ', 2);
    if (answer.trimmed().isEmpty()) return;
    // The typed line begins with the member's name; what follows are its parameters.
    QString parameters = answer.trimmed();
    // With member "a.exe", the line "a.exe /s" leaves "/s". If the user removed the name, the
    // whole line is taken as parameters.
    if (parameters.startsWith(m.name)) parameters = parameters.mid(m.name.size()).trimmed();
    NubarOperations ops = Operations();
    ops.OpenMember(member, {}, true, parameters);
    if (!Reload(member)) Close();
}

void cNubar::DeleteMembers() {
    if (!AskYesNo(Msg::SureDeleteFiles, Msg::DeleteMembersTitle)) return;
    NubarOperations ops = Operations();
    // The tagged members go, or the one under the cursor when there are no tags.
    ops.Delete(Chosen());
    // Deleting the last member removes the archive, and the view goes with it.
    struct stat st {};
    // The file is tested first, so an archive that is gone is never listed. Reload gets no name,
    // and the cursor starts at the first member.
    if (Files().Stat(QFile::encodeName(archive_).constData(), &st) != 0 || !Reload()) Close();
}

void cNubar::SelfExtract() {
    if (!AskYesNo(Msg::SelfExtractQuestion, Msg::SelfExtractTitle)) return;
    Operations().SelfExtract();
    if (type_ == ArcType::Zip && !Main().settings().Use7Zip) Close();
}

void cNubar::ExtractMembers() {
    QString destination;
    if (Main().settings().SkipPath) {
        const auto& tree = roles_.input.services.directoryTree;
        // Without a directory tree service the destination stays empty, and the command ends as if
        // it had been cancelled.
        if (tree)
            destination = tree(Main(), LoadMessage(Msg::ExtractFiles),
                               LoadMessage(Msg::SpecifyDirectoryExtract), currentDir_);
    } else {
        cInputBox box(Main(), roles_.input);
        destination =
            box.Show(LoadMessage(Msg::ExtractFiles), LoadMessage(Msg::SpecifyExtractOrTree), {}, 1);
    }
    destination = destination.trimmed();
    if (destination.isEmpty()) return;
    // A relative answer counts from the list's directory at the time the view opened, not from the
    // process's own: "out" in "/home/u" becomes "/home/u/out".
    if (!destination.startsWith(u'/'))
        destination = QDir(currentDir_).absoluteFilePath(destination);
    // The choice is fixed before the work starts, and the list must live until ExtractFile
    // returns, as it is passed by pointer.
    const QStringList members = Chosen();
    QString result;
    {
        // The work goes on the worker: a large member never freezes the window.
        ArchiveProgress progress(
            Main(), roles_, LoadMessage(Msg::ExtractTitle) + QStringLiteral(" ") + destination);
        NubarOperations ops = Operations();
        ops.progress = &progress;
        // cleanPath resolves dots and a trailing slash, so "/a/b/../c/" is passed on as "/a/c".
        // The progress object ends with this block, before the result box opens.
        result = ops.ExtractFile(QDir::cleanPath(destination), &members);
    }
    ShowResult(result);
}

// ---- mouse --------------------------------------------------------------------------------

int cNubar::MemberAt(int column, int row) const {
    // Turns a screen cell into a member index, or 0 for the gaps between slots and the places
    // after the last member.
    const int w = Screen().Columns(), h = Screen().Rows();
    if (SingleColumn()) {
        if (column < 3 || column > w - 4 || row < 4) return 0;
        const int index = row - 3;
        return index <= table_.Count() ? index : 0;
    }
    // Row h - 2 is the detail line and holds no members.
    if (row < 4 || row > h - 3) return 0;
    const int c = (w - 2) / 5;
    int band = -1;
    for (int b = 0; b < 5; ++b) {
        // At 80 cells c is 15, so the slots cover columns 3 to 14, 19 to 30 and so on. On page 1
        // of a 25-row screen, column 20 and row 6 give 0 + 1 * 19 + 2 + 1 = 22.
        const int from = b * (c + 1) + 3, to = from + c - 4;
        if (column >= from && column <= to) band = b;
    }
    if (band < 0) return 0;
    const ListGeometry g = Geometry();
    const int page = g.PageOf(std::max(Cursor(), 1));
    const int index = (page - 1) * g.PerPage() + band * (h - 6) + (row - 4) + 1;
    return index <= table_.Count() ? index : 0;
}

void cNubar::OnMouse(const MouseEvent& event) {
    if (busy_ || Main().CurrentInputMode() != InputMode::ArchiveMaintenance) return;
    const int w = Screen().Columns(), h = Screen().Rows();
    if (event.kind == MouseEvent::Wheel) {
        // A wheel notch is 120 units, so a delta of -240 moves down twice and anything below 120
        // does nothing.
        for (int n = std::abs(event.wheelDelta) / 120; n > 0; --n)
            Command(event.wheelDelta > 0 ? Vk::Up : Vk::Down, 0);
        return;
    }
    // Off the members MemberAt gives 0, and the menu then comes without the entries for a single
    // member.
    if (event.button == MouseEvent::Right && event.kind == MouseEvent::Press)
        return ShowMenu(MemberAt(event.column, event.row), event.column, event.row);
    if (event.button != MouseEvent::Left) return;
    if (event.kind == MouseEvent::DoubleClick) {
        if (const int index = MemberAt(event.column, event.row)) {
            // The cursor must be moved first, because Return acts on the member under it.
            Move(index);
            Command(Vk::Return, 0);
        }
        return;
    }
    if (event.kind != MouseEvent::Press) return;
    const int x = event.column, y = event.row;
    if (y == h - 1) {
        // The key captions are tested before the corner cells, so they win where a narrow screen
        // makes the two overlap.
        for (const KeyZone& z : kKeyZones)
            if (x >= z.from && x <= z.to) return Command(z.key, 0);
        if (x <= 1) return Command(Vk::Prior, 0);
        if (x >= w - 2) Command(Vk::Next, 0);
        return;
    }
    if (y < 4 || y > h - 2) return;
    // The side borders turn pages: left goes back and right goes on.
    if (x <= 1) return Command(Vk::Prior, 0);
    if (x >= w - 2) return Command(Vk::Next, 0);
    if (const int index = MemberAt(x, y)) Move(index);
}

void cNubar::ShowMenu(int member, int column, int row) {
    DesktopHost* desktop = Desktop();
    if (!desktop) return;
    auto item = [this](int id, int message, bool isDefault = false) {
        MenuItem m;
        m.id = id;
        m.caption = LoadMessage(message);
        m.isDefault = isDefault;
        return m;
    };
    // Kept so that a right click elsewhere does not lose the user's place.
    const int previous = Cursor();
    std::vector<MenuItem> items;
    if (member >= 1) {
        // The menu acts on the member under the pointer; the cursor goes back afterwards.
        Move(member);
        items.push_back(item(kMenuOpen, Msg::MenuOpen, true));
        items.push_back(
            item(kMenuTag, table_.Item(member).tagged ? Msg::MenuTagOff : Msg::MenuTagOn));
        items.push_back(MenuItem::Separator());
    }
    items.push_back(item(kMenuView, Msg::MenuView));
    items.push_back(MenuItem::Separator());
    items.push_back(item(kMenuQuit, Msg::MenuQuit));
    // The choices are replayed as keys, so a menu entry and its key cannot drift apart.
    switch (desktop->ShowMenu(items, column, row)) {
        case kMenuOpen:
            Command(Vk::Return, 0);
            break;
        case kMenuTag:
            Command(Vk::Tab, 0);
            break;
        case kMenuView:
            Command('V', 0);
            break;
        case kMenuQuit:
            Command('Q', 0);
            break;
        default:
            break;
    }
    // The command may have closed the view; then there is no cursor to put back.
    if (Closed() || member < 1 || busy_) return;
    // A listing made by the command can be shorter than before, so the old index is checked
    // against the new count.
    if (previous >= 1 && previous <= table_.Count()) Move(previous);
}

// ---- tool tips and drops ------------------------------------------------------------------

DesktopHost* cNubar::Desktop() { return roles_.desktop; }

FileSystem& cNubar::Files() { return roles_.files; }

int cNubar::ZoneAt(int column, int row) const {
    const int w = Screen().Columns(), h = Screen().Rows();
    // The tests follow the same order as those in OnMouse, so a tip describes what a click on that
    // cell would do.
    if (row == h - 1) {
        for (int i = 0; i < int(std::size(kKeyZones)); ++i)
            if (column >= kKeyZones[i].from && column <= kKeyZones[i].to) return kZoneFirstKey - i;
        if (column <= 1) return kZonePrevious;
        if (column >= w - 2) return kZoneNext;
        return 0;
    }
    if (row < 4 || row > h - 2) return 0;
    if (column <= 1) return kZonePrevious;
    if (column >= w - 2) return kZoneNext;
    return MemberAt(column, row);
}

QString cNubar::ToolTipFor(int zone) {
    if (zone == kZonePrevious) return LoadMessage(Msg::PreviousPage);
    if (zone == kZoneNext) return LoadMessage(Msg::NextPage);
    // The first key is -10 and there are seven, so -10 to -16 pass. Zone -12 gives offset 2, the
    // third message from ShowHelp on.
    if (zone <= kZoneFirstKey && zone > kZoneFirstKey - int(std::size(kKeyZones)))
        return LoadMessage(Msg::ShowHelp + (kZoneFirstKey - zone));
    // Zone 0 ends here with an empty text, which takes the previous tip away.
    if (zone < 1 || zone > table_.Count()) return {};
    const NubarMember& m = table_.Item(zone);
    if (Main().settings().ToolTipMode == 1) return m.StoredName();
    const QString line =
        NubarTable::DetailedLine(m, type_, Screen().Columns(), Main().settings().Comma);
    return line.trimmed() + kCrLf + m.StoredName();
}

void cNubar::OnPointerMove(int column, int row) {
    DesktopHost* desktop = Desktop();
    if (!desktop || Main().settings().ToolTipMode <= 0) return;
    // The tip is removed once and the zone forgotten, so the same spot shows its tip again when
    // the view is back in use.
    if (busy_ || Closed() || Main().CurrentInputMode() != InputMode::ArchiveMaintenance) {
        if (tipZone_ != kNoTip) desktop->SetToolTip({});
        tipZone_ = kNoTip;
        return;
    }
    const int zone = ZoneAt(column, row);
    // The pointer sends many moves within one zone; the tip is set only when the zone changes.
    if (zone == tipZone_) return;
    tipZone_ = zone;
    desktop->SetToolTip(ToolTipFor(zone));
}

int cNubar::OnDragOver(const DragData& data) {
    if (busy_ || Closed() || Main().CurrentInputMode() != InputMode::ArchiveMaintenance)
        return DropNone;
    const auto files = ClipboardFormats::Parse(data.formats);
    // Files of a network share are refused, as the archivers cannot take them.
    if (!files || files->paths.isEmpty() || files->paths.first().startsWith(QStringLiteral("//")))
        return DropNone;
    return DropCopy;
}

void cNubar::OnDrop(const DragData& data) {
    // The test is repeated for the drop itself. Passing it also proves that Parse finds files in
    // this data, which the next line relies on.
    if (OnDragOver(data) == DropNone) return;
    const QStringList files = ClipboardFormats::Parse(data.formats)->paths;
    if (WindowHost* window = Main().Window()) window->BringToFront();
    NubarOperations ops = Operations();
    const bool changed = ops.AddFiles(files);
    // The message is shown whether or not the archive changed, and before the new listing clears
    // the screen.
    if (!ops.putBackResult.isEmpty()) {
        cArcResult box(Main());
        box.Show(ops.putBackResult);
    }
    // The archive is listed again only after a change; if that yields nothing to show, the view
    // closes.
    if (changed && !Reload()) Close();
}
