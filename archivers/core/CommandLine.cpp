/*
 * Splits a command line into a command word, switches and operands, following the library's
 * CommandSyntax. SplitWords does the quoting and remembers whether a word began with a quote;
 * ParseCommandLine then sorts the words in order, and names pass through NormalizeName on their
 * way into the operands. An operand of the form @file is replaced by the names that
 * ReadResponseFile finds in it. Switches keep their leading "-" and their case, and HasSwitch and
 * SwitchValue search them in that form.
 */
#include "archivers/core/CommandLine.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace arc {

bool ParsedCommand::HasSwitch(std::string_view text) const {
    return std::find(switches.begin(), switches.end(), text) != switches.end();
}

// The first switch with the prefix wins: for "-p", the switch "-psecret" gives "secret". An empty
// result can mean a bare "-p" or no such switch, and only found tells them apart.
std::string ParsedCommand::SwitchValue(std::string_view prefix, bool* found) const {
    for (const auto& s : switches) {
        if (s.size() >= prefix.size() && std::string_view(s).substr(0, prefix.size()) == prefix) {
            if (found != nullptr) *found = true;
            return s.substr(prefix.size());
        }
    }
    if (found != nullptr) *found = false;
    return {};
}

// Quotes may open and close anywhere in a word and are dropped: a "b c"d gives the words a and b
// cd. An unclosed quote runs to the end of the line, and "" gives an empty word.
std::vector<Word> SplitWords(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() &&
               (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n')) {
            ++i;
        }
        if (i >= line.size()) break;
        Word word;
        // Set only when the quote is the word's first character, so -o"a b" does not count as
        // quoted.
        word.quotedStart = line[i] == '"';
        bool inQuotes = false;
        while (i < line.size()) {
            const char c = line[i];
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (!inQuotes && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
                break;
            } else {
                word.text += c;
            }
            ++i;
        }
        words.push_back(std::move(word));
    }
    return words;
}

// "././a" becomes "a", while "./" alone stays, because the length test keeps a name from being
// emptied.
std::string NormalizeName(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    while (name.size() > 2 && name.compare(0, 2, "./") == 0) name.erase(0, 2);
    return name;
}

// "dir\sub\" becomes "dir/sub"; a lone "/" is kept, since it names the root.
std::string NormalizeDirectory(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

namespace {

// A name word of the list: the LHA "-gb" escape reveals a name that begins with "-".
std::string NameOf(const Word& word, const CommandSyntax& syntax) {
    // "-gb-x.txt" gives "-x.txt", but a word that starts with a quote is taken literally, "-gb"
    // included.
    if (syntax.lhaEscapes && !word.quotedStart && word.text.compare(0, 3, "-gb") == 0) {
        return NormalizeName(word.text.substr(3));
    }
    return NormalizeName(word.text);
}

}  // namespace

ArcResult<std::vector<std::string>> ReadResponseFile(const std::string& path,
                                                     const CommandSyntax& syntax) {
    std::ifstream in(NormalizeDirectory(path), std::ios::binary);
    if (!in) return Status::Fail(kErrorFileNotFound, "Cannot open the response file " + path);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Decoding comes before the backslashes are replaced: in CP932 the second byte of a character
    // can be 0x5C, and replacing raw bytes would break it.
    const std::string text = DecodeText(bytes, syntax.responseForm);
    std::vector<std::string> names;
    size_t start = 0;
    // start may equal the size, as after a final newline; that last line is empty and adds no
    // name. A last line without a newline is still read.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        if (syntax.responseLines) {
            // The whole line is the name, blanks included; quotes around it are not part of it.
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            // The length test keeps a single quote character from matching as both ends. Blanks
            // inside the quotes survive, as trimming is already done.
            if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
                line = line.substr(1, line.size() - 2);
            if (!line.empty()) names.push_back(NormalizeName(std::string(line)));
        } else {
            for (const Word& w : SplitWords(line)) {
                if (!w.text.empty()) names.push_back(NameOf(w, syntax));
            }
        }
        start = end + 1;
    }
    return names;
}

// The order of the tests matters: switches are taken out first, so they may stand before the
// command word, and the first unquoted word left is the command. With commandWordFirst, "A -r
// out.zip b.txt" gives command "a", switch "-r" and two operands.
ArcResult<ParsedCommand> ParseCommandLine(std::string_view line, const CommandSyntax& syntax) {
    ParsedCommand parsed;
    bool switchesEnded = false;
    for (const Word& word : SplitWords(line)) {
        const std::string& t = word.text;
        if (!switchesEnded && !word.quotedStart && t == "--") {
            switchesEnded = true;
            continue;
        }
        if (switchesEnded && !word.quotedStart && t == "--") continue;  // 7-Zip's second "--"
        // Quotes only group: "-pse cret" is the password switch, as where these lines come from.
        const bool isSwitch = !switchesEnded && t.size() > 1 && t[0] == '-' &&
                              !(syntax.lhaEscapes && t.compare(0, 3, "-gb") == 0);
        if (isSwitch) {
            parsed.switches.push_back(t);
            continue;
        }
        if (syntax.commandWordFirst && parsed.command.empty() && !word.quotedStart) {
            parsed.command = t;
            std::transform(parsed.command.begin(), parsed.command.end(), parsed.command.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            continue;
        }
        // The first operand is never read as a response file, so an archive name may begin with
        // "@". Names from the file go straight to the operands, so one that begins with "-" or "@"
        // is not interpreted again.
        if (!parsed.operands.empty() && t.size() > 1 && t[0] == '@') {
            auto names = ReadResponseFile(t.substr(1), syntax);
            if (!names.ok()) return names.status();
            for (auto& n : names.value()) parsed.operands.push_back(std::move(n));
            continue;
        }
        parsed.operands.push_back(NameOf(word, syntax));
    }
    if (syntax.commandWordFirst && parsed.command.empty()) {
        return Status::Fail(kErrorCommandName, "No command given.");
    }
    return parsed;
}

}  // namespace arc
