#pragma once
// Every setting the main program keeps, named as its key in the settings file, with the file's
// defaults. Keys starting with a digit get a spelled-out prefix ("7Zip" -> "SevenZip").
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/Result.h"
#include "grid/Color.h"

class SettingsFile;

struct Settings {
    // Keys read when the main window is created, in reading order.
    bool Japanese = true;
    bool TagAsterisk = false;
    bool RoundFrame = true;
    bool AutoColumn = false;
    int16_t ColumnCount = 2;
    Color ColorBack = 8323072;
    Color ColorSystem = 16711935;
    Color ColorHidden = 16711680;
    Color ColorReadOnly = 65280;
    Color ColorNomal = 65535;
    Color ColorVolumn = 16777215;
    Color ColorSubDir = 16776960;
    Color ColorCmdHead = 16777215;
    Color ColorCmdName = 16776960;
    Color ColorInfoTitle = 16776960;
    Color ColorFrame = 16776960;
    Color ColorDateTime = 65535;
    Color ColorVersion = 65535;
    Color ColorStatus = 16777215;
    Color ColorStatusFont = 8323072;   // a first read defaults it to ColorBack
    Color ColorCmdHeadFont = 8323072;  // likewise
    QString FontName = QStringLiteral("MS Gothic");
    float FontSize = 12.0f;
    bool FontBold = false;
    bool FontStrikeThrough = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    int16_t ToolTipMode = 2;
    bool UseTrash = false;
    bool SwapEditKey = false;
    bool EffectiveDir = true;
    bool EffectiveReturn = false;
    bool UseBrowseForFolders = false;
    bool TallSize = false;
    bool TreeViewFile = false;
    bool KeepSortOrder = true;
    bool HomeKey = true;
    int16_t FormWidth = 80;
    int16_t FormHeight = 25;
    QString Title = QStringLiteral("Tarvik Filer");
    QString NubarTitle = QStringLiteral("Tarvik Nubar");
    bool UseViewer = true;
    int16_t ViewerTab = 8;
    QString Viewer;
    bool ViewerDosEnv = false;
    // The desktop's handler for text files opens them in the desktop's editor.
    QString Editor = QStringLiteral("xdg-open");
    bool EditorDosEnv = false;
    QString DosPrompt = QStringLiteral("x-terminal-emulator");
    int16_t IshMode = 0;
    QString IshOption = QStringLiteral("/s8 /m");
    QString AishOption = QStringLiteral("-s8 -m500");
    // The current sort order: "X" (per-directory orders) when KeepSortOrder is off.
    QString SortOrder = QStringLiteral("n");
    QString ArcSortOrder = QStringLiteral("n");
    int32_t ArcMode = 0;
    QString LzhPackExOption = QStringLiteral("-o2");
    QString ZipPackExOption = QStringLiteral("-6");
    QString SevenZZipPackExOption = QStringLiteral("-mx=5");  // key 7ZZipPackExOption
    QString CabPackExOption = QStringLiteral("-mz");
    QString TarPackExOption = QStringLiteral("-z6");
    QString BgaPackExOption = QStringLiteral("-m1 -l9");
    QString Yz1PackExOption;
    QString SevenZipPackExOption;  // key 7ZipPackExOption
    QString GCAPackExOption = QStringLiteral("s");
    QString RKPackExOption = QStringLiteral("-mx1");
    QString HkiPackExOption = QStringLiteral("-ml3 -mm9");
    QString UPXPackExOption =
        QStringLiteral("-8 --compress-icons=2 --compress-exports=1 --no-backup -v --no-color");
    QString LzhSfxExOption = QStringLiteral("-gw3 -x1");
    QString ZipSfxExOption = QStringLiteral("sfx32gui.dat");
    QString RKPath = QStringLiteral("RK.EXE");
    bool SkipPath = false;
    bool ViewSystem = false;
    bool ViewHidden = false;
    QString MaskFile = QStringLiteral("*.*");
    bool AlphaMode = false;
    int32_t AlphaValue = 127;
    bool Comma = false;
    bool UseNubar = true;
    bool SkipTitle = false;
    int16_t ChangeTime = 3;

    // Keys outside that list.
    QString SettingDir;
    QString Version = QStringLiteral("0");
    bool NotDLLVersionCheck = false;
    bool Use7Zip = false;
    // Window position in twips; empty means "centre in the work area".
    std::optional<float> FormLeft;
    std::optional<float> FormTop;
    QString NetServerPath;
    QString NetDriveLetter;

    bool operator==(const Settings&) const = default;

    // Reads the main list in order with the built-in defaults.
    void ReadAll(SettingsFile& file);
    // Reads the main list again, each key defaulting to its value in current (after the
    // settings dialog).
    void ReadAll(SettingsFile& file, const Settings& current);
    // SettingDir (section "Tarvik"), Version, NotDLLVersionCheck, Use7Zip, NetServerPath and
    // NetDriveLetter.
    void ReadStartKeys(SettingsFile& file);
    // FormLeft and FormTop, read as 16-bit numbers.
    void ReadFormPosition(SettingsFile& file);

    // The keys the keyboard can change, written when the program closes. FormLeft and FormTop
    // are written only when the window is normal and visible (and known).
    Result<void> WriteAtClose(SettingsFile& file, bool windowNormalAndVisible,
                              const QString& appPath) const;
    // Every setting the settings dialog shows, written just before it opens.
    Result<void> WriteBeforeDialog(SettingsFile& file, const QString& appPath,
                                   bool windowNormalAndVisible = true) const;

  private:
    void Read(SettingsFile& file, const Settings& defaults, bool firstRead);
};
