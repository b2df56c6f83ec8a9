/*
 * Feeds terminal input to a ClipboardReply, one read at a time, and checks the state it reaches,
 * the decoded text and the bytes it hands back as ordinary input. The answer it looks for is an
 * OSC 52 sequence whose payload is UTF-8 text in base64. The first test uses the default limit,
 * the second a limit of 8.
 */
#include <gtest/gtest.h>

#include "frontend/tty/ClipboardReply.h"

namespace {
using State = ClipboardReply::State;
}

TEST(ClipboardReplyTest, TheAnswerIsPickedOutOfTheInputAndTheRestHandedOn) {
    struct Case {
        const char* what;
        std::vector<std::string> reads;  // as they come from the terminal
        bool idle;                       // a pause after them
        State state;
        QString text;
        std::string other;
    };
    // The two payload failures differ in kind: "a*b=" has a character outside the base64 alphabet,
    // while "/w==" decodes to the single byte 0xFF, which no UTF-8 text can contain.
    const Case cases[] = {
        {"an answer ended by ST", {"\x1b]52;c;aGVsbG8=\x1b\\"}, false, State::Text, "hello", ""},
        {"an answer ended by BEL", {"\x1b]52;c;aGVsbG8=\a"}, false, State::Text, "hello", ""},
        {"split over reads",
         {"\x1b", "]5", "2;c;aGV", "sbG8=\x1b", "\\"},
         false,
         State::Text,
         "hello",
         ""},
        {"UTF-8 text",
         {"\x1b]52;c;5pel5pys\x1b\\"},
         false,
         State::Text,
         QString::fromUtf8("日本"),
         ""},
        {"an empty clipboard", {"\x1b]52;c;\x1b\\"}, false, State::Text, "", ""},
        {"another selection named", {"\x1b]52;p;eA==\x1b\\"}, false, State::Text, "x", ""},
        {"keys before and after",
         {"ab\x1b[A\x1b]52;c;eA==\x1b\\cd"},
         false,
         State::Text,
         "x",
         "ab\x1b[Acd"},
        {"bad base64", {"\x1b]52;c;a*b=\x1b\\"}, false, State::Bad, "", ""},
        {"bytes that are not UTF-8", {"\x1b]52;c;/w==\x1b\\"}, false, State::Bad, "", ""},
        {"no string terminator", {"\x1b]52;c;eA==\x1bx"}, false, State::Bad, "", ""},
        {"another string sequence",
         {"\x1b]11;rgb:0/0/0\x1b\\"},
         false,
         State::Waiting,
         "",
         "\x1b]11;rgb:0/0/0\x1b\\"},
        {"no reply at all", {}, true, State::Waiting, "", ""},
        {"Esc alone gives up", {"\x1b"}, true, State::Cancelled, "", ""},
        {"Esc and another Esc", {"\x1b\x1b[A"}, false, State::Cancelled, "", "\x1b[A"},
        {"a late answer after Esc is handed on",
         {"\x1b", "\x1b]52;c;eA==\x1b\\"},
         false,
         State::Cancelled,
         "",
         "\x1b]52;c;eA==\x1b\\"},
    };
    for (const Case& c : cases) {
        ClipboardReply reply;
        std::string other;
        for (const std::string& read : c.reads) reply.Feed(read, other);
        // A lone Esc could still begin an answer, as the split case shows, so it takes the pause
        // to make it a cancellation. The same pause with no input leaves the state at Waiting.
        if (c.idle) reply.Idle();
        EXPECT_EQ(reply.Current(), c.state) << c.what;
        EXPECT_EQ(reply.Text(), c.text) << c.what;
        EXPECT_EQ(other, c.other) << c.what;
    }
}

TEST(ClipboardReplyTest, AnAnswerOverTheLimitIsReadToItsEndAndDropped) {
    ClipboardReply reply(8);
    std::string other;
    EXPECT_EQ(reply.Feed("\x1b]52;c;" + std::string(4000, 'Q') + "\x1b\\" + "k", other),
              State::TooLong);
    EXPECT_EQ(other, "k");  // nothing of the answer is taken as keys
    // "aGVsbG8=" is 8 characters and decodes to 5 bytes, so it is within the limit.
    ClipboardReply fits(8);
    EXPECT_EQ(fits.Feed("\x1b]52;c;aGVsbG8=\x1b\\", other), State::Text);
}
