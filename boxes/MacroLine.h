#pragma once
// Macro lines: "label, command". Placeholders in the command ($P, $C, ...) are replaced just
// before the command starts; each replacement goes into the command line as a value, so it
// stays one argument whatever it contains.
#include <QDateTime>
#include <QString>

#include "boxes/CommandText.h"

struct MacroValues {
    QString currentDir;     // $P: the list's directory with a trailing separator
    QString driveRoot;      // $D: the root of the volume holding it
    QString cursorName;     // $C: the cursor entry's name with extension (empty without cursor)
    QString cursorBase;     // $X: the same without extension
    quintptr windowId = 0;  // $W: the window's native id (0 where the display system has none)
    QDateTime now;          // $H, $J
};

namespace MacroLine {
// The text before the first comma (the whole line when there is none), trailing blanks removed.
QString Label(const QString& line);
// The text after the first comma (the whole line when there is none), blanks removed at both
// ends.
QString Command(const QString& line);
// The command with its placeholders replaced, scanning from its last character towards its
// first so that inserted text is never scanned again. $$ gives "$"; a pair at the command's
// first character or after another "$" is left alone; unknown pairs stay as they are.
// Empty for an empty or blank command.
CommandText Expand(const QString& line, const MacroValues& values);
// The placeholders shown by the help box, in its order.
inline constexpr char kHelpOrder[] = "PpDCcXxWHJ";
}  // namespace MacroLine
