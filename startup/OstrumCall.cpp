/*
 * Opens the settings dialog, which lives in a shared library or in a function supplied by the
 * context, and brings its changes into the running program. Call loads the library on first use
 * and keeps it for later calls; ShowOnly just shows the dialog. Customise saves the current state
 * to the settings file, runs the dialog, then reads the file back and updates the window and list,
 * so the file is the channel in both directions.
 */
#include "startup/OstrumCall.h"

#include <algorithm>
#include <cstdint>

#include "boxes/ExtLinkTable.h"
#include "config/MessageIds.h"
#include "config/MessageTable.h"
#include "config/SettingsFile.h"
#include "platform/PathChecks.h"
#include "platform/SharedLibrary.h"
#include "screen/FileList.h"
#include "screen/ScreenFrame.h"
#include "screen/cDirectory.h"
#include "startup/AppContext.h"
#include "startup/MainProgramHost.h"
#include "startup/frmMain.h"

namespace {
// The same in either language.
QString Caption(const QString& title) {
    // If the table has no such message, the caption is the title alone.
    return title + MessageTable::Raw(Msg::CustomizeCaption).value_or(QString());
}
}  // namespace

// The callback may be unset, and calling an empty one would throw.
void OstrumCall::Beep() {
    if (context_.beep) context_.beep();
}

QString OstrumCall::LibraryPath() const {
    return context_.env.libraryDir + QLatin1Char('/') + kLibraryName;
}

// Returns 0 when the library is absent, will not open or lacks the function, so callers cannot
// tell these from a dialog that itself returned 0.
int OstrumCall::Call(const QString& title) {
    const QByteArray caption = Caption(title).toUtf8();
    if (context_.settingsDialog) return context_.settingsDialog(caption);
    if (!showDlg_) {
        if (!IsRegularFile(*context_.files, LibraryPath())) return 0;
        auto library = SharedLibrary::Open(LibraryPath(), true);
        if (!library) return 0;
        // Kept in the member before the lookup, because the function pointer is valid only while
        // the library stays open.
        library_ = std::move(*library);
        showDlg_ = library_.Function<int32_t (*)(const char*)>("ShowDlg");
        if (!showDlg_) return 0;
    }
    return showDlg_(caption.constData());
}

// Any result but 0 counts as shown; the settings are not read back here.
bool OstrumCall::ShowOnly(const QString& title) {
    if (Call(title) != 0) return true;
    Beep();
    return false;
}

void OstrumCall::Customise(frmMain& main) {
    AppContext& context = main.Context();
    // Checked before anything is written, so a dialog that cannot be found leaves the files
    // untouched.
    const bool libraryThere =
        context.settingsDialog ||
        IsRegularFile(*context.files, context.env.libraryDir + QLatin1Char('/') + kLibraryName);
    if (!libraryThere || !context.settingsFile) {
        Beep();
        return;
    }
    Settings& settings = main.settings();
    SettingsFile& file = *context.settingsFile;
    WindowHost* window = main.Window();
    // Without a window or a known position the stored one stays, and the write below is told so.
    const auto position = window ? window->NormalPositionTwips() : std::nullopt;
    if (position) {
        settings.FormLeft = static_cast<float>(position->x());
        settings.FormTop = static_cast<float>(position->y());
    }
    settings.SortOrder = main.SortOrderInForce();
    // The dialog reads the settings from the file and writes them there: one that cannot be
    // written now would lose every change made in it.
    if (auto written =
            settings.WriteBeforeDialog(file, context.env.programDir, position.has_value());
        !written) {
        MsgRequest warning;
        warning.text = main.LoadMessage(Msg::SettingsNotWritable) + QLatin1Char('\n') +
                       written.error().message;
        warning.caption = settings.Title;
        warning.icon = MsgIcon::Warning;
        context.dialogs->MessageBox(warning);
        return;
    }
    // The dialog edits the table as the program has it now; unwritten, it edits the file as it
    // stands.
    const QString links = ExtLinkTable::FilePath(context.settingDir, context.env.exeBaseName);
    (void)ExtLinkTable::Load(links).Save(links);
    // Noted now because reading the settings back overwrites it, and opacity must also be reset
    // when the mode was just switched off.
    const bool wasAlpha = settings.AlphaMode;

    const int result = Call(settings.Title);
    if (result == 0) Beep();
    // Only 1 leads to reading the settings back.
    if (result != 1) return;

    // A copy, since ReadAll fills the very object whose earlier values it is also given.
    const Settings before = settings;
    settings.ReadAll(file, before);
    // Without KeepSortOrder the order in force becomes "X"; with it, "X" gives way to the stored
    // order and any other order stays.
    if (!settings.KeepSortOrder)
        main.SetSortOrderInForce(QStringLiteral("X"));
    else if (main.SortOrderInForce() == QStringLiteral("X"))
        main.SetSortOrderInForce(settings.SortOrder);
    main.ApplyMessageOptions();
    main.SetUpTextScreen();
    if (window) {
        settings.ReadFormPosition(file);
        window->PlaceTwips(settings.FormLeft, settings.FormTop);
        window->SetBackground(settings.ColorBack);
        window->SetCaption(settings.Title);
        // Opaque while active; the frame's clock fades it when it loses the focus.
        if (settings.AlphaMode || wasAlpha) window->SetOpacity(255);
    }
    // The mask must be set before the refresh that lists the directory. A cursor below 1 is passed
    // as 1.
    main.Directory().SetMaskFile(settings.MaskFile);
    main.Directory().Refresh(std::max(main.List().ActiveFile(), 1));
}
