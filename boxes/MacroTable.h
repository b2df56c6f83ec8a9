#pragma once
// The 108 macro lines of the macro box (three pages of 36), kept in the ".MCR" list file of
// the settings directory.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Result.h"

class MacroTable {
  public:
    static constexpr int kLines = 108;
    static constexpr int kPerPage = 36;

    MacroTable();

    // Line n (1 to 108); empty outside the table.
    QString Line(int n) const;
    void SetLine(int n, const QString& text);

    // The first lines of a file's contents (at most 108; missing lines stay empty).
    static MacroTable FromLines(const QStringList& lines);
    QStringList ToLines() const;

    // The table a new user starts with: the usual desktop tools, each only when this desktop
    // has a program for it (`exists` tells whether a program name is found).
    static MacroTable Defaults(const std::function<bool(const QString&)>& exists);

    // "<settingDir>/<exeBaseName>.MCR"
    static QString FilePath(const QString& settingDir, const QString& exeBaseName);
    // The file's table; the defaults when there is none; as far as read when it is unreadable.
    static MacroTable Load(const QString& path, const std::function<bool(const QString&)>& exists);
    Result<void> Save(const QString& path) const;

  private:
    QStringList lines_;
};
