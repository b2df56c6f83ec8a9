/*
 * Lays out the help text as two columns of lines per page, each line with its position, key label
 * and message ids. Column numbers the rows, the page functions then adjust single lines by index,
 * and HelpPage builds both pages once and hands out references to them. Several keys share a
 * message id, such as Ctrl+C and PgDn with 1046, so a changed text shows at both.
 */
#include "boxes/HelpPages.h"

namespace {

std::vector<HelpLine> Column(int column, int firstRow,
                             std::vector<std::pair<const char*, int>> lines) {
    std::vector<HelpLine> out;
    int row = firstRow;
    for (const auto& [label, message] : lines) {
        // A null label adds no line but still uses up a row. On page two the gap after Ctrl+Z (row
        // 12) is row 13, so F2 stands on row 14 although its index is 11.
        if (label) out.push_back(HelpLine{column, row, QString::fromUtf8(label), {{message}}});
        ++row;
    }
    return out;
}

// clang-format off
std::vector<HelpLine> PageOne() {
    std::vector<HelpLine> page = Column(2, 2, {
        {"[A]ttr      : ", 1017}, {"[C]opy      : ", 1018}, {"[D]elete    : ", 1019},
        {"[E]dit      : ", 1020}, {"[F]ind      : ", 1021}, {"c[H] dir    : ", 1022},
        {"[I]sh       : ", 0},    {"[J]ump      : ", 1026}, {"m[K] dir    : ", 1027},
        {"[L]og disk  : ", 1028}, {"[M]ove      : ", 1029}, {"re[N]ame    : ", 1030},
        {"[P]ack      : ", 1031}, {"[Q]uit      : ", 1032}, {"[R]un       : ", 1033},
        {"[S]ort      : ", 1034},
    });
    // Only ish files are made; the "/maj" form has no command.
    page[6].parts = {{1023}, {1024, true}, {1025}};
    auto right = Column(38, 2, {
        {"[T]ree      : ", 1035}, {"[U]npack    : ", 1036}, {"[V]iew      : ", 1037},
        {"[W]rite     : ", 1038}, {"e[X]ec      : ", 1039}, {"[Y]ld card  : ", 1040},
        {"l[Z]exe     : ", 1041}, {"-, <, +, >  : ", 1042}, {"/, \\        : ", 1043},
        {"BS          : ", 1044}, {"PgUp        : ", 1045}, {"PgDn        : ", 1046},
        {"Esc         : ", 1047}, {"Tab, Space  : ", 1048}, {"Home        : ", 1049},
        {"Del, Ins    : ", 1050},
    });
    // The last line of the right column, Del and Ins, has to stay last for this to grey the right
    // one.
    right.back().grey = true;
    page.insert(page.end(), right.begin(), right.end());
    return page;
}

std::vector<HelpLine> PageTwo() {
    std::vector<HelpLine> page = Column(2, 2, {
        {"Ctrl+C : ", 1046}, {"Ctrl+G : ", 1051}, {"Ctrl+H : ", 1044}, {"Ctrl+I : ", 1048},
        {"Ctrl+K : ", 1052}, {"Ctrl+P : ", 1053}, {"Ctrl+R : ", 1045}, {"Ctrl+T : ", 1054},
        {"Ctrl+V : ", 1055}, {"Ctrl+W : ", 1049}, {"Ctrl+Z : ", 1056}, {nullptr, 0},
        {"F2     : ", 1057}, {"F3     : ", 1058}, {"F5     : ", 1059}, {"F10    : ", 1060},
    });
    auto right = Column(34, 2, {
        {"Shift+Home : ", 1056}, {"Shift+1    : ", 1061}, {"Shift+2    : ", 1062},
        {"Shift+3    : ", 1063}, {"Shift+5    : ", 1064}, {"Shift+9    : ", 1065},
        {"Shift+-, < : ", 1066}, {"Shift++, > : ", 1067}, {"Shift+A    : ", 1072},
        {"Shift+D    : ", 1073}, {"Shift+E    : ", 1068}, {"Shift+I    : ", 1069},
        {"Shift+P    : ", 1074}, {"Shift+V    : ", 1071},
    });
    // Index 10 is Shift+E on row 12; it must follow changes to the lines above.
    right[10].grey = true;
    page.insert(page.end(), right.begin(), right.end());
    return page;
}

// clang-format on

}  // namespace

// Page numbers other than 2 give the first page. The static vectors live until the program ends,
// so callers may keep the reference.
const std::vector<HelpLine>& HelpPage(int page) {
    static const std::vector<HelpLine> one = PageOne();
    static const std::vector<HelpLine> two = PageTwo();
    return page == 2 ? two : one;
}
