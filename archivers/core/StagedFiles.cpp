/*
 * Walks a staging tree and renames its contents into the destination one entry at a time,
 * recursing into directories and passing the shown path down. Both sides of a move are examined
 * with lstat first, so a link is seen as a link and not as its target. Moves and refusals are
 * counted and logged in the one report shared by the whole recursion.
 */
#include "archivers/core/StagedFiles.h"

#include <sys/stat.h>

#include <vector>

#include "archivers/core/TextEncoding.h"
#include "archivers/core/Wildcard.h"

namespace arc {

namespace fs = std::filesystem;

void MoveIn(const std::string& from, const std::string& to, const std::string& relative,
            bool keepNewer, ExtractReport& report, const std::vector<std::string>* select) {
    std::error_code ec;
    std::vector<std::string> names;
    // The names are collected first because the renames below take entries out of the directory
    // being read. A directory that cannot be opened yields no names.
    for (const auto& e : fs::directory_iterator(from, ec)) {
        names.push_back(e.path().filename().string());
    }
    for (const auto& name : names) {
        // Programs write names as the archive stores them (ARJ: CP932 bytes); on disk they get
        // the UTF-8 name the listing shows.
        const std::string decoded = DecodeMemberName(name);
        const std::string src = from + "/" + name;
        const std::string dst = to + "/" + decoded;
        const std::string shown = relative.empty() ? decoded : relative + "/" + decoded;
        struct stat st {};
        struct stat existing {};
        if (lstat(src.c_str(), &st) != 0) continue;
        const bool exists = lstat(dst.c_str(), &existing) == 0;
        if (S_ISDIR(st.st_mode)) {
            if (exists && !S_ISDIR(existing.st_mode)) {
                ++report.refused;
                report.log += "Refused " + shown + " (would replace a file or link)\n";
                continue;
            }
            // Owner access is forced on so that entries can be moved in: mode 0555 becomes 0755.
            const bool made = !exists && mkdir(dst.c_str(), (st.st_mode & 0777) | 0700) == 0;
            MoveIn(src, dst, shown, keepNewer, report, select);
            // A folder made only on the way to files that were not asked for goes again.
            if (made && select && !SelectsMember(*select, shown)) rmdir(dst.c_str());
        } else if (S_ISREG(st.st_mode)) {
            if (select && !SelectsMember(*select, shown)) continue;
            // Only a strictly newer file is kept; with equal times the extracted one replaces it.
            if (exists && keepNewer && existing.st_mtime > st.st_mtime) continue;
            // Drops the set-id and sticky bits while the file is still in staging, so it does not
            // appear at dst with them.
            chmod(src.c_str(), st.st_mode & 0777);
            if (exists && S_ISDIR(existing.st_mode)) {
                ++report.refused;
                report.log += "Refused " + shown + " (a directory stands there)\n";
                continue;
            }
            if (rename(src.c_str(), dst.c_str()) == 0) {
                ++report.extracted;
                report.log += "Extracted " + shown + "\n";
            }
        } else {
            ++report.refused;
            report.log += "Refused " + shown + " (link or special file)\n";
        }
    }
}

}  // namespace arc
