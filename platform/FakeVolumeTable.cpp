/*
 * Answers volume queries from values a test has set. Space, details and readiness are kept apart
 * from the volume list, under upper-case letters, so they may be set before or after SetVolumes. A
 * query by path first finds its volume with VolumeOf and then looks up that letter.
 */
#include "platform/FakeVolumeTable.h"

#include <algorithm>
#include <cerrno>

void FakeVolumeTable::SetVolumes(QList<Volume> volumes) {
    // Given letters are collected first, so a later volume keeps its own: none, C, none becomes D,
    // C, E.
    QList<QChar> taken;
    for (Volume& v : volumes) {
        v.letter = v.letter.toUpper();
        if (!v.letter.isNull()) taken.append(v.letter);
        v.mountPoint = NormalizePath(v.mountPoint);
    }
    char16_t next = u'C';
    for (Volume& v : volumes) {
        if (!v.letter.isNull()) continue;
        while (taken.contains(QChar(next))) ++next;
        v.letter = QChar(next);
        taken.append(v.letter);
    }
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const Volume& a, const Volume& b) { return a.letter < b.letter; });
    volumes_ = volumes;
}

void FakeVolumeTable::SetSpace(QChar letter, DiskSpace space) {
    space_.insert(letter.toUpper(), space);
}

void FakeVolumeTable::SetDetails(QChar letter, VolumeDetails details) {
    details_.insert(letter.toUpper(), details);
}

void FakeVolumeTable::SetReady(QChar letter, bool ready) { ready_.insert(letter.toUpper(), ready); }

QList<Volume> FakeVolumeTable::Volumes() { return volumes_; }

// Writes *error only when it returns empty, so callers must test the result first.
std::optional<Volume> FakeVolumeTable::ReadyVolumeOf(const QString& path, Error* error) {
    auto v = VolumeOf(path);
    if (!v) {
        *error = Error{QStringLiteral("%1 is on no volume").arg(path), ENOENT};
    } else if (!ready_.value(v->letter, true)) {
        *error =
            Error{QStringLiteral("The volume at %1 does not answer").arg(v->mountPoint), ETIMEDOUT};
        v.reset();
    }
    return v;
}

Result<DiskSpace> FakeVolumeTable::Space(const QString& path) {
    Error error;
    auto v = ReadyVolumeOf(path, &error);
    if (!v) return error;
    // A letter with no space set yields a default-built DiskSpace, not an error.
    return space_.value(v->letter);
}

Result<VolumeDetails> FakeVolumeTable::Details(const QString& path) {
    Error error;
    auto v = ReadyVolumeOf(path, &error);
    if (!v) return error;
    auto it = details_.constFind(v->letter);
    if (it != details_.constEnd()) return *it;
    // Without set details, the volume's own type and read-only flag are used.
    VolumeDetails d;
    d.fileSystem = v->fsType;
    d.readOnly = v->readOnly;
    return d;
}

bool FakeVolumeTable::IsReady(const QString& path) {
    auto v = VolumeOf(path);
    return v && ready_.value(v->letter, true);
}
