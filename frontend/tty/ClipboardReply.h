#pragma once
// Reading the terminal's clipboard through OSC 52: the question, and the answer picked out of
// what the terminal sends meanwhile. Keys typed during the wait are handed on, except a lone
// Esc, which gives up.
#include <QString>
#include <string>
#include <string_view>

class ClipboardReply {
  public:
    enum class State { Waiting, Text, Bad, TooLong, Cancelled };

    // "ESC ] 52 ; c ; ? ST": the terminal answers with the clipboard in base64, or not at all.
    static std::string Query() { return "\x1b]52;c;?\x1b\\"; }

    // `limit`: the most base64 bytes taken; a longer answer is read to its end and dropped.
    explicit ClipboardReply(size_t limit = kLimit) : limit_(limit) {}
    // Takes bytes read from the terminal; what is not part of the answer goes to `other`.
    State Feed(std::string_view bytes, std::string& other);
    // Nothing more came for a while: an Esc still waiting for the rest of a sequence was the key.
    State Idle();
    State Current() const { return state_; }
    // The clipboard's text once the state is Text.
    const QString& Text() const { return text_; }

    static constexpr size_t kLimit = 8u << 20;

  private:
    enum class Phase { Outside, Escape, Introducer, Data, DataEscape };
    void Finish();

    size_t limit_;
    State state_ = State::Waiting;
    Phase phase_ = Phase::Outside;
    std::string introducer_;  // "52;c;" up to the second ';'
    std::string data_;
    bool overlong_ = false;
    QString text_;
};
