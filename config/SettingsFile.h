#pragma once
// The settings file: typed reads and writes of keys with the program's file rules.
//
// Normal mode: everything goes to the program directory's <base>.Ini.
// Per-user settings mode (the settings directory came from a section named user@computer):
// reads look in the settings directory's Tarvik.Ini first and, when that gives no characters,
// in the program directory's Tarvik.Ini; writes go to the settings directory's <base>.Ini;
// deletions always hit the program directory's <base>.Ini.
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/ProfileFile.h"
#include "platform/Result.h"
#include "grid/Color.h"

class SettingsFile {
  public:
    // Section of every key except the per-user SettingDir.
    static inline const QString kSection = QStringLiteral("Tarvik");
    // Name the per-user reads use whatever the executable is called.
    static inline const QString kFixedFileName = QStringLiteral("Tarvik.Ini");

    struct SettingDirChoice {
        QString dir;
        bool perUser = false;
    };

    // programDir: where the executable (or its writable stand-in) lives; baseName: the
    // executable's name without extension ("Tarvik").
    SettingsFile(const QString& programDir, const QString& baseName);

    // Finds the settings directory from SettingDir in section "Tarvik", else in section
    // user@computer (which turns per-user mode on), else the program directory, and switches
    // this object to it. Relative values are taken from the program directory, a leading "~" is
    // the home directory. The directory is not created here.
    SettingDirChoice ResolveSettingDir(const QString& userName, const QString& computerName);
    void SetSettingDir(const QString& dir, bool perUser);

    const QString& ProgramDir() const { return programDir_; }
    const QString& BaseName() const { return baseName_; }
    const QString& SettingDir() const { return settingDir_; }
    bool PerUserMode() const { return perUser_; }
    // The file writes go to, and the one deletions go to.
    QString WritePath() const;
    QString ProgramFilePath() const;
    // Section holding the per-user SettingDir.
    static QString UserSection(const QString& userName, const QString& computerName);

    // Typed reads. A key present with nothing after "=" gives false, 0 or ""; a value that does
    // not convert gives the default; a missing key gives the default.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    int16_t ReadInt16(const QString& section, const QString& key, int16_t def) const;
    int32_t ReadInt32(const QString& section, const QString& key, int32_t def) const;
    Color ReadColor(const QString& section, const QString& key, Color def) const;
    float ReadSingle(const QString& section, const QString& key, float def) const;
    QString ReadText(const QString& section, const QString& key, const QString& def) const;
    // A 16-bit read whose default is "not set" (e.g. a window position the window picks itself).
    std::optional<int16_t> ReadInt16IfSet(const QString& section, const QString& key) const;

    // The default's type picks the conversion.
    bool ReadSetting(const QString& s, const QString& k, bool def) const {
        return ReadBool(s, k, def);
    }
    int16_t ReadSetting(const QString& s, const QString& k, int16_t def) const {
        return ReadInt16(s, k, def);
    }
    int32_t ReadSetting(const QString& s, const QString& k, int32_t def) const {
        return ReadInt32(s, k, def);
    }
    Color ReadSetting(const QString& s, const QString& k, Color def) const {
        return ReadColor(s, k, def);
    }
    float ReadSetting(const QString& s, const QString& k, float def) const {
        return ReadSingle(s, k, def);
    }
    float ReadSetting(const QString& s, const QString& k, double def) const {
        return ReadSingle(s, k, static_cast<float>(def));
    }
    QString ReadSetting(const QString& s, const QString& k, const QString& def) const {
        return ReadText(s, k, def);
    }
    QString ReadSetting(const QString& s, const QString& k, const char* def) const {
        return ReadText(s, k, QString::fromUtf8(def));
    }
    QString ReadSetting(const QString& s, const QString& k, const char16_t* def) const {
        return ReadText(s, k, QString::fromUtf16(def));
    }
    // Any other type (long, char, pointers...) would convert silently to one of the above.
    template <typename T>
    void ReadSetting(const QString&, const QString&, T) const = delete;

    // Typed writes: "True"/"False", decimal integers, singles with "." and no exponent.
    Result<void> WriteBool(const QString& section, const QString& key, bool value);
    Result<void> WriteInt16(const QString& section, const QString& key, int16_t value);
    Result<void> WriteInt32(const QString& section, const QString& key, int32_t value);
    Result<void> WriteColor(const QString& section, const QString& key, Color value);
    Result<void> WriteSingle(const QString& section, const QString& key, float value);
    Result<void> WriteText(const QString& section, const QString& key, const QString& value);

    Result<void> WriteSetting(const QString& s, const QString& k, bool v) {
        return WriteBool(s, k, v);
    }
    Result<void> WriteSetting(const QString& s, const QString& k, int16_t v) {
        return WriteInt16(s, k, v);
    }
    Result<void> WriteSetting(const QString& s, const QString& k, int32_t v) {
        return WriteInt32(s, k, v);
    }
    Result<void> WriteSetting(const QString& s, const QString& k, Color v) {
        return WriteColor(s, k, v);
    }
    Result<void> WriteSetting(const QString& s, const QString& k, float v) {
        return WriteSingle(s, k, v);
    }
    Result<void> WriteSetting(const QString& s, const QString& k, double v) {
        return WriteSingle(s, k, static_cast<float>(v));
    }
    Result<void> WriteSetting(const QString& s, const QString& k, const QString& v) {
        return WriteText(s, k, v);
    }
    Result<void> WriteSetting(const QString& s, const QString& k, const char* v) {
        return WriteText(s, k, QString::fromUtf8(v));
    }
    Result<void> WriteSetting(const QString& s, const QString& k, const char16_t* v) {
        return WriteText(s, k, QString::fromUtf16(v));
    }
    template <typename T>
    Result<void> WriteSetting(const QString&, const QString&, T) = delete;

    // Removes the key, or the whole section when the key is empty.
    Result<void> DeleteSetting(const QString& section, const QString& key);

    // Collects the writes that follow into one rewrite of the file at CommitBatch (saving many
    // keys at once, e.g. at close). Reads and deletions are not affected by a pending batch.
    void BeginBatch();
    Result<void> CommitBatch();

    // Text forms the file uses.
    static QString BoolText(bool value);
    static QString SingleText(float value);

  private:
    // The raw text the file gives for the key (the default applies when nullopt).
    std::optional<QString> Fetch(const QString& section, const QString& key) const;
    // The text a read with this default text gives: empty means "no characters".
    QString Text(const QString& section, const QString& key, const QString& defaultText) const;
    Result<void> Put(const QString& section, const QString& key, const QString& text);
    void LocateFiles();

    QString programDir_;
    QString baseName_;
    QString settingDir_;
    bool perUser_ = false;
    // File paths, matched case-insensitively against files carried over from Windows.
    QString programFile_;
    QString programFixedFile_;
    QString settingFile_;
    QString settingFixedFile_;
    bool batching_ = false;
    QList<ProfileFile::Entry> batch_;
};
