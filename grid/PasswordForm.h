#pragma once
// The password form: a small modal window with a password field and its confirmation. The Qt
// front end provides it; the program gets the typed text and clears it after use.
#include <QString>
#include <functional>
#include <memory>

// Every text the form shows, in the user's language.
struct PasswordTexts {
    QString caption, passwordLabel, confirmLabel;
    QString noBlank, enterPassword, enterConfirmation, differs;  // OK's refusals, in order
};

class PasswordForm {
  public:
    virtual ~PasswordForm() = default;
    // An empty result means Cancel.
    virtual QString Show(const PasswordTexts& texts) = 0;
};

using PasswordFormFactory = std::function<std::unique_ptr<PasswordForm>()>;
