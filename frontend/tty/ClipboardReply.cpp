/*
 * Picks the answer to an OSC 52 clipboard query out of a byte stream that also carries keys. Feed
 * is a state machine whose phase survives between calls, so an answer may arrive split at any
 * byte. Finish decodes the collected data once the terminator is seen, and Idle settles the case
 * of a lone Esc. Once the state has left Waiting it stays as it is; an object serves one query.
 */
#include "frontend/tty/ClipboardReply.h"

#include <QByteArray>
#include <algorithm>

ClipboardReply::State ClipboardReply::Feed(std::string_view bytes, std::string& other) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // The answer is settled, so what follows its terminator in the same read is ordinary
        // input.
        if (state_ != State::Waiting) {
            other += c;
            continue;
        }
        switch (phase_) {
            case Phase::Outside:
                if (c == '\x1b')
                    phase_ = Phase::Escape;
                else
                    other += c;
                break;
            case Phase::Escape:
                if (c == ']') {
                    phase_ = Phase::Introducer;
                    introducer_.clear();
                } else if (c == '\x1b') {
                    // Esc, then more: the first was the key.
                    state_ = State::Cancelled;
                    phase_ = Phase::Outside;
                    other += c;
                } else {
                    // Another sequence (a cursor key, Alt with a letter): typed, not the answer.
                    other += '\x1b';
                    other += c;
                    phase_ = Phase::Outside;
                }
                break;
            case Phase::Introducer:
                introducer_ += c;
                // The second semicolon completes the introducer: in "52;c;" the data starts right
                // after it. The selection between the semicolons is not checked.
                if (c == ';' && std::count(introducer_.begin(), introducer_.end(), ';') == 2) {
                    if (introducer_.rfind("52;", 0) == 0) {
                        phase_ = Phase::Data;
                        data_.clear();
                        overlong_ = false;
                    } else {
                        // Another string sequence: handed on whole.
                        other += "\x1b]" + introducer_;
                        phase_ = Phase::Outside;
                    }
                } else if (introducer_.size() > 16 || c == '\x07' || c == '\x1b') {
                    other += "\x1b]" + introducer_;
                    phase_ = Phase::Outside;
                }
                break;
            case Phase::Data:
                if (c == '\x07') {
                    Finish();
                } else if (c == '\x1b') {
                    phase_ = Phase::DataEscape;
                } else if (data_.size() < limit_) {
                    data_ += c;
                } else {
                    // Reading goes on to the terminator without storing; stopping here would let
                    // the rest of the base64 through as typed keys.
                    overlong_ = true;
                }
                break;
            case Phase::DataEscape:
                // BEL ends the data by itself, while the string terminator is the pair Esc and
                // backslash and needs this extra phase.
                if (c == '\\') {
                    Finish();
                } else {
                    // No string terminator: a broken answer.
                    state_ = State::Bad;
                    phase_ = Phase::Outside;
                }
                break;
        }
    }
    return state_;
}

ClipboardReply::State ClipboardReply::Idle() {
    // Just an Esc standing alone is settled here; an answer that has begun keeps waiting for its
    // end.
    if (state_ == State::Waiting && phase_ == Phase::Escape) state_ = State::Cancelled;
    return state_;
}

void ClipboardReply::Finish() {
    phase_ = Phase::Outside;
    if (overlong_) {
        state_ = State::TooLong;
        return;
    }
    // Strict decoding: a character outside base64 gives Bad instead of being skipped.
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(data_),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        state_ = State::Bad;
        return;
    }
    // The answer is UTF-8 text; bytes that are not are no clipboard text either.
    const QString text = QString::fromUtf8(*decoded);
    // fromUtf8 replaces invalid bytes, so encoding again shows them: a byte FF comes back as EF BF
    // BD and differs.
    if (text.toUtf8() != *decoded) {
        state_ = State::Bad;
        return;
    }
    text_ = text;
    state_ = State::Text;
}
