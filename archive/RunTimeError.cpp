/*
 * Fills the message with entry and library, then appends the separator and the number: 453 ends
 * the text as "&H1C5".
 */
#include "archive/RunTimeError.h"

#include "config/MessageIds.h"

namespace RunTimeError {

QString EntryNotFound(const std::function<QString(int)>& message, const QString& entry,
                      const QString& library, QChar separator) {
    // The two-argument arg replaces both places in one pass, so a "%1" inside a name stays as it
    // is.
    return message(Msg::MissingLibraryEntry).arg(entry, library) + separator +
           QStringLiteral("&H") + QString::number(kEntryNotFound, 16).toUpper();
}

}  // namespace RunTimeError
