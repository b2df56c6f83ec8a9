/*
 * Walks through an archive's members one match at a time, hiding whether they come from an outside
 * program or from ArchiveReader. Open chooses the backend: a program's members are all listed at
 * once into members_, while a reader is kept open and advanced step by step. FindFirst stores the
 * pattern and FindNext goes on from the same position, both through Advance.
 */
#include "archivers/core/ListingSession.h"

#include "archivers/core/ExternalArchiver.h"
#include "archivers/core/ProgramRunner.h"
#include "archivers/core/Wildcard.h"

namespace arc {

ArcResult<std::unique_ptr<ListingSession>> ListingSession::Open(const LibraryProfile& profile,
                                                                const std::string& path) {
    std::unique_ptr<ListingSession> s(new ListingSession());
    s->profile_ = profile;
    s->path_ = path;
    if (!profile.program.empty()) {
        const std::string program = FindProgram(profile.program);
        if (program.empty()) return Status::Fail(kErrorFileNotFound, profile.program);
        ExternalArchiver external(
            profile.id == LibraryId::UnArj32J ? ExternalKind::Arj : ExternalKind::Ace, program);
        auto members = external.List(path);
        if (!members.ok()) return members.status();
        s->members_ = std::move(members.value());
        s->external_ = true;
        return s;
    }
    ReadOptions options;
    options.formats = profile.readFormats;
    auto reader = ArchiveReader::Open(path, options);
    if (!reader.ok()) return reader.status();
    s->reader_ = std::move(reader.value());
    return s;
}

int ListingSession::FindFirst(const std::string& pattern) {
    pattern_ = pattern;
    index_ = 0;
    // The first search uses the reader that Open made. Later ones need a new reader because
    // Advance only moves it forward; an external listing just resets index_.
    const bool again = started_;
    started_ = true;
    if (!external_ && again) {
        // A second FindFirst starts again from the top.
        ReadOptions options;
        options.formats = profile_.readFormats;
        auto reader = ArchiveReader::Open(path_, options);
        if (!reader.ok()) return reader.status().code;
        reader_ = std::move(reader.value());
    }
    return Advance();
}

int ListingSession::FindNext() { return Advance(); }

int ListingSession::Advance() {
    // Cleared first, so reaching the end or failing leaves no current member. The result is 0 for
    // a match, -1 at the end, or else the reader's error code.
    hasCurrent_ = false;
    const std::vector<std::string> patterns =
        pattern_.empty() || pattern_ == "*" || pattern_ == "*.*"
            ? std::vector<std::string>{}
            : std::vector<std::string>{pattern_};
    if (external_) {
        while (index_ < members_.size()) {
            // The index moves on before the name is tested, so the next call starts after this
            // member.
            const MemberInfo& m = members_[index_++];
            if (SelectsMember(patterns, m.name)) {
                current_ = m;
                hasCurrent_ = true;
                return 0;
            }
        }
        return -1;
    }
    for (;;) {
        auto next = reader_->Next();
        if (!next.ok()) return next.status().code;
        if (!next.value()) return -1;
        if (SelectsMember(patterns, reader_->member().name)) {
            current_ = reader_->member();
            hasCurrent_ = true;
            return 0;
        }
    }
}

}  // namespace arc
