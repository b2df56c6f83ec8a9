#pragma once
// The command help's two pages: where each line stands, its key label (the same in both
// languages) and the messages that describe the key.
#include <QString>
#include <vector>

struct HelpPart {
    int message;        // Japanese id; the English text is at id + 1000
    bool grey = false;  // a part of a description that names no command
};

struct HelpLine {
    int column;
    int row;
    QString label;
    std::vector<HelpPart> parts;
    bool grey = false;  // the whole line: a key without a command
};

// Page 1 or 2.
const std::vector<HelpLine>& HelpPage(int page);
