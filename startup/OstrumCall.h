#pragma once
// The program's side of the settings dialog Ostrum, a library loaded by name from the program's
// directory at its first call; it stays loaded. The settings file and the extension-link file
// are the only channel: everything is written before the call and, after OK, read back and the
// screen rebuilt.
#include <QString>
#include <cstdint>

#include "platform/SharedLibrary.h"

class frmMain;
struct AppContext;

class OstrumCall {
  public:
    static inline const QString kLibraryName = QStringLiteral("libOstrum.so");

    explicit OstrumCall(AppContext& context) : context_(context) {}

    // The customise command (F10 and the pop-up menu).
    void Customise(frmMain& main);
    // The "/Ostrum" start: the dialog alone. False when the library is missing.
    bool ShowOnly(const QString& title);

  private:
    QString LibraryPath() const;
    // Calls ShowDlg with the caption: 1 for OK, 2 for Cancel, 0 when the library is missing.
    int Call(const QString& title);
    void Beep();

    AppContext& context_;
    SharedLibrary library_;
    int32_t (*showDlg_)(const char*) = nullptr;
};
