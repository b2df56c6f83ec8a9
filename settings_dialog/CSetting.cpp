/*
 * Gives the settings pages typed access to the settings file, plus a few lookups in the
 * environment and on disk. Each value travels as text: a read passes its default as text and
 * parses whatever comes back, and a write formats the value first. Begin and Commit bracket a
 * page's writes so that they reach the file together.
 */
#include "settings_dialog/CSetting.h"

#include <QDir>
#include <QFileInfo>

#include "platform/SearchPath.h"

namespace {
constexpr int kTextLimit = 1023;
}

CSetting::CSetting(const OstrumPlace& place)
    : file_(place.programDir, QStringLiteral("Tarvik")), programDir_(place.programDir) {
    file_.SetSettingDir(place.settingDir, place.perUser);
}

CSetting::~CSetting() = default;

// Skips blanks and tabs, takes one optional sign, then digits up to the first other character:
// "12abc" gives 12, "-5" gives -5, "abc" gives 0.
int CSetting::LeadingInt(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    long long value = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to ASCII, where
    // subtracting '0' gives the digit's value.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Stopping here keeps the long long from overflowing on a long run of digits. "4294967296"
        // ends as 0, its low 32 bits.
        if (value > 0xFFFFFFFFLL) break;
    }
    // Like the C library on the program's systems: the low 32 bits of what was read.
    return static_cast<int>(static_cast<uint32_t>(negative ? -value : value));
}

int CSetting::ReadInt(const QString& section, const QString& key, int def) const {
    return LeadingInt(file_.ReadText(section, key, QString::number(def)));
}

int CSetting::ReadIntFromText(const QString& section, const QString& key, int def) const {
    return LeadingInt(file_.ReadText(section, key, QString::number(def)));
}

bool CSetting::ReadBool(const QString& section, const QString& key, bool def) const {
    // The comparison is exact, so a stored "true" or "1" reads as false even where the default is
    // true.
    return file_.ReadText(section, key, SettingsFile::BoolText(def)) == QStringLiteral("True");
}

QString CSetting::ReadText(const QString& section, const QString& key, const QString& def) const {
    return file_.ReadText(section, key, def).left(kTextLimit);
}

bool CSetting::WriteText(const QString& section, const QString& key, const QString& text) {
    return file_.WriteText(section, key, text).ok();
}

bool CSetting::WriteInt(const QString& section, const QString& key, int value) {
    return file_.WriteText(section, key, QString::number(value)).ok();
}

bool CSetting::WriteBool(const QString& section, const QString& key, bool value) {
    return file_.WriteText(section, key, SettingsFile::BoolText(value)).ok();
}

void CSetting::Begin() { file_.BeginBatch(); }

bool CSetting::Commit() { return file_.CommitBatch().ok(); }

QString CSetting::Environment(const char* name, const QString& def) {
    // A variable that is set but empty gives the empty text, not the default.
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : def;
}

QString CSetting::CurrentDirectory() { return QDir::currentPath(); }

QString CSetting::FindOnSearchPath(const QString& name) const {
    const SearchPath path = SearchPath::FromEnvironment(programDir_);
    // Names from Windows are tried as written and in lower case; libraries of this platform are
    // also shipped as lib<name>.so.
    const QString base = QFileInfo(name).completeBaseName();
    // For "ABC.DLL" the candidates are ABC.DLL, abc.dll, libABC.so and libabc.so. Just the last
    // extension is dropped from the base name.
    const QStringList candidates{name, name.toLower(),
                                 QStringLiteral("lib") + base + QStringLiteral(".so"),
                                 QStringLiteral("lib") + base.toLower() + QStringLiteral(".so")};
    // Directories form the outer loop, so an earlier directory wins whichever spelling matches
    // there; the program directory comes last.
    for (const QString& dir : path.PathDirs() + QStringList{programDir_}) {
        // QDir takes an empty path as the current directory, which an empty entry would otherwise
        // add to the search.
        if (dir.isEmpty()) continue;
        for (const QString& candidate : candidates) {
            const QFileInfo info(QDir(dir).absoluteFilePath(candidate));
            if (info.isFile()) return info.absoluteFilePath();
        }
    }
    return {};
}

bool CSetting::FoundOnSearchPath(const QString& name) const {
    return !FindOnSearchPath(name).isEmpty();
}

QString CSetting::Unquote(const QString& text) {
    QString t = text.trimmed();
    // The size check keeps a lone quote from counting as a pair. Blanks inside the quotes stay,
    // since trimming comes first.
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"')) t = t.mid(1, t.size() - 2);
    return t;
}

bool CSetting::IsFile(const QString& path) {
    const QFileInfo info(path);
    // Looser than QFileInfo::isFile, which also refuses devices.
    return info.exists() && !info.isDir();
}
