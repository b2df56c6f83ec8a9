/*
 * Turns typed setting reads and writes into text entries in settings files and back, leaving the
 * file access itself to ProfileFile. A read picks its file in Fetch by the per-user flag, and text
 * that a converter cannot parse comes back as nullopt, so the caller's default steps in. A write
 * becomes text and passes through Put, which sends it straight to the file or holds it until
 * CommitBatch. The file paths are cached and depend on the settings directory, so code that
 * changes settingDir_ must call LocateFiles again.
 */
#include "config/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int DigitValue(QChar c) {
    if (IsDigit(c)) return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// Numeric text as VB's conversion functions accept it: blanks around, a sign, digits with
// optional thousands commas, a decimal point, an exponent (E or D); or &H / &O followed by hex or
// octal digits, which read as 16-bit when they fit in 16 bits and 32-bit otherwise, wrapping to
// negative like VB's literals (&HFFFF is -1).
std::optional<double> ParseNumber(const QString& text) {
    // From here on n is the end of the non-blank part, not the length of text, and i is its start.
    qsizetype i = 0, n = text.size();
    while (i < n && IsBlank(text.at(i))) ++i;
    while (n > i && IsBlank(text.at(n - 1))) --n;
    if (i == n) return std::nullopt;

    if (text.at(i) == u'&' && i + 1 < n) {
        QChar radixChar = text.at(i + 1).toUpper();
        int radix = radixChar == u'H' ? 16 : radixChar == u'O' ? 8 : 0;
        if (radix == 0) return std::nullopt;
        uint64_t value = 0;
        qsizetype digits = 0;
        for (qsizetype j = i + 2; j < n; ++j, ++digits) {
            int d = DigitValue(text.at(j));
            if (d < 0 || d >= radix) return std::nullopt;
            value = value * radix + static_cast<uint64_t>(d);
            // Checked after each digit, so value stays below 2^32 before the next multiplication
            // and cannot wrap however many digits follow.
            if (value > 0xFFFFFFFFu) return std::nullopt;
        }
        if (digits == 0) return std::nullopt;
        // The value decides the width, not the digit count: &H8000 gives -32768, &H0000FFFF gives
        // -1 and &H10000 gives 65536.
        if (value <= 0xFFFF) return static_cast<double>(static_cast<int16_t>(value));
        return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value)));
    }

    QString clean;
    clean.reserve(n - i);
    qsizetype j = i;
    if (text.at(j) == u'+' || text.at(j) == u'-') clean += text.at(j++);
    qsizetype mantissaDigits = 0;
    // Commas are dropped without checking the grouping, so "1,2,3" reads as 123. One before the
    // first digit ends the loop, and ",5" is then refused for having no digits.
    while (j < n && (IsDigit(text.at(j)) || (text.at(j) == u',' && mantissaDigits > 0))) {
        if (text.at(j) != u',') {
            clean += text.at(j);
            ++mantissaDigits;
        }
        ++j;
    }
    if (j < n && text.at(j) == u'.') {
        clean += u'.';
        ++j;
        while (j < n && IsDigit(text.at(j))) {
            clean += text.at(j++);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (j < n && (text.at(j).toUpper() == u'E' || text.at(j).toUpper() == u'D')) {
        clean += u'e';
        ++j;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-')) clean += text.at(j++);
        qsizetype expDigits = 0;
        while (j < n && IsDigit(text.at(j))) {
            clean += text.at(j++);
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
    }
    // A number must use up the whole text: "12abc" gives nullopt, not 12.
    if (j != n) return std::nullopt;
    bool ok = false;
    double value = clean.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// VB rounds halves to even when it converts to an integer.
template <typename T>
std::optional<T> ToInteger(const QString& text) {
    auto number = ParseNumber(text);
    if (!number) return std::nullopt;
    double rounded = *number;
    double whole = std::floor(rounded);
    // floor goes downward, so the fraction lies in [0, 1) for negative numbers too. 2.5 stays at 2
    // because 2 is even; -2.5 has whole -3, which is odd, and goes up to -2.
    double fraction = rounded - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        rounded = whole + 1.0;
    else
        rounded = whole;
    // The range is tested after rounding and before the cast, since casting an out-of-range double
    // is undefined. For int16_t, 32767.4 fits as 32767, but 32767.5 rounds to 32768 and is
    // refused.
    if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(rounded);
}

// Besides the two words, any number ParseNumber accepts will do, and all but zero count as true:
// "-1" and "0.5" are true, "yes" is nullopt.
std::optional<bool> ToBool(const QString& text) {
    QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    auto number = ParseNumber(text);
    if (!number) return std::nullopt;
    return *number != 0.0;
}

std::optional<float> ToSingle(const QString& text) {
    auto number = ParseNumber(text);
    if (!number || std::fabs(*number) > static_cast<double>(FLT_MAX)) return std::nullopt;
    return static_cast<float>(*number);
}

// A default as the file functions see it: trailing blanks dropped, at most 512 characters.
QString DefaultText(const QString& def) {
    QString text = def;
    // The text ends at its first NUL, which is cut first so that the blanks just before it count
    // as trailing.
    qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0) text.truncate(nul);
    qsizetype end = text.size();
    while (end > 0 && IsBlank(text.at(end - 1))) --end;
    text.truncate(std::min<qsizetype>(end, ProfileFile::kMaxValueLength));
    return text;
}

// The file in dir called name, or an existing file whose name differs only in case.
QString LocateFile(const QString& dir, const QString& name) {
    QString exact = QDir(dir).filePath(name);
    // The exact name wins over case variants. An empty dir skips the search, because QDir would
    // take it as the current directory.
    if (dir.isEmpty() || QFileInfo::exists(exact)) return exact;
    const QStringList entries =
        QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return QDir(dir).filePath(entry);
    // With no match the caller still gets a usable path, that of a file which may not exist yet.
    return exact;
}

QString ResolveDir(const QString& value, const QString& programDir) {
    QString dir = value;
    // Only "~" alone or before a slash means the home directory; "~other/x" stays as it is and
    // counts as a relative path below.
    if (dir == u'~' || dir.startsWith(QLatin1String("~/"))) dir = QDir::homePath() + dir.mid(1);
    if (QDir::isRelativePath(dir)) dir = QDir(programDir).filePath(dir);
    return QDir::cleanPath(dir);
}

}  // namespace

// Starts in normal mode with the program directory as settings directory. settingDir_ is
// initialised from programDir_, so programDir_ must stay declared before it in the class.
SettingsFile::SettingsFile(const QString& programDir, const QString& baseName)
    : programDir_(QDir::cleanPath(QDir(programDir).absolutePath())),
      baseName_(baseName),
      settingDir_(programDir_) {
    LocateFiles();
}

// Searches the directories once and keeps the results; a file that appears later under a different
// case is not noticed until the next call.
void SettingsFile::LocateFiles() {
    const QString ownName = baseName_ + QStringLiteral(".Ini");
    programFile_ = LocateFile(programDir_, ownName);
    programFixedFile_ = LocateFile(programDir_, kFixedFileName);
    settingFile_ = LocateFile(settingDir_, ownName);
    settingFixedFile_ = LocateFile(settingDir_, kFixedFileName);
}

QString SettingsFile::UserSection(const QString& userName, const QString& computerName) {
    auto cut = [](const QString& s) {
        qsizetype nul = s.indexOf(QChar(u'\0'));
        return nul < 0 ? s : s.left(nul);
    };
    // Each name is cut before joining, so a NUL in the user name does not swallow the "@" and the
    // computer name.
    return cut(userName) + u'@' + cut(computerName);
}

SettingsFile::SettingDirChoice SettingsFile::ResolveSettingDir(const QString& userName,
                                                               const QString& computerName) {
    // Both lookups read the program directory's file: per-user mode is not on yet.
    SetSettingDir(programDir_, false);
    QString value = ReadText(kSection, QStringLiteral("SettingDir"), QString());
    bool perUser = false;
    // An empty SettingDir counts as missing, and per-user mode needs a non-empty value from the
    // second lookup.
    if (value.isEmpty()) {
        value =
            ReadText(UserSection(userName, computerName), QStringLiteral("SettingDir"), QString());
        perUser = !value.isEmpty();
    }
    SettingDirChoice choice{value.isEmpty() ? programDir_ : ResolveDir(value, programDir_),
                            perUser};
    SetSettingDir(choice.dir, choice.perUser);
    return choice;
}

// Stores an absolute path, so a later change of the current directory has no effect. A relative
// dir is taken from the current directory here, not from the program directory as in ResolveDir.
void SettingsFile::SetSettingDir(const QString& dir, bool perUser) {
    settingDir_ = QDir::cleanPath(QDir(dir).absolutePath());
    perUser_ = perUser;
    LocateFiles();
}

QString SettingsFile::WritePath() const { return perUser_ ? settingFile_ : programFile_; }

QString SettingsFile::ProgramFilePath() const { return programFile_; }

// In normal mode an empty value is returned as found. In per-user mode it falls through to the
// program directory's file, so blanking a key in the settings directory does not hide the value
// there.
std::optional<QString> SettingsFile::Fetch(const QString& section, const QString& key) const {
    if (!perUser_) return ProfileFile::Read(programFile_, section, key);
    auto own = ProfileFile::Read(settingFixedFile_, section, key);
    if (own && !own->isEmpty()) return own;
    return ProfileFile::Read(programFixedFile_, section, key);
}

QString SettingsFile::Text(const QString& section, const QString& key,
                           const QString& defaultText) const {
    auto text = Fetch(section, key);
    return text ? *text : DefaultText(defaultText);
}

bool SettingsFile::ReadBool(const QString& section, const QString& key, bool def) const {
    QString text = Text(section, key, BoolText(def));
    // Must come before the conversion: ToBool gives nullopt for empty text, which would turn into
    // def instead of false.
    if (text.isEmpty()) return false;
    return ToBool(text).value_or(def);
}

int16_t SettingsFile::ReadInt16(const QString& section, const QString& key, int16_t def) const {
    QString text = Text(section, key, QString::number(def));
    if (text.isEmpty()) return 0;
    // Text that is a number but does not fit also gives the default: "70000" returns def, while
    // "12.5" returns 12.
    return ToInteger<int16_t>(text).value_or(def);
}

int32_t SettingsFile::ReadInt32(const QString& section, const QString& key, int32_t def) const {
    QString text = Text(section, key, QString::number(def));
    if (text.isEmpty()) return 0;
    return ToInteger<int32_t>(text).value_or(def);
}

// The colour travels as the int32_t that WriteColor stores, so the casts here and there must stay
// each other's inverse.
Color SettingsFile::ReadColor(const QString& section, const QString& key, Color def) const {
    return static_cast<Color>(ReadInt32(section, key, static_cast<int32_t>(def)));
}

float SettingsFile::ReadSingle(const QString& section, const QString& key, float def) const {
    // A missing key sends the default through SingleText and back, so it returns rounded to seven
    // significant digits; unconvertible text returns def untouched.
    QString text = Text(section, key, SingleText(def));
    if (text.isEmpty()) return 0.0f;
    return ToSingle(text).value_or(def);
}

QString SettingsFile::ReadText(const QString& section, const QString& key,
                               const QString& def) const {
    return Text(section, key, def);
}

std::optional<int16_t> SettingsFile::ReadInt16IfSet(const QString& section,
                                                    const QString& key) const {
    auto text = Fetch(section, key);
    if (!text) return std::nullopt;
    if (text->isEmpty()) return int16_t{0};
    // With no default to fall back on, unconvertible text looks the same to the caller as a
    // missing key.
    return ToInteger<int16_t>(*text);
}

QString SettingsFile::BoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString SettingsFile::SingleText(float value) {
    double v = static_cast<double>(value);
    // Zero has to leave here, as its logarithm below would be minus infinity, which cannot be cast
    // to int.
    if (!std::isfinite(v) || v == 0.0) return QStringLiteral("0");
    // Seven significant digits, as a single holds, written without an exponent.
    v = QString::number(v, 'g', 7).toDouble();
    int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // Leaves seven significant digits: 1234.5 has magnitude 3, so 3 decimals give "1234.500",
    // trimmed below to "1234.5".
    int decimals = std::max(0, 6 - magnitude);
    QString text = QString::number(v, 'f', decimals);
    // Zeros are trimmed only after a point; in "10000000000" they are part of the number.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    return text;
}

Result<void> SettingsFile::Put(const QString& section, const QString& key, const QString& text) {
    // A queued write reports success at once; an error in writing the file shows up only in the
    // result of CommitBatch.
    if (batching_) {
        batch_.append(ProfileFile::Entry{section, key, text});
        return {};
    }
    return ProfileFile::Write(WritePath(), section, key, text);
}

Result<void> SettingsFile::WriteBool(const QString& section, const QString& key, bool value) {
    return Put(section, key, BoolText(value));
}

Result<void> SettingsFile::WriteInt16(const QString& section, const QString& key, int16_t value) {
    return Put(section, key, QString::number(value));
}

Result<void> SettingsFile::WriteInt32(const QString& section, const QString& key, int32_t value) {
    return Put(section, key, QString::number(value));
}

Result<void> SettingsFile::WriteColor(const QString& section, const QString& key, Color value) {
    return WriteInt32(section, key, static_cast<int32_t>(value));
}

Result<void> SettingsFile::WriteSingle(const QString& section, const QString& key, float value) {
    return Put(section, key, SingleText(value));
}

Result<void> SettingsFile::WriteText(const QString& section, const QString& key,
                                     const QString& value) {
    return Put(section, key, value);
}

Result<void> SettingsFile::DeleteSetting(const QString& section, const QString& key) {
    // Deletions reach the file at once even while a batch is open, so a write of the same key
    // queued earlier still goes out at CommitBatch.
    if (key.isEmpty()) return ProfileFile::DeleteSection(programFile_, section);
    return ProfileFile::DeleteKey(programFile_, section, key);
}

// Batches do not nest: a second call before CommitBatch drops the writes queued so far.
void SettingsFile::BeginBatch() {
    batching_ = true;
    batch_.clear();
}

Result<void> SettingsFile::CommitBatch() {
    batching_ = false;
    QList<ProfileFile::Entry> entries;
    // The queue is emptied before writing, so a failed commit cannot be repeated by calling again.
    // The target is chosen now, so a SetSettingDir made since BeginBatch redirects the whole
    // batch.
    entries.swap(batch_);
    if (entries.isEmpty()) return {};
    return ProfileFile::WriteMany(WritePath(), entries);
}
