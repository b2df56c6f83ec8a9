#pragma once
// The settings file as the pages see it: the program's own reader and writer with the value
// forms of the dialog (integers "%d", booleans "True"/"False", texts as they are).
#include <QString>

#include "settings_dialog/OstrumPlace.h"
#include "config/SettingsFile.h"

class CSetting {
  public:
    explicit CSetting(const OstrumPlace& place);
    virtual ~CSetting();

    // A plain integer: a missing key gives the default, text without digits 0.
    int ReadInt(const QString& section, const QString& key, int def) const;
    // An integer that may exceed 16 bits (colours): its leading decimal digits, none giving 0.
    int ReadIntFromText(const QString& section, const QString& key, int def) const;
    // True only for the exact text "True".
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    // Cut to 1023 characters.
    QString ReadText(const QString& section, const QString& key, const QString& def) const;

    bool WriteText(const QString& section, const QString& key, const QString& text);
    bool WriteInt(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    // Writes that follow go to the file in one rewrite at Commit (a page saving its keys).
    void Begin();
    bool Commit();

    // The environment variable's value, or the default when it is not set.
    static QString Environment(const char* name, const QString& def);
    static QString CurrentDirectory();
    // Whether a program or library of that name is found on the search path (PATH, then the
    // program directory).
    bool FoundOnSearchPath(const QString& name) const;
    // Where it was found; empty when nowhere.
    QString FindOnSearchPath(const QString& name) const;
    // Blanks removed at both ends and one pair of enclosing double quotes dropped.
    static QString Unquote(const QString& text);
    // An existing file that is not a directory.
    static bool IsFile(const QString& path);

    // The leading integer of a text as C's atoi reads it.
    static int LeadingInt(const QString& text);

  private:
    SettingsFile file_;
    QString programDir_;
};
