#pragma once
// Files for the viewer's tests: Japanese text in each character set, written by ICU.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "viewer/IcuConverter.h"

namespace viewer_test {

inline const QString kJapanese = QString::fromUtf8(
    "吾輩は猫である。名前はまだ無い。\n"
    "どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは"
    "記憶している。\n"
    "吾輩はここで始めて人間というものを見た。\n");

inline QByteArray Encoded(Charset charset, const QString& text) {
    auto conv = IcuConverter::Open(charset);
    EXPECT_TRUE(conv.ok());
    if (!conv) return {};
    auto bytes = conv->Encode(text);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(QByteArray());
}

// UTF-7 as mail programs write it: every base64 run closed by "-" (ICU leaves it out before
// a character that ends the run anyway).
inline QByteArray ClosedUtf7(const QByteArray& utf7) {
    static const QByteArray alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray out;
    bool shifted = false;
    for (char c : utf7) {
        if (shifted && !alphabet.contains(c)) {
            if (c != '-') out += '-';
            shifted = false;
        } else if (!shifted && c == '+') {
            shifted = true;
            out += c;
            continue;
        }
        out += c;
    }
    if (shifted) out += '-';
    return out;
}

class Files {
  public:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
};
}  // namespace viewer_test
