/*
 * Draws everything around the file list on the main text surface: the fixed frame with its
 * captions, the command head line in row 0, the information panel, the status line in the last
 * row, and a clock on a surface of its own. SetUp paints the lines and captions, and the Show
 * methods then clear and refill just the cells of their fields, so they rely on it having run. The
 * Show forms without values read the attached list and pass its figures to the forms that draw.
 * While the clock runs, each timer tick also drives the delayed refresh and the fading of the
 * window.
 */
#include "screen/ScreenFrame.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "boxes/ExtLinkTable.h"
#include "config/InputMode.h"
#include "config/MessageIds.h"
#include "config/Settings.h"
#include "config/Version.h"
#include "grid/TextCells.h"
#include "grid/TextScreen.h"
#include "grid/WindowHost.h"
#include "host/BoxHost.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/NativePath.h"
#include "platform/PathChecks.h"
#include "platform/VolumeTable.h"
#include "screen/FileEntry.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/SizeText.h"

namespace {

// SetUp creates the clock surface under this name and DrawClock looks it up by it, so both must
// use the same text.
const QString kClockPanel = QStringLiteral("picClock");

// Key letters of the command head line, items 1 to 10 (messages 1001 to 1010).
const char kCommandKeys[] = "ERTLCMDNAQ";

}  // namespace

ScreenFrame::ScreenFrame(BoxHost& main, ScreenFrameRoles roles) : main_(main), roles_(roles) {}

ScreenFrame::~ScreenFrame() = default;

// The surface and the sizes are asked for on each call and never kept, so a drawing after a size
// change uses the new ones. Columns run from 0 to W() - 1 and rows from 0 to H() - 1.
Surface& ScreenFrame::Screen() { return main_.Screen().Main(); }
int ScreenFrame::W() const { return main_.Screen().Columns(); }
int ScreenFrame::H() const { return main_.Screen().Rows(); }

// ---- texts -------------------------------------------------------------------------------

QString ScreenFrame::ClockText(const QDateTime& time) {
    // Always 21 characters for a four-digit year: a blank, ten for the date, two blanks and eight
    // for the time.
    return time.toString(QStringLiteral(" yyyy-MM-dd  HH:mm:ss"));
}

// Writes a date with its Japanese era through ICU: 2024-05-01 gives 令和06年05月01日. Whenever ICU
// reports an error, the plain form 2024年05月01日 is returned instead, so the caller gets a usable
// text either way.
QString ScreenFrame::EraDateText(const QDate& date) {
    const QString fallback = date.toString(QStringLiteral("yyyy年MM月dd日"));
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale("ja_JP@calendar=japanese");
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_FAILURE(status)) return fallback;
    // A new calendar holds the current time; without clearing it, leftover fields would mix with
    // the ones set below.
    calendar->clear();
    // The extended year is the Gregorian one. UCAL_YEAR counts within the era and is what gets
    // read back further down.
    calendar->set(UCAL_EXTENDED_YEAR, date.year());
    // ICU counts months from 0, QDate from 1.
    calendar->set(UCAL_MONTH, date.month() - 1);
    calendar->set(UCAL_DATE, date.day());
    // Noon keeps the moment well inside the day, away from any change of the clocks around
    // midnight.
    calendar->set(UCAL_HOUR_OF_DAY, 12);
    const UDate when = calendar->getTime(status);
    const int eraYear = calendar->get(UCAL_YEAR, status);
    // ICU calls do nothing once the status holds an error, so one check covers both calls above.
    if (U_FAILURE(status)) return fallback;
    icu::SimpleDateFormat eraFormat(icu::UnicodeString(u"GGGG"), locale, status);
    if (U_FAILURE(status)) return fallback;
    icu::UnicodeString era;
    eraFormat.format(when, era);
    // The era year in two digits as the Windows "ee" picture gives it (ICU would write 元 or 6).
    return QString(reinterpret_cast<const QChar*>(era.getBuffer()), era.length()) +
           QStringLiteral("%1年%2月%3日")
               .arg(eraYear, 2, 10, QLatin1Char('0'))
               .arg(date.month(), 2, 10, QLatin1Char('0'))
               .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// The title is padded or cut to seven cells and a blank follows, so the version starts at the same
// cell for every title. The minor number has at least two digits: 5 shows as "05".
QString ScreenFrame::VersionText(const QString& title) {
    const QString version = QStringLiteral("V%1.%2")
                                .arg(ProgramVersion::Major)
                                .arg(ProgramVersion::Minor, 2, 10, QLatin1Char('0'));
    if (title == QStringLiteral("Tarvik Filer")) return QStringLiteral("Tarvik  ") + version;
    return LeftCells(title + QStringLiteral("       "), 7) + QLatin1Char(' ') + version;
}

// The page takes three cells and the count two, or three from 99 pages on: page 3 of 12 gives "
// 3/12 " and page 1 of 99 gives "  1/ 99 " before the word. Larger numbers widen the text, which
// StatusLine allows for. No pages gives asterisks.
QString ScreenFrame::PageIndicator(int page, int pages, const QString& pageWord) {
    if (pages <= 0) return QStringLiteral("**/** ") + pageWord;
    const int countWidth = pages > 98 ? 3 : 2;
    return QString::number(page).rightJustified(3, QLatin1Char(' ')) + QLatin1Char('/') +
           QString::number(pages).rightJustified(countWidth, QLatin1Char(' ')) + QLatin1Char(' ') +
           pageWord;
}

QString ScreenFrame::NumberField(uint64_t value, bool comma) {
    // The leading :: is needed: inside the class the plain name finds the member that takes a
    // FileEntry.
    return ::SizeField(value, 10, 11, comma);
}

QString ScreenFrame::SizeField(const FileEntry& entry, bool comma) {
    // Eight characters, which fill exactly the size field that ClearFileFields empties.
    if (entry.IsDirectory()) return QStringLiteral(" < DIR >");
    return ::SizeField(entry.size, 8, 9, comma);
}

// The label is the part before the first comma without its trailing blanks: "Copy  ,x" gives
// "Copy". A macro without a comma is all label.
QString ScreenFrame::MacroLabel(const QString& macro) {
    QString label = macro.section(QLatin1Char(','), 0, 0);
    while (label.endsWith(QLatin1Char(' '))) label.chop(1);
    return label;
}

// ---- the fixed frame ---------------------------------------------------------------------

void ScreenFrame::DrawLabel(int gapColumn, int row, const QString& text, int gapWidth) {
    Surface& s = Screen();
    // A negative width fits the gap to the text with one blank on either side: a four-cell label
    // at gap column 3 clears columns 3 to 8 and stands in 4 to 7.
    if (gapWidth < 0) gapWidth = TextCells(text) + 2;
    s.ClearCells(gapColumn, row, gapWidth, 1);
    s.DrawText(gapColumn + 1, row, text, Colors::Yellow, -1);
}

// DrawText returns the column after the text, so the colon follows a caption of any width. Callers
// that need the colon at a fixed column pass false and draw it themselves.
void ScreenFrame::DrawCaption(int column, int row, const QString& text, bool colon) {
    const int end = Screen().DrawText(column, row, text, main_.settings().ColorInfoTitle, -1);
    if (colon) Screen().DrawText(end, row, QStringLiteral(":"), Colors::White, -1);
}

void ScreenFrame::SetUp() {
    Surface& s = Screen();
    const Settings& set = main_.settings();
    const int w = W(), h = H();

    // Width and height are distances to the opposite edge: column 0 plus w - 1 is the last column,
    // row 1 plus h - 2 the last row. The inner frames share edges with this one.
    s.DrawFrame(0, 1, w - 1, h - 2);
    s.DrawFrame(0, 1, w - 1, 5);
    s.DrawFrame(18, 1, w - 19, 2);
    s.DrawFrame(25, 3, w - 44, 3);
    // The junction glyphs replace corners and line cells where the frames meet, so they must come
    // after all four frames.
    s.PutGlyph(0, 6, Glyph::TeeRight);
    s.PutGlyph(w - 1, 6, Glyph::TeeLeft);
    s.PutGlyph(w - 1, 3, Glyph::TeeLeft);
    s.PutGlyph(18, 1, Glyph::TeeDown);
    s.PutGlyph(25, 3, Glyph::TeeDown);
    s.PutGlyph(w - 19, 3, Glyph::TeeDown);
    s.PutGlyph(25, 6, Glyph::TeeUp);
    s.PutGlyph(w - 19, 6, Glyph::TeeUp);

    // Labels are cut into the finished frame lines; drawn earlier, they would be overwritten by
    // the lines.
    DrawLabel(3, 1, main_.LoadMessage(Msg::VolumeInfo));
    DrawLabel(21, 1, main_.LoadMessage(Msg::PathLabel));
    DrawLabel(28, 3, main_.LoadMessage(Msg::FileInfo));
    DrawLabel(w - 16, 3, main_.LoadMessage(Msg::FileAttr));
    s.ClearCells(w - 17, 1, 15, 1);
    s.DrawText(w - 16, 1, VersionText(set.Title), set.ColorVersion, -1);

    DrawCaption(2, 3, main_.LoadMessage(Msg::FreeLabel), true);
    DrawCaption(2, 4, main_.LoadMessage(Msg::CurrentLabel), true);
    DrawCaption(2, 5, main_.LoadMessage(Msg::MarkLabel), false);
    s.DrawText(6, 5, QStringLiteral(":"), Colors::White, -1);
    // The count field ends at column 21: a caption of narrow letters keeps a blank after it.
    const QString countCaption = main_.LoadMessage(Msg::FileCountUnit);
    // Equal numbers of cells and characters mean that no letter is two cells wide. DrawCount fills
    // columns 18 to 21, so column 23 leaves 22 blank.
    const int countColumn = TextCells(countCaption) == countCaption.size() ? 23 : 22;
    DrawCaption(countColumn, 4, countCaption, false);
    DrawCaption(countColumn, 5, countCaption, false);
    DrawCaption(27, 4, main_.LoadMessage(Msg::FileLabel), true);
    DrawCaption(27, 5, main_.LoadMessage(Msg::DateLabel), true);
    DrawCaption(w - 34, 4, main_.LoadMessage(Msg::SizeLabel), true);
    DrawCaption(w - 34, 5, main_.LoadMessage(Msg::TimeLabel), true);
    DrawCaption(w - 17, 4, main_.LoadMessage(Msg::MaskLabel), false);
    s.DrawText(w - 13, 4, QStringLiteral(":"), Colors::White, -1);
    DrawCaption(w - 17, 5, main_.LoadMessage(Msg::AttrLabel), true);

    TextScreen& screen = main_.Screen();
    // An existing clock surface is reused and only placed and coloured again, so SetUp can run
    // repeatedly, for example after the width has changed.
    Surface* clock = screen.Find(kClockPanel);
    if (!clock) clock = &screen.AddSurface(kClockPanel, ClockWidth, 1);
    clock->Resize(ClockWidth, 1);
    clock->Move(ClockColumn(w), 1);
    clock->SetBackColor(set.ColorBack);
    clock->SetForeColor(set.ColorDateTime);
    clock->Clear();
    clock->SetVisible(true);
    // The clock lies in the top frame line: keep it visible when the surface had been drawn.
    if (timer_) DrawClock();

    // 0 highlights no command, so a frame drawn anew starts with a plain head line.
    SetCommandHead(0);
}

// ---- command head line -------------------------------------------------------------------

void ScreenFrame::SetCommandHead(int item) {
    Surface& s = Screen();
    const Settings& set = main_.settings();
    // Items count from 1, so 0 matches none in the loop. Values outside 0 to 10 are limited, which
    // turns a negative item into no highlight and 11 into item 10.
    commandHead_ = std::clamp(item, 0, 10);
    s.ClearCells(0, 0, W(), 1);
    s.Locate(0, 0);
    for (int i = 1; i <= 10; ++i) {
        const QString key = QString(QLatin1Char(kCommandKeys[i - 1]));
        const QString name = main_.LoadMessage(Msg::Edit + i - 1);  // the ten names from Edit on
        if (i == commandHead_) {
            // Item 6, key M, is written in the background colour when highlighted; the others keep
            // the head line's font colour.
            const Color text = i == 6 ? set.ColorBack : set.ColorCmdHeadFont;
            s.PrintCells(key + QLatin1Char(':') + name, set.ColorCmdHead, text);
        } else {
            s.PrintCells(key, set.ColorCmdHead, set.ColorCmdHeadFont);
            // DrawText hands back its end column instead of being followed by PrintCells, so the
            // column is carried along in x and given to Locate for the next item.
            int x = s.DrawText(s.CurrentX(), 0, QStringLiteral(":"), Colors::White, -1);
            x = s.DrawText(x, 0, name, set.ColorCmdName, -1);
            s.Locate(x, 0);
        }
        // Two blank cells part the items; the next one starts from wherever this one ended, since
        // the names differ in length.
        if (i < 10) s.Locate(s.CurrentX() + 2, 0);
    }
}

// ---- information panel ------------------------------------------------------------------

void ScreenFrame::ShowPathFields() {
    if (list_) ShowPathFields(list_->Table().GetCurDir());
}

void ScreenFrame::ShowTotals() {
    if (!list_) return;
    const FileTable& table = list_->Table();
    ShowTotals(table.TotalSize(), table.FileCount(), list_->TaggedSize(), table.MarkFileCount());
}

void ScreenFrame::ShowTagTotals() {
    if (list_) ShowTagTotals(list_->TaggedSize(), list_->Table().MarkFileCount());
}

void ScreenFrame::ShowFileFields(int index) {
    // Entry does not check its index and turns 0 or -1 into a huge position, so the range must be
    // tested here. An index without an entry, such as -1 for no cursor, empties the fields.
    if (!list_ || index < 1 || index > list_->Table().FileCount()) {
        ClearFileFields();
        return;
    }
    ShowFileFields(list_->Table().Entry(index));
}

void ScreenFrame::ShowMask() {
    if (list_) ShowMask(list_->Table().MaskFile());
}

void ScreenFrame::ShowPathFields(const QString& path) {
    Surface& s = Screen();
    const int w = W();
    VolumeTable* volumes = roles_.volumes;
    QString label;
    bool root = false;
    uint64_t freeBytes = 0;
    // Without a volume table, or when a lookup fails, the label stays empty and the free space
    // shows as 0.
    if (volumes) {
        if (std::optional<Volume> volume = volumes->VolumeOf(path)) label = volume->label;
        root = volumes->IsDriveRoot(path);
        if (Result<DiskSpace> space = volumes->Space(path)) freeBytes = space->available;
    }
    s.ClearCells(2, 2, 15, 1);
    s.DrawText(2, 2, LeftCells(label, 15), Colors::White, -1);

    s.ClearCells(20, 2, w - 22, 1);
    // The path may hold lone surrogates for bytes that are not UTF-8, so it is converted before it
    // is shown.
    QString shown = DisplayPath(path);
    // "/home/" is shown as "/home", while "/" and the root of a drive keep their slash.
    if (!root && shown.size() > 1 && shown.endsWith(QLatin1Char('/'))) shown.chop(1);
    // A mount point normally fits as it is; a long one is shortened like any other path.
    s.Locate(20, 2);
    // PrintPath is given no colour, so the surface's own is set to white for the call and put back
    // afterwards.
    const Color fore = s.ForeColor();
    s.SetForeColor(Colors::White);
    s.PrintPath(shown, w - 22);
    s.SetForeColor(fore);

    s.ClearCells(7, 3, 10, 1);
    s.DrawText(7, 3, NumberField(freeBytes, main_.settings().Comma), Colors::White, -1);
}

namespace {

// The division drops the rest, so the shown count is never too high: 9999 stays, 10000 gives "
// 10k", 999999 gives "999k" and 12345678 gives " 12M".
QString CountField(qint64 count) {
    // Four cells hold 9999; larger counts are shown in thousands or millions so they never
    // run into the caption beside them.
    QString text;
    if (count < 10000)
        text = QString::number(count);
    else if (count < 1000000)
        text = QString::number(count / 1000) + QLatin1Char('k');
    else if (count < 1000000000)
        text = QString::number(count / 1000000) + QLatin1Char('M');
    else
        text = QString::number(count / 1000000000) + QLatin1Char('G');
    return text.rightJustified(4, QLatin1Char(' '));
}

}  // namespace

// The four cleared cells match the width CountField pads to.
void ScreenFrame::DrawCount(int column, int row, int count) {
    Screen().ClearCells(column, row, 4, 1);
    Screen().DrawText(column, row, CountField(count), Colors::White, -1);
}

void ScreenFrame::ShowTotals(uint64_t totalSize, int fileCount, uint64_t taggedSize,
                             int taggedCount) {
    Surface& s = Screen();
    s.ClearCells(7, 4, 10, 1);
    s.DrawText(7, 4, NumberField(totalSize, main_.settings().Comma), Colors::White, -1);
    DrawCount(18, 4, fileCount);
    ShowTagTotals(taggedSize, taggedCount);
}

void ScreenFrame::ShowTagTotals(uint64_t taggedSize, int taggedCount) {
    Surface& s = Screen();
    s.ClearCells(7, 5, 10, 1);
    s.DrawText(7, 5, NumberField(taggedSize, main_.settings().Comma), Colors::White, -1);
    DrawCount(18, 5, taggedCount);
}

void ScreenFrame::ClearFileFields() {
    Surface& s = Screen();
    const int w = W();
    s.ClearCells(33, 4, w - 68, 1);
    s.ClearCells(33, 5, w - 70, 1);
    s.ClearCells(w - 28, 5, 8, 1);
    s.ClearCells(w - 28, 4, 8, 1);
    s.ClearCells(w - 11, 5, 9, 1);
}

void ScreenFrame::DrawAttributes(const QString& attributes) {
    Surface& s = Screen();
    const Settings& set = main_.settings();
    // A C among the attributes has no letter of its own in the panel; it turns the blocks of the
    // set letters from yellow to green.
    const Color highlight = attributes.contains(QLatin1Char('C')) ? Colors::Green : Colors::Yellow;
    static const char kLetters[] = "RHSAD";
    for (int i = 0; i < 5; ++i) {
        const QChar letter = QLatin1Char(kLetters[i]);
        // Every other column from W() - 11 on: 69, 71, 73, 75 and 77 on 80 columns.
        const int column = W() - 11 + 2 * i;
        if (attributes.contains(letter)) {
            s.Locate(column, 5);
            // A set attribute is a coloured block with the letter in the background colour; one
            // that is not set is plain white text.
            s.PrintCells(letter, highlight, set.ColorBack, 1);
        } else {
            s.DrawText(column, 5, letter, Colors::White, set.ColorBack);
        }
    }
}

void ScreenFrame::ShowFileFields(const FileEntry& entry) {
    Surface& s = Screen();
    const int w = W();
    ClearFileFields();
    s.DrawText(33, 4, PadCells(entry.fileName, w - 68), Colors::White, -1);
    s.DrawText(w - 28, 4, SizeField(entry, main_.settings().Comma), Colors::White, -1);
    const QDateTime date = entry.Date();
    s.DrawText(33, 5, date.toString(QStringLiteral("yyyy-MM-dd")), Colors::White, -1);
    s.DrawText(w - 28, 5, date.toString(QStringLiteral("HH:mm:ss")), Colors::White, -1);
    DrawAttributes(entry.AttributeText());
}

void ScreenFrame::ShowEmptyFields() {
    Surface& s = Screen();
    const int w = W();
    // Fifteen characters that cover the size and count fields in one go: from column 7 the first 0
    // falls on column 16 and the second on 21, where NumberField's row and DrawCount's
    // right-aligned count end.
    const QString zeros =
        QStringLiteral("0").rightJustified(10, QLatin1Char(' ')) + QStringLiteral("    0");
    s.ClearCells(7, 4, 15, 1);
    s.DrawText(7, 4, zeros, Colors::White, -1);
    s.ClearCells(7, 5, 15, 1);
    s.DrawText(7, 5, zeros, Colors::White, -1);
    ClearFileFields();
    s.DrawText(33, 4, QStringLiteral("********.***"), Colors::White, -1);
    s.DrawText(w - 28, 4, QStringLiteral("********"), Colors::White, -1);
    s.DrawText(33, 5, QStringLiteral("****-**-**"), Colors::White, -1);
    s.DrawText(w - 28, 5, QStringLiteral("**:**:**"), Colors::White, -1);
    s.DrawText(w - 11, 5, QStringLiteral("R H S A D"), Colors::White, -1);
}

void ScreenFrame::ShowMask(const QString& mask) {
    Surface& s = Screen();
    // Ten cells from W() - 11 end at W() - 2, so a long mask is cut before it reaches the frame on
    // the right.
    s.ClearCells(W() - 11, 4, 10, 1);
    s.DrawText(W() - 11, 4, LeftCells(mask, 10), Colors::White, -1);
}

// ---- status line ----------------------------------------------------------------------------

void ScreenFrame::SetPages(int page, int pages) {
    page_ = page;
    pages_ = pages;
}

void ScreenFrame::StatusLine(const QString& text, int form) {
    Surface& s = Screen();
    const Settings& set = main_.settings();
    const int w = W(), row = H() - 1;
    switch (form) {
        case Message:
            // A message covers 40 cells from column 2 and leaves the rest of the row, such as the
            // page indicator, as it was.
            s.Locate(2, row);
            s.PrintCells(PadCells(text, 40), set.ColorStatus, set.ColorStatusFont, 40);
            return;
        case Normal: {
            int page = page_, pages = pages_;
            if (list_) {
                page = list_->CurrentPage();
                pages = list_->PageCount();
            }
            // The list's page is -1 until one is drawn; setting the count to 0 makes PageIndicator
            // show asterisks.
            if (page < 1) pages = 0;
            // The key label forms clear the row from column 0, so the frame's corners have to be
            // drawn again here.
            s.PutGlyph(0, row, Glyph::BottomLeft);
            s.PutGlyph(1, row, Glyph::TeeLeft);
            s.PutGlyph(w - 2, row, Glyph::TeeRight);
            s.PutGlyph(w - 1, row, Glyph::BottomRight);
            s.Locate(2, row);
            s.PrintCells(QString(), set.ColorStatus, set.ColorStatusFont, w - 4);
            // A long indicator (a thousand pages or more) moves left to stay inside the frame,
            // losing its leading blanks; the help label moves left before it so that the
            // indicator keeps its word.
            const QString help = QStringLiteral("F1:") + main_.LoadMessage(Msg::HelpLabel);
            QString indicator = PageIndicator(page, pages, main_.LoadMessage(Msg::PageLabel));
            const int end = w - 2;  // the corner glyphs follow
            int helpColumn = w - 22;
            int column = set.Japanese ? w - 12 : w - 14;
            // On 80 columns with a 14-column start, twelve cells fit from column 66. "1000/1200
            // Page" has 14, so it moves to column 64, and a seven-cell help label moves from 58 to
            // 56, keeping one blank between them.
            if (column + TextCells(indicator) > end) {
                indicator = indicator.trimmed();
                column = end - TextCells(indicator);
                helpColumn = std::min(helpColumn, column - 1 - TextCells(help));
            }
            s.Locate(std::max(helpColumn, 0), row);
            s.PrintCells(help, set.ColorStatus, set.ColorStatusFont);
            s.Locate(std::max(column, 0), row);
            s.PrintCells(indicator, set.ColorStatus, set.ColorStatusFont);
            return;
        }
        case ShiftLabels:
        case CtrlLabels: {
            const bool ctrl = form == CtrlLabels;
            s.ClearCells(0, row, w, 1);
            s.DrawText(0, row, ctrl ? QStringLiteral("Ctrl  ") : QStringLiteral("Shift "),
                       Colors::White, -1);
            // Ten labels of six cells start at column 6, with one blank between them and four
            // after the fifth: the groups take columns 6 to 39 and 44 to 77. Missing labels are
            // printed as blank fields, so the later ones keep their places.
            const QStringList labels = MacroLabels(ctrl);
            s.Locate(6, row);
            for (int i = 0; i < 10; ++i) {
                const QString label = i < labels.size() ? MacroLabel(labels[i]) : QString();
                s.PrintCells(PadCells(label, 6), set.ColorStatus, set.ColorBack, 6);
                if (i < 9) s.Locate(s.CurrentX() + (i == 4 ? 4 : 1), row);
            }
            return;
        }
        default:
            return;
    }
}

// A callback, when set, supplies the labels. Otherwise the link file is loaded again on each call,
// so a changed file shows the next time; when it does not exist, the empty list gives ten blank
// fields.
QStringList ScreenFrame::MacroLabels(bool ctrl) {
    if (macroLabels_) return macroLabels_(ctrl);
    const QString path = ExtLinkTable::FilePath(roles_.settingDir, roles_.env.exeBaseName);
    if (!PathExists(roles_.files, path)) return {};
    return ExtLinkTable::Load(path).FunctionKeyLabels(ctrl);
}

// ---- clock ------------------------------------------------------------------------------------

void ScreenFrame::StartClock() {
    // Drawn at once, since the first tick comes a second later. Holding timer_ keeps the ticks
    // coming, and SetUp takes it as the sign that the clock is running.
    DrawClock();
    timer_ = roles_.clock.StartTimer(1000, [this] { Tick(); });
}

// The delayed refresh and the fading hang on the same timer, so they stop with the clock.
void ScreenFrame::StopClock() { timer_.reset(); }

void ScreenFrame::DrawClock() {
    Surface* clock = main_.Screen().Find(kClockPanel);
    // Before SetUp has made the surface there is nothing to draw on.
    if (!clock) return;
    const QDateTime now = roles_.clock.Now();
    clock->Clear();
    clock->DrawText(0, 0, ClockText(now), main_.settings().ColorDateTime, -1);
    if (main_.settings().ToolTipMode > 0) {
        const QString tip = EraDateText(now.date());
        if (tip != clockToolTip_) clockToolTip_ = tip;
    }
}

void ScreenFrame::Tick() {
    DrawClock();
    AutoRefresh();
    Fade();
}

// Refreshes after a reported change, but not sooner than ChangeTime ticks after the last refresh.
// The counter stops at that limit: with 5, a change two ticks after a refresh waits three more,
// while one after a long pause is served on the next tick. A negative setting counts as 0.
void ScreenFrame::AutoRefresh() {
    const int due = std::max<int>(main_.settings().ChangeTime, 0);
    if (refreshCounter_ < due) ++refreshCounter_;
    if (refreshCounter_ < due) return;
    // The change stays pending while another input mode is active or entries are tagged, so the
    // refresh follows on the first tick that allows it.
    if (!changePending_ || main_.CurrentInputMode() != InputMode::FileList || (anyTagged_ && anyTagged_())) return;
    // Both are reset before the callback, so a change reported during the refresh is kept for a
    // later tick.
    changePending_ = false;
    refreshCounter_ = 0;
    if (refresh_) refresh_();
}

// Acts when the window's active state differs from what faded_ records, so the steps run once per
// change. They all run within one call, not spread over ticks.
void ScreenFrame::Fade() {
    const Settings& set = main_.settings();
    WindowHost* window = main_.Window();
    if (!set.AlphaMode || !window) return;
    const int alpha = std::clamp<int>(set.AlphaValue, 0, 255);
    const bool active = window->IsActive();
    if (active && faded_) {
        // With an alpha of 200 the steps are 201, 205 and so on up to 253.
        for (int value = alpha + 1; value < 256; value += 4) window->SetOpacity(value);
        // The steps stop short of 255; an active window is fully opaque.
        window->SetOpacity(255);
        faded_ = false;
    } else if (!active && !faded_) {
        // With an alpha of 200 the steps are 254, 252 and so on down to 202; the call after the
        // loop sets 200 itself.
        for (int value = 254; value > alpha; value -= 2) window->SetOpacity(value);
        window->SetOpacity(alpha);
        faded_ = true;
    }
}
