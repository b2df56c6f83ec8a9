#pragma once
// The extension-link and function-key table: 100 slots of a key and a macro line. Keys S01 to
// S10 and C01 to C10 belong to Shift+F1..F10 and Ctrl+F1..F10; any other key is a file
// extension (wildcards * and ? allowed). Kept in the ".EMD" list file of the settings
// directory, each line the key padded to 9 characters followed by the value.
#include <QString>
#include <QStringList>

#include "platform/Result.h"

class ExtLinkTable {
  public:
    static constexpr int kSlots = 100;
    static constexpr int kMaxChoices = 11;

    struct Slot {
        QString key;
        QString value;
        bool IsEmpty() const { return key.isEmpty() && value.isEmpty(); }
    };

    // The defaults: S01 puts the path on the clipboard, S10 empties the trash.
    ExtLinkTable();

    const Slot& At(int index) const { return slots_[index]; }  // 0-based
    void Set(int index, const Slot& slot);

    // A file's contents; slots 1 and 2 keep their defaults when their lines are empty.
    static ExtLinkTable FromLines(const QStringList& lines);
    QStringList ToLines() const;

    // Whether some key equals the extension (letter case ignored).
    bool HasLink(const QString& extension) const;
    // The values of the slots whose key, as the pattern "*.KEY", matches "DUMMY.EXTENSION",
    // in slot order, at most 11.
    QStringList LinkedPrograms(const QString& extension) const;
    // The value of the first slot with the key ("S05", "C01"...); empty when none.
    QString FunctionKey(const QString& key) const;
    // The labels of S01..S10 (shift) or C01..C10 for the status line: each value's text before
    // its first comma, trailing blanks removed; fitted to `cells` cells when that is not 0.
    QStringList FunctionKeyLabels(bool ctrl, int cells = 0) const;

    static QString FilePath(const QString& settingDir, const QString& exeBaseName);
    // The file's table; the defaults when there is none.
    static ExtLinkTable Load(const QString& path);
    Result<void> Save(const QString& path) const;

    // Case-insensitive matching of a file name with * and ?.
    static bool WildcardMatch(const QString& pattern, const QString& name);

  private:
    Slot slots_[kSlots];
};
