/*
 * PrintTo overloads in the global namespace, where the Qt types live, so GoogleTest finds them by
 * argument-dependent lookup.
 */
#pragma once
// Lets GoogleTest print Qt strings readably in failure messages.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    // Two entries print as { "a" "b" }.
    for (const auto& s : l) *os << " \"" << s.toStdString() << '"';
    *os << " }";
}
