#pragma once
// The library's application object: what outlives one opening of the sheet.
#include <QString>

#include "settings_dialog/OstrumPlace.h"

class CPropertySheet;

class COstrumApp {
  public:
    // newerSystem: the display can make windows translucent (a compositing window manager).
    explicit COstrumApp(bool newerSystem);

    // Shows the sheet modally; 1 for OK, 2 for Cancel or the window's close button.
    int ShowDlg(const QString& caption, const OstrumPlace& place);

    // The page active last (0 to 6), -1 before any page was shown.
    int activePage = -1;
    bool newerSystem = false;

    // Whether the display composites windows (translucency is real only then).
    static bool DisplayComposites();
};
