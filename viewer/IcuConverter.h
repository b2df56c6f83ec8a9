#pragma once
// One ICU converter for one character set, owned and closed with the object. Not shared
// between threads: each reader makes its own.
#include <unicode/ucnv.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Result.h"
#include "viewer/Charset.h"

class IcuConverter {
  public:
    static Result<IcuConverter> Open(Charset charset);

    // Decodes a complete piece of text from the converter's initial state (each line of the
    // text view is read on its own). Bytes that are not valid text become U+FFFD.
    QString Decode(QByteArrayView bytes) const;
    // The text in this character set; nullopt when a character has no form in it.
    std::optional<QByteArray> Encode(const QString& text) const;

  private:
    struct Closer {
        void operator()(UConverter* c) const { ucnv_close(c); }
    };
    explicit IcuConverter(UConverter* c) : conv_(c) {}
    std::unique_ptr<UConverter, Closer> conv_;
};
