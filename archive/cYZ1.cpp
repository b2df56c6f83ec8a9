/*
 * Lists, packs and unpacks YZ1 archives through entries of the Yz1 library, looked up by name so
 * that a missing one is handled instead of called. SetArcFile obtains a password when the archive
 * needs one and keeps it in Password, which AfterOpen gives to an opened archive and Extract puts
 * into its command. Listing stands apart from that state: it opens its own handle and uses the
 * password passed to it.
 */
#include "archive/cYZ1.h"

#include <vector>

#include "archive/ArchiveNotifier.h"
#include "archive/ArchiveTypes.h"
#include "archive/IndividualInfo.h"
#include "archive/OwnListing.h"

namespace {
using CheckFn = int (*)(const char*, int);
using PasswordFn = int (*)(void*, char*, int);
using SetPasswordFn = int (*)(void*, const char*);
}  // namespace

cYZ1::cYZ1(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::Yz1), "Yz1", notifier) {}

bool cYZ1::CheckArchive(const QString& file) {
    auto check = Entry<CheckFn>("CheckArchive");
    return check && check(file.toUtf8().constData(), 1) != 0;
}

// State 0, which a missing check entry also yields, ends in a warning and no members. State 2
// opens the dialog only while Password is empty, so a later call reuses the one already held.
int cYZ1::SetArcFile(const QString& file) {
    auto check = Entry<CheckFn>("CheckArchive");
    const int state = check ? check(file.toUtf8().constData(), 16) : 0;
    if (state == 0) {
        if (notifier_) notifier_->Warning(u'\'' + file + QStringLiteral("' はYZ1書庫ではないのサ"));
        return 0;
    }
    if (state == 2 && Password.isEmpty()) {
        auto dialog = Entry<PasswordFn>("PasswordDialog");
        std::vector<char> buffer(256, '\0');
        // A missing dialog entry yields the same -1 as an unanswered dialog, so both end in the
        // warning below.
        const int answer = dialog ? dialog(hwnd, buffer.data(), int(buffer.size())) : -1;
        if (answer == -1) {
            if (notifier_)
                notifier_->Warning(
                    QStringLiteral("パスワードが入力されないと書庫ファイルの取得はできないのサ"));
            return 0;
        }
        // Forcing the last byte to zero keeps fromUtf8 within the 256 bytes even if the dialog
        // filled them all.
        buffer.back() = '\0';
        Password = QString::fromUtf8(buffer.data());
    }
    RecordListing how;
    how.pattern = "*";
    return ListByRecords(file, how);
}

void cYZ1::AfterOpen(void* handle) {
    if (auto set = Entry<SetPasswordFn>("SetDefaultPassword"))
        set(handle, Password.toUtf8().constData());
}

void cYZ1::Pack(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    SetCommandLine(ArcCommand::Yz1Pack(o, x, a, s, f));
}

void cYZ1::Extract(const QString& a, const QString& d, const QString& f, int o) {
    SetCommandLine(ArcCommand::Yz1Extract(o, Password, a, d, f));
}

QString cYZ1::Listing(const QString& archive, const QDateTime& archiveTime,
                      const QString& password) {
    using OpenFn = void* (*)(void*, const char*, std::uint32_t);
    using CloseFn = int (*)(void*);
    using FindFirstFn = int (*)(void*, const char*, IndividualInfo*);
    using FindNextFn = int (*)(void*, IndividualInfo*);
    auto open = Entry<OpenFn>("OpenArchive");
    auto close = Entry<CloseFn>("CloseArchive");
    auto first = Entry<FindFirstFn>("FindFirst");
    auto next = Entry<FindNextFn>("FindNext");
    void* handle = open ? open(hwnd, archive.toUtf8().constData(), 0x800000) : nullptr;
    // All four entries are needed, and a handle that did open is closed again before giving up.
    if (!handle || !close || !first || !next) {
        if (handle && close) close(handle);
        return OwnListingFailure(archive);
    }
    if (auto set = Entry<SetPasswordFn>("SetDefaultPassword"))
        set(handle, password.toUtf8().constData());
    QList<OwnListingEntry> entries;
    IndividualInfo info{};
    // Zero means a member was found; any other value ends the loop, and the entries read so far
    // are still listed.
    for (int found = first(handle, "*", &info); found == 0; found = next(handle, &info)) {
        OwnListingEntry entry;
        entry.originalSize = info.originalSize;
        // A full fixed-size field may have no closing zero, so the length is bounded by the array.
        entry.attribute =
            QString::fromUtf8(info.attribute, qstrnlen(info.attribute, sizeof info.attribute));
        entry.time = FromDosDateTime(info.date, info.time);
        entry.name =
            QString::fromUtf8(info.fileName, qstrnlen(info.fileName, sizeof info.fileName));
        entries.append(entry);
    }
    close(handle);
    return OwnListingText(QStringLiteral("Yz1.DLL"), Version(), entries, archive, archiveTime);
}
