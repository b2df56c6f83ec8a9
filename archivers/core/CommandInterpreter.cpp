/*
 * Translates the parsed words of each library's own command dialect into one common Request,
 * without running anything. InterpretCommand picks the dialect by library id; the dialect function
 * chooses the operation, lets PlaceOperands sort the operands and then adds passwords, levels and
 * formats. The operation has to be known first, because it decides whether the second operand is a
 * directory or a member name. Unknown commands and missing archive names come back as a failed
 * Status.
 */
#include "archivers/core/CommandInterpreter.h"

#include <algorithm>
#include <cstdlib>

namespace arc {
namespace {

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
    // Without this check the backward comparison would run past the front of a text shorter than
    // the suffix.
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

Status Unknown(const std::string& what) {
    return Status::Fail(kErrorCommandName, "Unknown command: " + what);
}

// Places archive, directory and names from the operands; withDirectory says whether the
// second operand is a directory.
Status PlaceOperands(const ParsedCommand& p, Request& r, bool withDirectory) {
    if (p.operands.empty()) return Status::Fail(kErrorNotArcName, "No archive named.");
    r.archive = p.operands[0];
    size_t next = 1;
    // For the operands a.zip, out and b.txt this gives directory out and the name b.txt; without a
    // directory both out and b.txt are names. A lone archive name leaves the directory empty.
    if (withDirectory && p.operands.size() > 1) {
        r.directory = NormalizeDirectory(p.operands[1]);
        next = 2;
    }
    r.names.assign(p.operands.begin() + static_cast<long>(next), p.operands.end());
    // A bare * leaves the same empty list as naming nothing; patterns such as *.txt stay.
    r.names.erase(std::remove(r.names.begin(), r.names.end(), std::string("*")), r.names.end());
    return Status::Ok();
}

// Needs r.archive, so PlaceOperands must have run. The last compression switch wins together with
// its level: --gzip=9 followed by -J gives xz at level -1, the default.
void TarCompression(const ParsedCommand& p, Request& r) {
    auto& w = r.write;
    w.format = WriteFormat::Tar;
    bool found = false;
    for (const auto& s : p.switches) {
        int level = -1;
        // Matches on the prefix alone and sets level only if a digit follows: --gzip=9 gives 9,
        // while --gzip=best still matches but leaves -1.
        auto valueAfter = [&](const std::string& prefix) {
            if (s.compare(0, prefix.size(), prefix) != 0) return false;
            const std::string rest = s.substr(prefix.size());
            if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]))) {
                level = std::atoi(rest.c_str());
            }
            return true;
        };
        // The length limit admits -z and -z9 but keeps out longer switches that merely begin with
        // -z.
        if (valueAfter("--gzip=") || s == "--gzip" || (s.size() <= 3 && valueAfter("-z"))) {
            w.filter = Compression::Gzip;
        } else if (valueAfter("--bzip2=") || s == "--bzip2" || s == "-j" || s == "-B") {
            w.filter = Compression::Bzip2;
        } else if (valueAfter("--xz=") || s == "--xz" || s == "-J") {
            w.filter = Compression::Xz;
        } else if (valueAfter("--lzma=") || s == "--lzma") {
            w.filter = Compression::Lzma;
        } else if (s == "-Z") {
            w.filter = Compression::Compress;
        } else {
            continue;
        }
        found = true;
        w.level = level;
    }
    if (found) return;
    // Only without a compression switch does the name decide. The dot in each suffix matters:
    // a.tar.gz ends in .gz but not in .z, while a.tar.Z does match .z because case is ignored. A
    // plain .tar matches nothing and stays uncompressed.
    const std::string& a = r.archive;
    if (EndsWithNoCase(a, ".tgz") || EndsWithNoCase(a, ".gz")) {
        w.filter = Compression::Gzip;
    } else if (EndsWithNoCase(a, ".bz2") || EndsWithNoCase(a, ".tbz")) {
        w.filter = Compression::Bzip2;
    } else if (EndsWithNoCase(a, ".xz") || EndsWithNoCase(a, ".txz")) {
        w.filter = Compression::Xz;
    } else if (EndsWithNoCase(a, ".lzma")) {
        w.filter = Compression::Lzma;
    } else if (EndsWithNoCase(a, ".z") || EndsWithNoCase(a, ".taz")) {
        w.filter = Compression::Compress;
    }
}

ArcResult<Request> ForLha(const ParsedCommand& p) {
    Request r;
    const std::string& c = p.command;
    if (c == "e" || c == "x") {
        r.operation = Operation::Extract;
        // The command e drops stored paths unless one of these switches asks for them; x keeps
        // them in any case.
        r.keepPaths = c == "x" || p.HasSwitch("-x1") || p.HasSwitch("-x");
    } else if (c == "t") {
        r.operation = Operation::Test;
    } else if (c == "l" || c == "v") {
        r.operation = Operation::List;
    } else if (c == "d") {
        r.operation = Operation::Delete;
    } else if (c == "a" || c == "u") {
        r.operation = Operation::Pack;
        r.updateOnly = true;
    } else if (c == "m") {
        r.operation = Operation::Move;
        r.updateOnly = true;
    } else if (c == "s") {
        r.operation = Operation::SelfExtract;
    } else {
        return Unknown(c);
    }
    // For the other operations a second operand is a member: d a.lzh docs deletes docs instead of
    // taking it as a base directory.
    const bool dir = r.operation == Operation::Extract || r.operation == Operation::Pack ||
                     r.operation == Operation::Move;
    if (Status s = PlaceOperands(p, r, dir); !s.ok()) return s;
    r.lhaSwitches = p.switches;
    r.recurse = p.HasSwitch("-r2") || p.HasSwitch("-r1") || p.HasSwitch("-r");
    return r;
}

// isoOnly leaves the same grammar with just extract, test and list; the commands that write are
// then unknown.
ArcResult<Request> ForSevenZip(const ParsedCommand& p, bool isoOnly) {
    Request r;
    const std::string& c = p.command;
    if (c == "x" || c == "e") {
        r.operation = Operation::Extract;
        r.keepPaths = c == "x";
    } else if (c == "t") {
        r.operation = Operation::Test;
    } else if (c == "l") {
        r.operation = Operation::List;
    } else if (!isoOnly && (c == "a" || c == "u")) {
        r.operation = Operation::Pack;
        r.updateOnly = true;
    } else if (!isoOnly && c == "d") {
        r.operation = Operation::Delete;
    } else {
        return Unknown(c);
    }
    bool hasOutput = false;
    const std::string out = p.SwitchValue("-o", &hasOutput);
    // With -o the extraction directory is already given, so the second operand is a name: x a.7z
    // -oout docs and x a.7z out docs ask for the same thing. Packing takes its second operand as a
    // directory either way.
    const bool dir =
        (r.operation == Operation::Extract && !hasOutput) || r.operation == Operation::Pack;
    if (Status s = PlaceOperands(p, r, dir); !s.ok()) return s;
    if (hasOutput) r.directory = NormalizeDirectory(out);
    bool hasPassword = false;
    const std::string password = p.SwitchValue("-p", &hasPassword);
    // passwords serves reading existing members, whereas write.password below is for new ones.
    if (hasPassword && !password.empty()) r.passwords.push_back(password);
    r.recurse = true;  // named directories always bring their contents
    const std::string type = p.SwitchValue("-t");
    // An explicit type beats the file name, so -t7z with a.zip still selects 7z; the extension
    // counts only when no type is given.
    if (type == "zip" || (type.empty() && EndsWithNoCase(r.archive, ".zip"))) {
        r.write.format = WriteFormat::Zip;
        r.write.password = password;
        const std::string method = p.SwitchValue("-mem=");
        if (method == "AES256" || method == "aes256") r.write.encryption = "aes256";
        if (method == "AES128" || method == "aes128") r.write.encryption = "aes128";
    } else {
        r.write.format = WriteFormat::SevenZip;
        r.write.password = password;
        if (hasPassword && password.empty() && r.operation == Operation::Pack)
            return Status::Fail(kErrorPassword, "Encryption needs a password (-p<password>).");
    }
    for (const auto& s : p.switches) {
        if (s == "-ms=off" || s == "-ms-" || s == "-ms=0") r.nonSolid = true;
        if (s.compare(0, 3, "-mx") == 0) {
            // -mx=5 and -mx5 both give 5, while -mx and -mx= give 9. The size test comes first
            // because s[3] does not exist in a bare -mx.
            const std::string v = s.substr(s.size() > 3 && s[3] == '=' ? 4 : 3);
            r.write.level = v.empty() ? 9 : std::atoi(v.c_str());
        }
    }
    return r;
}

// Here the command itself is a switch, so the order of the tests sets precedence: with -x and -t
// together UnZip32 extracts. Operands and the -p and -P passwords are handled at the end for all
// of these libraries.
ArcResult<Request> ForDashed(const LibraryProfile& profile, const ParsedCommand& p) {
    Request r;
    auto has = [&](const char* s) { return p.HasSwitch(s); };
    bool withDirectory = false;
    switch (profile.id) {
        case LibraryId::UnZip32:
            if (has("-x") || has("-u")) {
                r.operation = Operation::Extract;
                // Paths are kept by default; -j drops them, and --j keeps them even when -j is
                // also present.
                r.keepPaths = has("--j") || !has("-j");
                r.keepNewer = has("-u");
                withDirectory = true;
            } else if (has("-t")) {
                r.operation = Operation::Test;
            } else if (has("-v") || has("-l") || has("-Z")) {
                r.operation = Operation::List;
            } else {
                return Unknown(p.switches.empty() ? std::string() : p.switches[0]);
            }
            break;
        case LibraryId::Zip32J: {
            bool sfx = false;
            // sfx records that the switch was present, so an empty module name still selects the
            // self-extractor, ahead of -d and -m.
            r.sfxModule = p.SwitchValue("--sfx=", &sfx);
            if (sfx) {
                r.operation = Operation::SelfExtract;
            } else if (has("-d")) {
                r.operation = Operation::Delete;
            } else if (has("-m")) {
                r.operation = Operation::Move;
                withDirectory = true;
            } else {
                r.operation = Operation::Pack;
                withDirectory = true;
            }
            r.updateOnly = true;
            r.recurse = has("-r");
            r.write.format = WriteFormat::Zip;
            // The digits are tried in rising order, so the highest one given wins wherever it
            // stands: -9 -1 gives 9. With none, the level stays -1.
            for (char d = '0'; d <= '9'; ++d) {
                if (has((std::string("-") + d).c_str())) r.write.level = d - '0';
            }
            bool hasPassword = false;
            std::string password = p.SwitchValue("-P", &hasPassword);
            if (!hasPassword) password = p.SwitchValue("--password=", &hasPassword);
            if (has("-e") && password.empty()) {
                return Status::Fail(kErrorPassword, "Encryption needs a password (-P<password>).");
            }
            // A password is enough to encrypt, even without -e.
            if (has("-e") || !password.empty()) r.write.password = password;
            if (has("--aes256")) r.write.encryption = "aes256";
            // The loop at the end of the function reads just -p and -P, so a password from
            // --password= has to be added here.
            if (!password.empty()) r.passwords.push_back(password);
            break;
        }
        case LibraryId::Tar32:
            if (has("-c")) {
                r.operation = Operation::Pack;
                withDirectory = true;
            } else if (has("-x")) {
                r.operation = Operation::Extract;
                r.keepPaths = !has("--use-directory=0");
                withDirectory = true;
            } else if (has("-t")) {
                // For this library -t lists the contents; it is not a test as in the other
                // dialects.
                r.operation = Operation::List;
            } else {
                return Unknown(p.switches.empty() ? std::string() : p.switches[0]);
            }
            break;
        case LibraryId::Cab32:
            if (has("-a")) {
                r.operation = Operation::Pack;
                r.writeCab = true;
                r.cabCompress = !has("-mn") && !has("-m0");
                r.recurse = has("-r");
                withDirectory = true;
            } else if (has("-x")) {
                r.operation = Operation::Extract;
                r.keepPaths = !has("-j");
                withDirectory = true;
            } else if (has("-t")) {
                r.operation = Operation::Test;
            } else if (has("-l")) {
                r.operation = Operation::List;
            } else if (has("-f")) {
                r.operation = Operation::SelfExtract;
            } else {
                return Unknown(p.switches.empty() ? std::string() : p.switches[0]);
            }
            break;
        default:  // UnRAR32
            if (has("-x") || has("-e")) {
                r.operation = Operation::Extract;
                r.keepPaths = has("-x");
                // Unlike in UnZip32, -u only modifies an extraction and does not start one by
                // itself.
                r.keepNewer = has("-u");
                withDirectory = true;
            } else if (has("-t")) {
                r.operation = Operation::Test;
            } else if (has("-v") || has("-l")) {
                r.operation = Operation::List;
            } else {
                return Unknown(p.switches.empty() ? std::string() : p.switches[0]);
            }
            break;
    }
    if (Status s = PlaceOperands(p, r, withDirectory); !s.ok()) return s;
    if (profile.id == LibraryId::Tar32) TarCompression(p, r);
    // Each spelling can add a password of its own; an empty one is ignored.
    for (const char* prefix : {"-p", "-P"}) {
        bool hasPassword = false;
        const std::string password = p.SwitchValue(prefix, &hasPassword);
        if (hasPassword && !password.empty()) r.passwords.push_back(password);
    }
    return r;
}

// Yields only extract, test and list. ArchiverLibrary::Execute depends on this, because for a
// library with an external program it treats whatever is neither list nor test as an extraction.
ArcResult<Request> ForExternal(const ParsedCommand& p) {
    Request r;
    const std::string& c = p.command;
    if (c == "x" || c == "e") {
        r.operation = Operation::Extract;
        r.keepPaths = c == "x";
        r.keepNewer = p.HasSwitch("-u");
    } else if (c == "t") {
        r.operation = Operation::Test;
    } else if (c == "l" || c == "v" || c == "lv") {
        r.operation = Operation::List;
    } else {
        return Unknown(c);
    }
    if (Status s = PlaceOperands(p, r, r.operation == Operation::Extract); !s.ok()) return s;
    return r;
}

}  // namespace

// An id not named here goes to ForDashed, whose own default case reads it by the UnRAR32 rules, so
// a library with another syntax needs a case of its own.
ArcResult<Request> InterpretCommand(const LibraryProfile& profile, const ParsedCommand& parsed) {
    switch (profile.id) {
        case LibraryId::UnLha32:
            return ForLha(parsed);
        case LibraryId::SevenZip32:
            return ForSevenZip(parsed, false);
        case LibraryId::UnIso32:
            return ForSevenZip(parsed, true);
        case LibraryId::UnArj32J:
        case LibraryId::UnAceV2J:
            return ForExternal(parsed);
        default:
            return ForDashed(profile, parsed);
    }
}

}  // namespace arc
