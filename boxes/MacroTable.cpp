/*
 * Keeps the macro lines in memory and moves them to and from a list file. Load passes the lines it
 * reads to FromLines, or builds a starting table with Defaults when the file does not exist, and
 * Save writes the whole list back. The constructor creates the entries and later code only
 * replaces them in place, so the list keeps its length of kLines and line n sits at index n - 1.
 */
#include "boxes/MacroTable.h"

#include <QDir>
#include <cerrno>

#include "platform/ListFile.h"

MacroTable::MacroTable() {
    for (int i = 0; i < kLines; ++i) lines_ << QString();
}

// Numbers outside the table, such as 0 or 109, read as an empty text here and are ignored by
// SetLine, so callers need no range check.
QString MacroTable::Line(int n) const { return n >= 1 && n <= kLines ? lines_[n - 1] : QString(); }

void MacroTable::SetLine(int n, const QString& text) {
    if (n >= 1 && n <= kLines) lines_[n - 1] = text;
}

MacroTable MacroTable::FromLines(const QStringList& lines) {
    MacroTable table;
    // Surplus lines are dropped, and entries without a line keep the empty text from the
    // constructor.
    for (int i = 0; i < kLines && i < lines.size(); ++i) table.lines_[i] = lines[i];
    return table;
}

QStringList MacroTable::ToLines() const { return lines_; }

MacroTable MacroTable::Defaults(const std::function<bool(const QString&)>& exists) {
    struct Entry {
        int line;
        const char* label;
        std::vector<const char*> commands;  // the first whose program exists is taken
    };
    // Each label ends with its comma, so appending a command gives a complete "label, command"
    // line.
    const std::vector<Entry> entries = {
        {19, "Registory Editor        , ", {"dconf-editor"}},
        {22,
         "Control Panel           , ",
         {"gnome-control-center", "systemsettings", "xfce4-settings-manager", "mate-control-center",
          "cinnamon-settings", "lxqt-config"}},
        {23, "Copy Disk Dialog        , ", {"gnome-disks"}},
        {24, "Format Drive Dialog     , ", {"gnome-disks"}},
        {25, "Open This Folder        , ", {"xdg-open $P"}},
        {26, "Explore heare           , ", {"xdg-open $P"}},
        {27,
         "Set Date & Time Dialog  , ",
         {"gnome-control-center datetime", "systemsettings kcm_clock", "time-admin"}},
        {29,
         "Display Options         , ",
         {"gnome-control-center display", "systemsettings kcm_kscreen", "xfce4-display-settings",
          "mate-display-properties", "lxqt-config-monitor", "arandr"}},
        {31,
         "System Properties       , ",
         {"gnome-control-center about", "kinfocenter", "xfce4-about", "mate-system-monitor"}},
        {32, "Open Recycle.bin        , ", {"xdg-open trash:///"}},
        {33, "Empty RecycleBin        , ", {"Rubbex /W=$W /S=1"}},
        {34,
         "Exit Windows            , ",
         {"gnome-session-quit --power-off", "xfce4-session-logout",
          "mate-session-save --shutdown-dialog", "lxqt-leave"}},
    };
    MacroTable table;
    for (const Entry& e : entries) {
        for (const char* command : e.commands) {
            const QString c = QString::fromUtf8(command);
            // Only the first word is looked up: "xdg-open $P" asks for "xdg-open". When no
            // candidate is found, the line stays empty.
            if (!exists(c.section(u' ', 0, 0))) continue;
            table.SetLine(e.line, QString::fromUtf8(e.label) + c);
            break;
        }
    }
    return table;
}

QString MacroTable::FilePath(const QString& settingDir, const QString& exeBaseName) {
    return QDir(settingDir).filePath(exeBaseName + QStringLiteral(".MCR"));
}

MacroTable MacroTable::Load(const QString& path,
                            const std::function<bool(const QString&)>& exists) {
    auto lines = ReadListFile(path);
    if (lines) return FromLines(*lines);
    // Only a missing file gives the defaults; an unreadable one leaves the table empty.
    if (lines.error().code == ENOENT) return Defaults(exists);
    return MacroTable();
}

Result<void> MacroTable::Save(const QString& path) const { return WriteListFile(path, lines_); }
