/*
 * Builds the properties text for one path from a single look at the entry itself, so a symbolic
 * link is described rather than what it points to. Text fills a message template with the values;
 * the helpers turn mode bits and numeric owners into readable form. Only a failed Lstat is
 * returned as an error, while a missing link target, account name or attribute set merely leaves
 * that part plainer.
 */
#include "commands/FileProperties.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <cerrno>
#include <vector>

#include "config/MessageIds.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/StrFormatByteSize.h"

namespace {

// Tests the nine permission bits from the owner's read bit downwards, then overlays the special
// bits on the three execute places: 04755 gives "rwsr-xr-x (4755)". A capital letter means the
// special bit is set without execute, so 04644 gives "rwSr--r-- (4644)".
QString Permissions(mode_t mode) {
    QString out;
    const char letters[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) out += QLatin1Char((mode & (0400 >> i)) ? letters[i] : '-');
    if (mode & S_ISUID) out[2] = (mode & S_IXUSR) ? u's' : u'S';
    if (mode & S_ISGID) out[5] = (mode & S_IXGRP) ? u's' : u'S';
    if (mode & S_ISVTX) out[8] = (mode & S_IXOTH) ? u't' : u'T';
    return out + QStringLiteral(" (%1)").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

QString UserName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero return with found still null means there is no such account, so both are tested;
    // otherwise the number is shown.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString GroupName(gid_t gid) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
}

}  // namespace

namespace FileProperties {

Result<QString> Text(FileSystem& fs, const QString& path,
                     const std::function<QString(int)>& message) {
    const QByteArray native = EncodePath(path);
    struct stat st {};
    if (fs.Lstat(native.constData(), &st) != 0) return ErrnoError(path, errno);
    QString type = message(S_ISDIR(st.st_mode)   ? Msg::TypeDirectory
                           : S_ISLNK(st.st_mode) ? Msg::TypeLink
                           : S_ISREG(st.st_mode) ? Msg::TypeFile
                                                 : Msg::TypeSpecial);
    if (S_ISLNK(st.st_mode)) {
        std::vector<char> target(PATH_MAX + 1);
        // The link text comes without a terminating zero, so the length n limits what is decoded.
        const ssize_t n = fs.ReadLink(native.constData(), target.data(), target.size() - 1);
        if (n >= 0) type += QStringLiteral(" -> ") + DecodePath(QByteArray(target.data(), n));
    }
    const int slash = path.lastIndexOf(u'/');
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    // "/etc" has its only slash at 0, and its folder must be "/" and not an empty string.
    const QString folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    const QString size = S_ISDIR(st.st_mode)
                             ? QString()
                             : StrFormatByteSize(st.st_size) + QStringLiteral(" (") +
                                   QString::number(static_cast<qint64>(st.st_size)) + u')';
    const QDateTime modified =
        QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).toLocalTime();
    uint32_t bits = 0;
    if (auto attributes = ReadAttributes(fs, path)) bits = *attributes;
    // One arg call with all values replaces the places in a single pass, so a file name containing
    // "%1" is not itself filled in.
    return message(Msg::PropertiesText)
        .arg(name, folder, type, size, modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             AttributeLetters(bits), Permissions(st.st_mode),
             UserName(st.st_uid) + u':' + GroupName(st.st_gid));
}

}  // namespace FileProperties
