// The stub of our self-extracting archives: an archive appended to this program is extracted into
// the directory the file is in, with the same safety rules as every extraction of ours (nothing
// outside that directory, no links written through, no device files, no set-id bits).
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "archivers/core/ArchiveReader.h"
#include "archivers/core/ElfImage.h"
#include "archivers/core/SecureExtractor.h"
#include "archivers/core/TextEncoding.h"

namespace {

constexpr unsigned kEveryFormat = arc::kFormatLha | arc::kFormatZip | arc::kFormatCab |
                                  arc::kFormatRar | arc::kFormat7z | arc::kFormatTar |
                                  arc::kFormatIso;

// Asks on the terminal, without echo; empty when there is no terminal.
std::string AskPassword() {
    // Without a terminal on standard input nobody can answer, and the empty result makes main
    // leave its password loop instead of asking forever.
    if (isatty(STDIN_FILENO) == 0) return {};
    std::fprintf(stderr, "Password: ");
    termios old{};
    const bool quiet = tcgetattr(STDIN_FILENO, &old) == 0;
    if (quiet) {
        termios silent = old;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input that was typed but not yet read, so keys pressed too early
        // do not become part of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::string password;
    // End of input leaves the string empty, which main takes as giving up.
    std::getline(std::cin, password);
    if (quiet) tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    std::fprintf(stderr, "\n");
    return password;
}

// Opens the file anew on each call, so main can repeat it with another password. A failed open
// returns before anything is extracted; after that the log is printed even if the extraction
// failed.
arc::Status Extract(const std::string& self, int64_t offset, const std::string& destination,
                    const std::vector<std::string>& passwords) {
    arc::ReadOptions read;
    read.formats = kEveryFormat;
    read.offset = offset;
    read.passwords = passwords;
    auto reader = arc::ArchiveReader::Open(self, read);
    if (!reader.ok()) return reader.status();
    arc::ExtractOptions options;
    options.destination = destination;
    arc::ExtractReport report;
    arc::Status s = arc::SecureExtractor(options).Run(*reader.value(), report);
    std::fputs(report.log.c_str(), stdout);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::fprintf(stderr,
                     "%s: a self-extracting archive. Run it without arguments to extract its "
                     "contents into the directory it is in.\n",
                     argv[0]);
        return std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    char self[PATH_MAX];
    // The link names the running program whatever argv[0] or the current directory says.
    if (realpath("/proc/self/exe", self) == nullptr) {
        std::perror("/proc/self/exe");
        return 1;
    }
    const std::string path = self;
    // The size of the program's own ELF image is the offset at which the archive begins.
    auto image = arc::ElfImageSize(path);
    if (!image.ok()) {
        std::fprintf(stderr, "%s: %s\n", self, image.status().text.c_str());
        return 1;
    }
    // The + 1 keeps the slash: "/w/setup" gives "/w/", and "/setup" gives "/" rather than an empty
    // string.
    const std::string destination = path.substr(0, path.find_last_of('/') + 1);
    arc::ThreadUtf8Locale locale;
    std::vector<std::string> passwords;
    arc::Status s = Extract(path, image.value(), destination, passwords);
    // The first try has no password. Each password error asks again, and the new answer replaces
    // the last one. An empty answer ends the loop with the password error still in s, so the
    // program reports it and returns 1.
    while (s.code == arc::kErrorPassword) {
        const std::string password = AskPassword();
        if (password.empty()) break;
        passwords = {password};
        s = Extract(path, image.value(), destination, passwords);
    }
    if (!s.ok()) {
        std::fprintf(stderr, "%s: %s\n", self, s.text.c_str());
        return 1;
    }
    return 0;
}
