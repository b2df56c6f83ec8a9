#pragma once
// The program's side of the settings dialog Ostrum, a library loaded by name from the program's
// directory. The settings file and the extension-link file are the only channel: everything is
// written before the call and, after OK, read back and the screen rebuilt.
#include <QByteArray>
#include <QString>
#include <functional>

class frmMain;
struct AppContext;

class OstrumCall {
  public:
    static inline const QString kLibraryName = QStringLiteral("libOstrum.so");

    // The customise command (F10 and the pop-up menu).
    static void Customise(frmMain& main);
    // The "/Ostrum" start: the dialog alone. False when the library is missing.
    static bool ShowOnly(AppContext& context, const QString& title);

  private:
    // Calls ShowDlg with the caption: 1 for OK, 2 for Cancel, 0 when the library is missing.
    static int Call(AppContext& context, const QString& title);
    static void Beep();
};
