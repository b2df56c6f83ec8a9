// Builds what the program ships besides its binaries, from the program's own tables so the two
// cannot drift apart: the HTML manual in both languages (Markdown pages with the key tables of
// the file list and the settings keys filled in), the man pages, the desktop entry, the MIME
// package and the icons a package installs system-wide.
//
//   tarvik_docgen <docs folder> <manual output> <share output> <release date>
//
// Any key or command the generator cannot name fails the build instead of leaving a gap.
#include <cmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "config/MessageIds.h"
#include "config/MessageTable.h"
#include "config/Settings.h"
#include "config/SettingsFile.h"
#include "config/Version.h"
#include "frontend/qt/ArchiveIconPainter.h"
#include "grid/Vk.h"
#include "platform/shell/ShellRegistration.h"
#include "startup/KeyDispatcher.h"

namespace {

// Every check in the generator ends here: the exception unwinds to main(), which prints the text
// and returns 1. Being noreturn, it also lets KeyName() and CommandMessage() end in a call to it
// without returning a value.
[[noreturn]] void Fail(const QString& why) { throw std::runtime_error(why.toStdString()); }

// Missing parent folders are created first, so callers can name any path below the output folders.
// QSaveFile writes to a temporary file and puts it in place only at commit(), so a failed write
// leaves an earlier file at that path as it was. A failed mkpath() shows up as a failed open().
void Write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        Fail(QStringLiteral("cannot write ") + path);
}

// Returns the whole file as raw bytes. A file that cannot be opened stops the run, so callers need
// no check of their own.
QByteArray Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot read ") + path);
    return file.readAll();
}

QString Html(const QString& text) { return text.toHtmlEscaped(); }

// The name printed on a key's cap, for every key code the key table uses.
QString KeyName(int code, const MessageTable& messages) {
    // These names are looked up before the ranges below. The arrows are not ASCII, so the strings
    // have to be read back as UTF-8.
    static const std::map<int, const char*> names{
        {Vk::Back, "Backspace"}, {Vk::Tab, "Tab"},    {Vk::Return, "Enter"}, {Vk::Shift, "Shift"},
        {Vk::Control, "Ctrl"},   {Vk::Escape, "Esc"}, {Vk::Space, "Space"},  {Vk::Prior, "PgUp"},
        {Vk::Next, "PgDn"},      {Vk::End, "End"},    {Vk::Home, "Home"},    {Vk::Left, "←"},
        {Vk::Up, "↑"},           {Vk::Right, "→"},    {Vk::Down, "↓"},       {Vk::Apps, "Menu"},
        {Vk::OemPlus, ";"},      {Vk::OemComma, ","}, {Vk::OemMinus, "-"},   {Vk::OemPeriod, "."},
        {Vk::Oem2, "/"},         {Vk::Oem5, "\\"},
    };
    // The label comes from the message table and so follows the manual's language. KeyTable()
    // recognises keypad keys by this same label, so both must keep using the same message.
    const QString keypad = messages.LoadMessage(Msg::KeypadLabel) + QLatin1Char(' ');
    if (const auto it = names.find(code); it != names.end()) return QString::fromUtf8(it->second);
    if (code >= '0' && code <= '9') return QString(QChar(code));
    if (code >= 'A' && code <= 'Z') return QString(QChar(code));
    // The digit is the distance from Numpad0: Numpad0 + 7 gives the keypad label followed by "7".
    // The function keys below count from 1 instead, so F1 + 4 gives "F5".
    if (code >= Vk::Numpad0 && code <= Vk::Numpad9)
        return keypad + QString::number(code - Vk::Numpad0);
    if (code >= Vk::F1 && code <= Vk::F12)
        return QStringLiteral("F") + QString::number(code - Vk::F1 + 1);
    switch (code) {
        case Vk::Add:
            return keypad + QStringLiteral("+");
        case Vk::Separator:
            return keypad + QStringLiteral("Enter");
        case Vk::Subtract:
            return keypad + QStringLiteral("-");
        case Vk::Divide:
            return keypad + QStringLiteral("/");
        // A key bound in the dispatcher but not named above stops the build here, so a new binding
        // with a new key code also needs a name in this function.
        default: Fail(QStringLiteral("no name for key code %1").arg(code));
    }
}

// The message that says what a command does: the ones the help box and the command head use,
// and our own for the keys they do not describe.
int CommandMessage(ListCommand command, int parameter) {
    using C = ListCommand;
    // Several commands share a number on purpose of layout: the four cursor commands all give
    // 1751, so KeyTable() sees equal texts and puts their keys into one row. A command with a
    // number of its own gets a separate row unless its text happens to match another.
    static const std::map<C, int> messages{
        {C::Open, 1750},           {C::Parent, 1044},          {C::TagToggle, 1048},
        {C::QuitAsk, 1047},        {C::PreviousPage, 1045},    {C::NextPage, 1046},
        {C::Help, 1014},           {C::TagAll, 1049},          {C::CursorLeft, 1751},
        {C::CursorRight, 1751},    {C::CursorUp, 1751},        {C::CursorDown, 1751},
        {C::Drive, 1752},          {C::Root, 1043},            {C::HomeDirectory, 1753},
        {C::LastOfPage, 1042},     {C::FirstOfPage, 1042},     {C::MacroBox, 1057},
        {C::CommandPrompt, 1058},  {C::Refresh, 1059},         {C::SettingsDialog, 1060},
        {C::Attributes, 1017},     {C::Copy, 1018},            {C::Delete, 1019},
        {C::Edit, 1020},           {C::FindFile, 1021},        {C::ChangeDirectory, 1022},
        {C::MakeIsh, 1023},        {C::DirectoryJump, 1026},   {C::MakeDirectory, 1027},
        {C::DriveBox, 1028},       {C::Move, 1029},            {C::Rename, 1030},
        {C::Compress, 1031},       {C::Quit, 1032},            {C::RunProgram, 1033},
        {C::SortOrder, 1034},      {C::Tree, 1035},            {C::Extract, 1036},
        {C::View, 1037},           {C::WriteSortResult, 1038}, {C::ExecuteCommand, 1039},
        {C::ChangeMask, 1040},     {C::PackExecutable, 1041},  {C::PopUpMenu, 1754},
        {C::Alternative, 1755},    {C::ShiftLabels, 1756},     {C::ReverseTags, 1056},
        {C::ScrollNameLeft, 1757}, {C::ScrollNameRight, 1757}, {C::ArchiverBox, 1072},
        {C::ViewAttributeBox, 1073}, {C::IshBox, 1069},        {C::SkipPathSwitch, 1074},
        {C::DriveInformation, 1071}, {C::UnpackExecutable, 1758}, {C::LastEntry, 1067},
        {C::FirstEntry, 1066},     {C::PathRoot, 1759},        {C::ShiftMacro, 1760},
        {C::DirectRun, 1761},      {C::CtrlLabels, 1762},      {C::CaseConversion, 1051},
        {C::Split, 1763},          {C::CompressMove, 1053},    {C::TimeStamp, 1054},
        {C::VolumeLabel, 1055},    {C::CtrlMacro, 1760},
    };
    // The column commands are one command told apart by its parameter: 3 gives message 1063, while
    // 4 is not in the map and falls through to Fail(). For the other commands the parameter does
    // not affect the choice and appears only in the error text.
    if (command == C::ColumnMode) {
        static const std::map<int, int> columns{{1, 1061}, {2, 1062}, {3, 1063}, {5, 1064}, {9, 1065}};
        if (const auto it = columns.find(parameter); it != columns.end()) return it->second;
    } else if (const auto it = messages.find(command); it != messages.end()) {
        return it->second;
    }
    // Reached both by a command absent from the map and by an unlisted column count, so a new
    // command cannot enter the key table without a description.
    Fail(QStringLiteral("no description for command %1 (parameter %2)")
             .arg(static_cast<int>(command))
             .arg(parameter));
}

// One table of the file list's keys: a row per command, its keys in table order.
QString KeyTable(KeyDispatcher::Table table, const MessageTable& messages) {
    // Table membership decides the prefix: a binding in WithShift is printed as "Shift+" and the
    // key name, one in the plain table as the name alone.
    const QString prefix = table == KeyDispatcher::WithShift  ? QStringLiteral("Shift+")
                           : table == KeyDispatcher::WithCtrl ? QStringLiteral("Ctrl+")
                                                              : QString();
    struct Row {
        QStringList keys;
        QString text;
    };
    // A vector searched by text, not a map, because the rows must stay in the order in which their
    // commands first appear in the bindings.
    std::vector<Row> rows;
    for (const KeyDispatcher::Binding& b : KeyDispatcher::Bindings()) {
        if (b.table != table) continue;
        const QString text = messages.LoadMessage(CommandMessage(b.command, b.parameter));
        // Shift and Ctrl themselves are held, not combined with themselves.
        const bool modifier = b.keyCode == Vk::Shift || b.keyCode == Vk::Control;
        const QString key = (modifier ? QString() : prefix) + KeyName(b.keyCode, messages);
        // Rows are matched by the loaded text, not by command, which is how commands sharing a
        // message end up together. The grouping therefore depends on the wording in the current
        // language.
        auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.text == text; });
        if (row == rows.end()) rows.push_back({{key}, text});
        else if (!row->keys.contains(key)) row->keys << key;
    }
    if (rows.empty()) Fail(QStringLiteral("the key table has no keys for table %1").arg(table));
    QString html = QStringLiteral("<table class=\"keys\">\n<tr><th>") +
                   Html(messages.LoadMessage(Msg::KeyColumn)) + QStringLiteral("</th><th>") +
                   Html(messages.LoadMessage(Msg::CommandColumn)) + QStringLiteral("</th></tr>\n");
    const QString keypad = messages.LoadMessage(Msg::KeypadLabel);
    // The rows are taken by non-const reference because the partition reorders their keys in
    // place. It is a stable one, so the keys keep their table order within each of the two groups.
    for (Row& row : rows) {
        // The main keys first, then their keypad twins.
        std::stable_partition(row.keys.begin(), row.keys.end(),
                              [&](const QString& k) { return !k.contains(keypad); });
        QStringList keys;
        for (const QString& k : row.keys) keys << QStringLiteral("<kbd>") + Html(k) + QStringLiteral("</kbd>");
        html += QStringLiteral("<tr><td>") + keys.join(QStringLiteral(", ")) + QStringLiteral("</td><td>") +
                Html(row.text) + QStringLiteral("</td></tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

// Every key the settings dialog edits with its built-in default, as the program writes them.
QString SettingsTable(const MessageTable& messages) {
    // The settings are written to a real file in a scratch folder and read back, so the manual
    // shows the keys and value formats the program itself produces. The folder and the file go
    // away when this object is destroyed, which must not happen before the Read() below.
    QTemporaryDir dir;
    if (!dir.isValid()) Fail(QStringLiteral("no temporary folder"));
    SettingsFile file(dir.path(), QStringLiteral("Tarvik"));
    // A default-constructed Settings holds the built-in defaults, so what is written here is
    // exactly the content of the default column.
    if (!Settings{}.WriteBeforeDialog(file, dir.path(), false)) Fail(QStringLiteral("cannot write the settings"));
    const QString text = QString::fromUtf8(Read(file.WritePath()));
    QString html = QStringLiteral("<table class=\"settings\">\n<tr><th>") +
                   Html(messages.LoadMessage(Msg::SettingColumn)) + QStringLiteral("</th><th>") +
                   Html(messages.LoadMessage(Msg::DefaultColumn)) + QStringLiteral("</th></tr>\n");
    int count = 0;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Blank lines have no "=" (eq is -1) and a line starting with "=" has no key (eq is 0);
        // both are skipped. Section headers are tested separately because a section name may
        // itself contain "=".
        if (eq <= 0 || line.startsWith(QLatin1Char('['))) continue;
        const QString key = line.left(eq);
        if (key == QStringLiteral("AppPath")) continue;  // the program's folder, written by it
        // Only the first "=" separates, so a value such as "a=b" is kept whole.
        const QString value = line.mid(eq + 1);
        html +=
            QStringLiteral("<tr><td><code>") + Html(key) + QStringLiteral("</code></td><td>") +
            (value.isEmpty() ? Html(messages.LoadMessage(Msg::EmptyValue))
                             : QStringLiteral("<code>") + Html(value) + QStringLiteral("</code>")) +
            QStringLiteral("</td></tr>\n");
        ++count;
    }
    // Guards against a table that is nearly empty because the writer or the line format changed:
    // 49 keys fail the build, 50 pass.
    if (count < 50) Fail(QStringLiteral("the settings writer wrote only %1 keys").arg(count));
    return html + QStringLiteral("</table>\n");
}

// Formats one table cell. cmark wraps a line of text in a paragraph, which is unwanted inside a
// cell, so the 3 characters of the opening tag and the 4 of the closing one are cut: "<p>a</p>"
// has 8 characters, and mid(3, 1) leaves "a". The trim comes first because cmark ends its output
// with a newline, which would defeat the endsWith test.
QString InlineHtml(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    char* out = cmark_markdown_to_html(bytes.constData(), size_t(bytes.size()), CMARK_OPT_DEFAULT);
    QString html = QString::fromUtf8(out).trimmed();
    // cmark hands over a buffer from malloc, and the caller has to free it once the text has been
    // copied into the QString.
    free(out);
    if (html.startsWith(QStringLiteral("<p>")) && html.endsWith(QStringLiteral("</p>"))) html = html.mid(3, html.size() - 7);
    return html;
}

// CommonMark has no tables: a run of lines "| a | b |" whose second line is "|---|---|"
// becomes an HTML table, its cells formatted as Markdown.
QByteArray PipeTables(const QByteArray& markdown) {
    const QStringList lines = QString::fromUtf8(markdown).split(QLatin1Char('\n'));
    QStringList out;
    auto cells = [](QString line) {
        line = line.trimmed();
        // Drops the outer bars before splitting, as they would otherwise give empty cells at both
        // ends: "| a | b |" becomes " a | b " and then "a" and "b". Without a closing bar, the
        // length -1 takes the rest of the line. Each remaining bar separates cells, so a cell
        // cannot contain one.
        line = line.mid(1, line.endsWith(QLatin1Char('|')) ? line.size() - 2 : -1);
        QStringList parts = line.split(QLatin1Char('|'));
        for (QString& part : parts) part = part.trimmed();
        return parts;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Both lines must start in the first column, and the second exactly with "|--"; a
        // separator written as "| --" leaves the lines as ordinary text. The size test comes
        // before the look at the next line, so a bar on the last line does not read past the end.
        const bool table = lines[i].startsWith(QLatin1Char('|')) && i + 1 < lines.size() &&
                           lines[i + 1].startsWith(QStringLiteral("|--"));
        if (!table) {
            out << lines[i];
            continue;
        }
        QString html = QStringLiteral("<table>\n<tr>");
        for (const QString& cell : cells(lines[i])) html += QStringLiteral("<th>") + InlineHtml(cell) + QStringLiteral("</th>");
        html += QStringLiteral("</tr>\n");
        // Skips the heading and the separator, then takes rows up to the first line that does not
        // start with a bar.
        for (i += 2; i < lines.size() && lines[i].startsWith(QLatin1Char('|')); ++i) {
            html += QStringLiteral("<tr>");
            for (const QString& cell : cells(lines[i])) html += QStringLiteral("<td>") + InlineHtml(cell) + QStringLiteral("</td>");
            html += QStringLiteral("</tr>\n");
        }
        --i;
        // The empty line ends the HTML block for CommonMark. Without it, text directly below the
        // table would be taken as more raw HTML and its Markdown left unformatted.
        out << html + QStringLiteral("</table>") << QString();
    }
    return out.join(QLatin1Char('\n')).toUtf8();
}

QString MarkdownToHtml(const QByteArray& markdown) {
    // Our own pages: the raw HTML of their tables stays.
    const QByteArray text = PipeTables(markdown);
    char* out = cmark_markdown_to_html(text.constData(), size_t(text.size()), CMARK_OPT_UNSAFE);
    const QString html = QString::fromUtf8(out);
    free(out);
    return html;
}

// One manual page as read from disk. The file name serves as output name, as link target and as
// the identity by which the two languages are compared.
struct Page {
    QString file;   // "copy.html"
    QString title;  // the first heading
    QByteArray markdown;
};

std::vector<Page> ReadPages(const QString& dir) {
    std::vector<Page> pages;
    // Sorting by name makes the number in front of each file name decide the page order, both here
    // and in the navigation line.
    const QStringList names = QDir(dir).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QByteArray text = Read(dir + QLatin1Char('/') + name);
        if (!text.startsWith("# ")) Fail(name + QStringLiteral(" does not begin with a heading"));
        // The ordering number is cut off for the output: "00-index.md" gives "00-index", then
        // "index", and finally "index.html". Renumbering pages thus does not change their links.
        QString slug = QFileInfo(name).completeBaseName();
        slug.remove(QRegularExpression(QStringLiteral("^[0-9]+-")));
        pages.push_back({slug + QStringLiteral(".html"),
                         QString::fromUtf8(text.mid(2, text.indexOf('\n') - 2)).trimmed(), text});
    }
    // A missing or empty folder gives an empty list and ends here too. BuildManual() relies on
    // there being at least one page.
    if (pages.empty() || pages.front().file != QStringLiteral("index.html"))
        Fail(dir + QStringLiteral(": the first page must be 00-index.md"));
    return pages;
}

void BuildManual(const QString& docs, const QString& out) {
    std::vector<std::vector<Page>> languages;
    const QStringList codes{QStringLiteral("en"), QStringLiteral("ja")};
    // Keeps the order of codes, so languages[0] is English and languages[1] Japanese. ReadPages()
    // never returns an empty list, so the loop below runs at least once and notices unequal
    // lengths; its size test comes first so that a shorter Japanese list is not indexed past its
    // end.
    for (const QString& code : codes) languages.push_back(ReadPages(docs + QStringLiteral("/manual/") + code));
    // Both languages have the same pages, so the language link lands on the same page.
    for (size_t i = 0; i < languages[0].size(); ++i)
        if (languages[1].size() != languages[0].size() || languages[1][i].file != languages[0][i].file)
            Fail(QStringLiteral("the English and Japanese manuals have different pages"));

    for (qsizetype l = 0; l < codes.size(); ++l) {
        MessageOptions options;
        options.Japanese = codes[l] == QStringLiteral("ja");
        MessageTable messages;
        messages.SetOptions(options);
        // Picks the other of exactly two languages: 1 - 0 is 1 and 1 - 1 is 0. A third code in the
        // list would need another rule here and in the comparison above.
        const QString other = codes[1 - l];
        const QString manualTitle =
            messages.LoadMessage(Msg::ManualTitle).arg(ProgramVersion::ProductTitle);
        // Built once per language and reused for its pages. The tables are generated even if no
        // page asks for them, so an unnamed key or command fails the build regardless.
        const std::map<QString, QString> blocks{
            {QStringLiteral("@keys plain@"), KeyTable(KeyDispatcher::Plain, messages)},
            {QStringLiteral("@keys shift@"), KeyTable(KeyDispatcher::WithShift, messages)},
            {QStringLiteral("@keys ctrl@"), KeyTable(KeyDispatcher::WithCtrl, messages)},
            {QStringLiteral("@settings@"), SettingsTable(messages)},
        };
        const std::vector<Page>& pages = languages[size_t(l)];
        for (const Page& page : pages) {
            QString body = MarkdownToHtml(page.markdown);
            // A marker alone in its paragraph comes out of cmark inside paragraph tags, and the
            // whole paragraph is replaced, since a table may not stand inside one. A marker in the
            // middle of a sentence does not match and is caught by the check below.
            for (const auto& [name, html] : blocks) body.replace(QStringLiteral("<p>") + name + QStringLiteral("</p>\n"), html);
            body.replace(QStringLiteral("@version@"), Html(ProgramVersion::DisplayWithBuild()));
            // A line break inside Japanese text is no word space.
            if (options.Japanese)
                body.replace(QRegularExpression(QStringLiteral("(?<=[^\\x{00}-\\x{7f}])\\n(?=[^\\x{00}-\\x{7f}])")),
                             QString());
            // Has to follow all replacements: any marker still there is misspelt or misplaced, for
            // example "@keys alt@", and would otherwise be printed in the manual.
            if (const auto left = QRegularExpression(QStringLiteral("@[a-z ]+@")).match(body); left.hasMatch())
                Fail(page.file + QStringLiteral(": unknown block ") + left.captured());
            QString nav = QStringLiteral("<nav><a href=\"index.html\">") +
                          Html(messages.LoadMessage(Msg::ContentsLink)) + QStringLiteral("</a>");
            for (const Page& p : pages) {
                if (p.file == QStringLiteral("index.html")) continue;
                // The page being written appears in bold without a link; the others are linked by
                // bare file name, as they share one folder.
                nav += p.file == page.file ? QStringLiteral(" · <b>") + Html(p.title) + QStringLiteral("</b>")
                                           : QStringLiteral(" · <a href=\"") + p.file + QStringLiteral("\">") +
                                                 Html(p.title) + QStringLiteral("</a>");
            }
            // Leads from en/copy.html to ../ja/copy.html and back. The comparison at the start of
            // this function guarantees that the target exists.
            nav += QStringLiteral(" <span class=\"lang\"><a href=\"../") + other +
                   QLatin1Char('/') + page.file + QStringLiteral("\" hreflang=\"") + other +
                   QStringLiteral("\">") + Html(messages.LoadMessage(Msg::OtherLanguageLink)) +
                   QStringLiteral("</a></span></nav>\n");
            const QString html =
                QStringLiteral("<!DOCTYPE html>\n<html lang=\"") + codes[l] +
                QStringLiteral("\">\n<head>\n<meta charset=\"utf-8\">\n<title>") + Html(page.title) +
                QStringLiteral(" — ") + Html(manualTitle) +
                QStringLiteral("</title>\n<link rel=\"stylesheet\" href=\"../style.css\">\n</head>\n<body>\n") + nav +
                QStringLiteral("<main>\n") + body + QStringLiteral("</main>\n<footer>") + Html(manualTitle) +
                QLatin1Char(' ') + Html(ProgramVersion::DisplayWithBuild()) +
                QStringLiteral("</footer>\n</body>\n</html>\n");
            Write(out + QLatin1Char('/') + codes[l] + QLatin1Char('/') + page.file, html.toUtf8());
        }
    }
    // One stylesheet serves both languages. It lies one level above the pages, which is why they
    // refer to it as "../style.css".
    Write(out + QStringLiteral("/style.css"), Read(docs + QStringLiteral("/manual/style.css")));
}

void BuildManPages(const QString& docs, const QString& share, const QString& date) {
    const QString dir = docs + QStringLiteral("/man");
    const QString outDir = share + QStringLiteral("/man/man1");
    // Clears the compressed pages and links of an earlier run. QFile::link() does not replace an
    // existing file, and pages that were since renamed would stay behind. Write() creates the
    // folder again.
    QDir(outDir).removeRecursively();
    QStringList written;
    for (const QString& name : QDir(dir).entryList({QStringLiteral("*.1.md")}, QDir::Files, QDir::Name)) {
        const QByteArray markdown = Read(dir + QLatin1Char('/') + name);
        cmark_node* document = cmark_parse_document(markdown.constData(), size_t(markdown.size()), CMARK_OPT_DEFAULT);
        char* roff = cmark_render_man(document, CMARK_OPT_DEFAULT, 0);
        // Removes the 5 characters of ".1.md", so "tarvik.1.md" gives "tarvik".
        const QString page = name.chopped(5);  // "tarvik"
        // cmark renders only the body of a man page, so the title line that man requires is put in
        // front: name in capitals, section, date, product with version, and the manual's name.
        const QByteArray header = ".TH \"" + page.toUpper().toUtf8() + "\" \"1\" \"" + date.toUtf8() +
                                  "\" \"" + ProgramVersion::ProductTitle.toUtf8() + ' ' +
                                  ProgramVersion::Display().toUtf8() + "\" \"User Commands\"\n";
        Write(outDir + QLatin1Char('/') + page + QStringLiteral(".1"), header + roff);
        // Both the rendered text and the parsed tree belong to the caller. The text may be freed
        // only after Write(), which still reads it.
        free(roff);
        cmark_node_free(document);
        written << outDir + QLatin1Char('/') + page + QStringLiteral(".1");
    }
    // Also keeps gzip from being started without file names, when it would read standard input
    // instead.
    if (written.isEmpty()) Fail(QStringLiteral("no man pages in ") + dir);
    // The n leaves name and time out of the compressed file, so equal pages give equal bytes; f
    // overwrites without asking. gzip replaces each "tarvik.1" by "tarvik.1.gz". A gzip that
    // cannot be started gives a negative result and fails as well.
    QStringList gzip{QStringLiteral("-9nf")};
    if (QProcess::execute(QStringLiteral("gzip"), gzip + written) != 0) Fail(QStringLiteral("gzip failed"));
    // The programs are called by their capitalised names; the pages answer to both.
    for (const QString& path : written) {
        const QString page = QFileInfo(path).fileName() + QStringLiteral(".gz");
        QString capital = page;
        capital[0] = capital[0].toUpper();
        // The target is the bare file name, so "Tarvik.1.gz" points to "tarvik.1.gz" beside it and
        // stays valid when the tree is moved to its installed place.
        QFile::link(page, outDir + QLatin1Char('/') + capital);
    }
}

void BuildDesktopData(const QString& share) {
    const QString title = ProgramVersion::ProductTitle;
    Write(share + QStringLiteral("/applications/") + ShellRegistration::EntryFileName(),
          ShellRegistration::PackageDesktopEntry(QStringLiteral("Tarvik"), title).toUtf8());
    Write(share + QStringLiteral("/mime/packages/tarvik-filer.xml"), ShellRegistration::PackageMimePackage());
    for (const ShellRegistration::ThemeIcon& icon : ShellRegistration::PackageIcons()) {
        // Each icon is drawn separately for every size, and an empty picture stops the build, so
        // no size can be missing from the installed theme.
        for (int size : ShellRegistration::IconSizes()) {
            const QByteArray png = ArchiveIconPainter::Png(icon.number, size);
            if (png.isEmpty()) Fail(QStringLiteral("no icon %1 at %2 pixels").arg(icon.number).arg(size));
            // Both places of %1 take the one size: 48 gives "icons/hicolor/48x48/", followed by
            // the icon's context folder and its name.
            Write(share + QStringLiteral("/icons/hicolor/%1x%1/").arg(size) + icon.context + QLatin1Char('/') +
                      icon.name + QStringLiteral(".png"),
                  png);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Created before the arguments are counted, because Qt removes the options it knows, such as
    // -platform, from argc and argv. A build without a display can thus pass one and still satisfy
    // the check below.
    QGuiApplication app(argc, argv);
    // The program name plus four arguments. Wrong usage returns 2, a failed generation 1, so a
    // build script can tell them apart.
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <docs folder> <manual output> <share output> <release date>\n", argv[0]);
        return 2;
    }
    // The first failure ends the run; whatever was written before it stays on disk, so the outputs
    // are complete only when the result is 0.
    try {
        const QString docs = QString::fromLocal8Bit(argv[1]);
        BuildManual(docs, QString::fromLocal8Bit(argv[2]));
        const QString share = QString::fromLocal8Bit(argv[3]);
        BuildManPages(docs, share, QString::fromLocal8Bit(argv[4]));
        BuildDesktopData(share);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvik_docgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
