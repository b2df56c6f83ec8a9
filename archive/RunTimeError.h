#pragma once
// The text of a run-time error as the archive operations report it: what went wrong, then "&H"
// and the error's number in hexadecimal (453, an entry the library does not export).
#include <QChar>
#include <QString>
#include <functional>

namespace RunTimeError {

inline constexpr int kEntryNotFound = 453;

// `message` fetches a text of the message table; `separator` goes between the description and
// the number (a line feed in result texts, a carriage return in warnings).
QString EntryNotFound(const std::function<QString(int)>& message, const QString& entry,
                      const QString& library, QChar separator);

}  // namespace RunTimeError
