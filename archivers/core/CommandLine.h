#pragma once
// Parses the command lines sent to an archiver library: blanks separate words, double quotes
// group them (and may cover part of a word; a quoted "-x y" is still a switch), "--" ends the
// switches, "@file" names a response
// file whose lines are more names. Back slashes in paths are read as directory separators.
#include <string>
#include <string_view>
#include <vector>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/TextEncoding.h"

namespace arc {

struct CommandSyntax {
    bool commandWordFirst = true;            // "x -r ..." rather than "-x -r ..."
    TextForm responseForm = TextForm::Utf8;  // encoding of "@file" lists
    bool lhaEscapes = false;                 // "-gb" + name is a name
    bool responseLines = false;              // each line of an "@file" list is one whole name
};

struct ParsedCommand {
    std::string command;                // the command word, lower case; empty for switch syntax
    std::vector<std::string> switches;  // as written, e.g. "-r2", "--use-directory=1"
    std::vector<std::string> operands;  // archive, then directory and names, "/" separated

    bool HasSwitch(std::string_view text) const;
    // The rest of the first switch that starts with prefix ("-o" on "-o/tmp" gives "/tmp");
    // empty when there is none, found reports whether there was one.
    std::string SwitchValue(std::string_view prefix, bool* found = nullptr) const;
};

struct Word {
    std::string text;
    bool quotedStart = false;  // the first character stood inside quotes
};

std::vector<Word> SplitWords(std::string_view line);
// Reads the names of a response file.
ArcResult<std::vector<std::string>> ReadResponseFile(const std::string& path, const CommandSyntax&);
ArcResult<ParsedCommand> ParseCommandLine(std::string_view line, const CommandSyntax& syntax);

// Back slashes become slashes; a leading "./" goes.
std::string NormalizeName(std::string name);
// Normalised directory path without its trailing separator ("/" stays "/").
std::string NormalizeDirectory(std::string path);

}  // namespace arc
