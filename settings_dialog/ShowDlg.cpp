// The library's one entry. The program passes the sheet's caption; the settings file and the
// extension-link file are found from where this library lies, as the program finds them.
#include <QApplication>
#include <QFileInfo>
#include <cstdint>
#include <memory>

#include "platform/SharedLibrary.h"
#include "settings_dialog/COstrumApp.h"

extern "C" __attribute__((visibility("default"))) int32_t ShowDlg(const char* caption);

namespace {
// The application object lives as long as the library: it keeps the active page.
COstrumApp& App() {
    static COstrumApp app(COstrumApp::DisplayComposites());
    return app;
}
}  // namespace

extern "C" int32_t ShowDlg(const char* caption) {
    // A caller without a Qt application of its own still gets one for the dialog's run.
    std::unique_ptr<QApplication> own;
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "Ostrum";
        static char* argv[] = {name, nullptr};
        own = std::make_unique<QApplication>(argc, argv);
    }
    const QString library = LoadedFileOf(reinterpret_cast<const void*>(&ShowDlg));
    const OstrumPlace place = OstrumPlace::ForLibraryDir(QFileInfo(library).absolutePath());
    return App().ShowDlg(QString::fromUtf8(caption ? caption : ""), place);
}
