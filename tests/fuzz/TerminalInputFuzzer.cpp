// What a terminal sends, as the terminal front end reads it: the key, text, mouse and paste
// decoding, the answers to the picture question, and the clipboard answer picked out of typed
// keys. Any bytes give events the program can take, and the clipboard answer is the same however
// the bytes arrive in pieces.
#include <QString>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "frontend/tty/ClipboardReply.h"
#include "frontend/tty/TerminalKeys.h"
#include "frontend/tty/TerminalPictures.h"

namespace {

void CheckEvents(std::string_view bytes) {
    for (const TerminalInput& in : TerminalKeys::Decode(bytes)) {
        switch (in.kind) {
            case TerminalInput::Key:
                fuzz::Check(in.key.keyCode > 0 && in.key.keyCode < 256,
                            "a key without a virtual-key code");
                break;
            case TerminalInput::Text:
                fuzz::Check(!in.text.isEmpty(), "an empty text event");
                break;
            case TerminalInput::Mouse:
                fuzz::Check(in.mouse.column >= 0 && in.mouse.row >= 0,
                            "a mouse event off the screen's top or left");
                break;
            default:
                break;
        }
    }
}

// Each escape sequence on its own, as the session hands them to the probe.
void CheckPictureAnswers(std::string_view bytes) {
    PictureProbe probe;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t next = bytes.find('\x1b', from + 1);
        if (next == std::string_view::npos) next = bytes.size();
        (void)probe.Take(bytes.substr(from, next - from));  // what is no answer is a key
        from = next;
    }
    fuzz::Check(probe.SixelColours() >= 2 && probe.SixelColours() <= 256,
                "sixel colour registers out of range");
}

struct ReplyOutcome {
    ClipboardReply::State state;
    QString text;
    std::string other;
};

ReplyOutcome Reply(std::string_view bytes, size_t cut) {
    ClipboardReply reply(64);
    ReplyOutcome out{};
    (void)reply.Feed(bytes.substr(0, cut), out.other);
    (void)reply.Feed(bytes.substr(cut), out.other);
    out.state = reply.Idle();
    if (out.state == ClipboardReply::State::Text) out.text = reply.Text();
    return out;
}

void CheckClipboardAnswer(std::string_view bytes) {
    const ReplyOutcome whole = Reply(bytes, bytes.size());
    // The first byte picks where the bytes are cut in two.
    const size_t cut = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % bytes.size();
    const ReplyOutcome split = Reply(bytes, cut);
    fuzz::Check(whole.state == split.state, "the clipboard answer depends on how it arrived");
    fuzz::Check(whole.text == split.text, "the clipboard text depends on how it arrived");
    fuzz::Check(whole.other == split.other, "the typed keys depend on how they arrived");
    fuzz::Check(whole.other.size() <= bytes.size(), "more typed bytes than came");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckEvents(bytes);
    CheckPictureAnswers(bytes);
    CheckClipboardAnswer(bytes);
    return 0;
}
