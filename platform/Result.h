/*
 * Carries the outcome of a call as either a value or an Error; the void form, having no value to
 * store, keeps a flag beside its Error. Both convert implicitly from Error, so a function can
 * return one directly.
 */
#pragma once
// Expected failures travel as values: a Result holds either a value or an error text.
#include <QString>
#include <utility>
#include <variant>

struct Error {
    QString message;
    int code = 0;  // errno or a domain code, 0 when none
};

template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}
    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Needs ok() to be true: on a failed result std::get throws std::bad_variant_access, as
    // error() does on a successful one.
    T& value() { return std::get<0>(data_); }
    const T& value() const { return std::get<0>(data_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const Error& error() const { return std::get<1>(data_); }

private:
    std::variant<T, Error> data_;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), ok_(false) {}
    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Doesn't throw after success, unlike the general form, but gives an empty Error with code 0.
    const Error& error() const { return error_; }

private:
    Error error_;
    bool ok_ = true;
};

inline Error ErrnoError(const QString& what, int err);
#include <cstring>
inline Error ErrnoError(const QString& what, int err) {
    return Error{what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err)), err};
}
