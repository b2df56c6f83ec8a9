/*
 * Runs one table of file names and pattern lists through PathMatchSpec and compares each result
 * with the expected flag. A row that fails prints its name and patterns, and the loop still goes
 * on to the rows after it.
 */
#include "platform/WildcardMatch.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

TEST(PathMatchSpec, PatternTable) {
    struct Row {
        const char* name;
        const char* patterns;
        bool match;
    } rows[] = {
        {"readme", "*.*", true},  // no dot, still listed
        {"a.txt", "*.*", true},
        {".profile", "*.*", true},
        {"a.txt", "*.txt", true},
        {"A.TXT", "*.txt", true},
        {"a.txt.bak", "*.txt", false},
        {"a.doc", "*.txt;*.doc", true},
        {"a.doc", "*.txt; *.doc ", true},
        {"a.xls", "*.txt;*.doc", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abbc", "a?c", false},
        {"abc", "a*", true},
        {"abc", "*c", true},
        {"abc", "*b*", true},
        {"abc", "*d*", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false},
        {"readme", "*.", false},
        {"readme.", "*.", true},
        {"x", "", false},
        {"x", ";;", false},
        {"ÄRGER.txt", "ä*.TXT", true},
        {"日本語.txt", "??.txt", false},
        {"日本語.txt", "???.txt", true},
        {"😀.txt", "?.txt", true},
    };
    // Both strings are decoded from UTF-8 first, so that ? stands for a character and not a byte:
    // 日本語 needs three of them, and the emoji, two UTF-16 units long, needs one.
    for (const auto& row : rows)
        EXPECT_EQ(PathMatchSpec(QString::fromUtf8(row.name), QString::fromUtf8(row.patterns)), row.match)
            << row.name << " / " << row.patterns;
}
