/*
 * Converts between file bytes and QString with ICU's whole-string calls, which reset the converter
 * first, so no shift state passes from one call to the next. Decode and Encode size their buffer
 * from the input's length, then cut it to the length ICU returns.
 */
#include "viewer/IcuConverter.h"

Result<IcuConverter> IcuConverter::Open(Charset charset) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* c = ucnv_open(ConverterName(charset), &status);
    if (U_FAILURE(status) || c == nullptr) {
        return Error{QStringLiteral("%1: %2").arg(QString::fromLatin1(ConverterName(charset)),
                                                  QString::fromLatin1(u_errorName(status))),
                     static_cast<int>(status)};
    }
    return IcuConverter(c);
}

QString IcuConverter::Decode(QByteArrayView bytes) const {
    if (bytes.isEmpty()) return {};
    // No character set here takes more UTF-16 units than bytes.
    QString out(bytes.size() + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(conv_.get(), reinterpret_cast<UChar*>(out.data()),
                                    static_cast<int32_t>(out.size()), bytes.data(),
                                    static_cast<int32_t>(bytes.size()), &status);
    // A failed call gives one U+FFFD per byte, so bytes that are there never show as an empty
    // text.
    if (U_FAILURE(status)) return QString(bytes.size(), QChar::ReplacementCharacter);
    out.truncate(n);
    return out;
}

std::optional<QByteArray> IcuConverter::Encode(const QString& text) const {
    if (text.isEmpty()) return QByteArray();
    UErrorCode status = U_ZERO_ERROR;
    // Refuse substitutes: a character with no form here cannot occur in the file.
    ucnv_setFromUCallBack(conv_.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    // A lone kanji in ISO-2022-JP takes 8 bytes: 3 for the escape, 2 for the code and 3 for the
    // escape back.
    QByteArray out(text.size() * 8 + 16, Qt::Uninitialized);
    // ICU calls do nothing when `status` already holds a failure, so a callback that could not be
    // set also ends in nullopt.
    const int32_t n = ucnv_fromUChars(conv_.get(), out.data(), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar*>(text.utf16()),
                                      static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.truncate(n);
    return out;
}
