#include "config/Settings.h"

#include <QLatin1String>
#include <type_traits>

#include "config/SettingsFile.h"

namespace {

// The keys read when the main window is created, in their reading order.
template <typename F>
void ForEachMainKey(F&& f) {
    f("Japanese", &Settings::Japanese);
    f("TagAsterisk", &Settings::TagAsterisk);
    f("RoundFrame", &Settings::RoundFrame);
    f("AutoColumn", &Settings::AutoColumn);
    f("ColumnCount", &Settings::ColumnCount);
    // Must stay ahead of ColorStatusFont and ColorCmdHeadFont, because on a first read their
    // default is the ColorBack value that has just been read.
    f("ColorBack", &Settings::ColorBack);
    f("ColorSystem", &Settings::ColorSystem);
    f("ColorHidden", &Settings::ColorHidden);
    f("ColorReadOnly", &Settings::ColorReadOnly);
    f("ColorNomal", &Settings::ColorNomal);
    f("ColorVolumn", &Settings::ColorVolumn);
    f("ColorSubDir", &Settings::ColorSubDir);
    f("ColorCmdHead", &Settings::ColorCmdHead);
    f("ColorCmdName", &Settings::ColorCmdName);
    f("ColorInfoTitle", &Settings::ColorInfoTitle);
    f("ColorFrame", &Settings::ColorFrame);
    f("ColorDateTime", &Settings::ColorDateTime);
    f("ColorVersion", &Settings::ColorVersion);
    f("ColorStatus", &Settings::ColorStatus);
    f("ColorStatusFont", &Settings::ColorStatusFont);
    f("ColorCmdHeadFont", &Settings::ColorCmdHeadFont);
    f("FontName", &Settings::FontName);
    f("FontSize", &Settings::FontSize);
    f("FontBold", &Settings::FontBold);
    f("FontStrikeThrough", &Settings::FontStrikeThrough);
    f("FontItalic", &Settings::FontItalic);
    f("FontUnderline", &Settings::FontUnderline);
    f("ToolTipMode", &Settings::ToolTipMode);
    f("UseTrash", &Settings::UseTrash);
    f("SwapEditKey", &Settings::SwapEditKey);
    f("EffectiveDir", &Settings::EffectiveDir);
    f("EffectiveReturn", &Settings::EffectiveReturn);
    f("UseBrowseForFolders", &Settings::UseBrowseForFolders);
    f("TallSize", &Settings::TallSize);
    f("TreeViewFile", &Settings::TreeViewFile);
    f("KeepSortOrder", &Settings::KeepSortOrder);
    f("HomeKey", &Settings::HomeKey);
    f("FormWidth", &Settings::FormWidth);
    f("FormHeight", &Settings::FormHeight);
    f("Title", &Settings::Title);
    f("NubarTitle", &Settings::NubarTitle);
    f("UseViewer", &Settings::UseViewer);
    f("ViewerTab", &Settings::ViewerTab);
    f("Viewer", &Settings::Viewer);
    f("ViewerDosEnv", &Settings::ViewerDosEnv);
    f("Editor", &Settings::Editor);
    f("EditorDosEnv", &Settings::EditorDosEnv);
    f("DosPrompt", &Settings::DosPrompt);
    f("IshMode", &Settings::IshMode);
    f("IshOption", &Settings::IshOption);
    f("AishOption", &Settings::AishOption);
    f("SortOrder", &Settings::SortOrder);
    f("ArcSortOrder", &Settings::ArcSortOrder);
    f("ArcMode", &Settings::ArcMode);
    f("LzhPackExOption", &Settings::LzhPackExOption);
    f("ZipPackExOption", &Settings::ZipPackExOption);
    // This key and 7ZipPackExOption further down differ by a single letter but belong to different
    // fields; the same pairing has to be kept in WriteBeforeDialog, or the two options would trade
    // places on the next read.
    f("7ZZipPackExOption", &Settings::SevenZZipPackExOption);
    f("CabPackExOption", &Settings::CabPackExOption);
    f("TarPackExOption", &Settings::TarPackExOption);
    f("BgaPackExOption", &Settings::BgaPackExOption);
    f("Yz1PackExOption", &Settings::Yz1PackExOption);
    f("7ZipPackExOption", &Settings::SevenZipPackExOption);
    f("GCAPackExOption", &Settings::GCAPackExOption);
    f("RKPackExOption", &Settings::RKPackExOption);
    f("HkiPackExOption", &Settings::HkiPackExOption);
    f("UPXPackExOption", &Settings::UPXPackExOption);
    f("LzhSfxExOption", &Settings::LzhSfxExOption);
    f("ZipSfxExOption", &Settings::ZipSfxExOption);
    f("RKPath", &Settings::RKPath);
    f("SkipPath", &Settings::SkipPath);
    f("ViewSystem", &Settings::ViewSystem);
    f("ViewHidden", &Settings::ViewHidden);
    f("MaskFile", &Settings::MaskFile);
    f("AlphaMode", &Settings::AlphaMode);
    f("AlphaValue", &Settings::AlphaValue);
    f("Comma", &Settings::Comma);
    f("UseNubar", &Settings::UseNubar);
    f("SkipTitle", &Settings::SkipTitle);
    f("ChangeTime", &Settings::ChangeTime);
}

const QString& Section() { return SettingsFile::kSection; }

// Each byte of the name becomes one character, so key names have to stay within Latin-1.
QString Key(const char* name) { return QLatin1String(name); }

}  // namespace

// The generic lambda is instantiated once per field type, and def, a copy of the default, has the
// field's own type. Changing a field's type in the header therefore also changes which kind of
// ReadSetting call is made for it. The Color test has to be "if constexpr", since comparing a
// pointer to a bool or QString member with a Color member pointer would not compile. Example: on a
// first read with ColorBack stored as 255 and no ColorStatusFont key, the default 8323072 is
// replaced by 255; on a later read the default stays the caller's value.
void Settings::Read(SettingsFile& file, const Settings& defaults, bool firstRead) {
    ForEachMainKey([&](const char* name, auto member) {
        auto def = defaults.*member;
        if constexpr (std::is_same_v<decltype(def), Color>) {
            // The status and command-letter texts start out in the background colour.
            if (firstRead &&
                (member == &Settings::ColorStatusFont || member == &Settings::ColorCmdHeadFont))
                def = ColorBack;
        }
        // Assigning inside the walk, not after it, is what makes earlier keys such as ColorBack
        // visible to later ones. Since def was copied beforehand, defaults may even be this same
        // object.
        this->*member = file.ReadSetting(Section(), Key(name), def);
    });
    // Per-directory sort orders take over when one order for all is off.
    if (firstRead && !KeepSortOrder) SortOrder = QStringLiteral("X");
}

// Fields outside the table, such as Use7Zip, Version and the form position, keep the values they
// had.
void Settings::ReadAll(SettingsFile& file) { Read(file, Settings{}, true); }

// Passing false leaves out both first-read adjustments: the two font colours fall back to their
// values in current, and SortOrder is not forced to "X".
void Settings::ReadAll(SettingsFile& file, const Settings& current) {
    Read(file, current, false);
    // The settings dialog also chooses the archiver library.
    Use7Zip = file.ReadBool(Section(), QStringLiteral("Use7Zip"), current.Use7Zip);
}

// The defaults come from a freshly built Settings, not from this object, so values already held
// here have no influence on the result. Use7Zip is loaded here because the main table lacks it.
void Settings::ReadStartKeys(SettingsFile& file) {
    const Settings defaults;
    SettingDir = file.ReadText(Section(), QStringLiteral("SettingDir"), defaults.SettingDir);
    Version = file.ReadText(Section(), QStringLiteral("Version"), defaults.Version);
    NotDLLVersionCheck =
        file.ReadBool(Section(), QStringLiteral("NotDLLVersionCheck"), defaults.NotDLLVersionCheck);
    Use7Zip = file.ReadBool(Section(), QStringLiteral("Use7Zip"), defaults.Use7Zip);
    NetServerPath =
        file.ReadText(Section(), QStringLiteral("NetServerPath"), defaults.NetServerPath);
    NetDriveLetter =
        file.ReadText(Section(), QStringLiteral("NetDriveLetter"), defaults.NetDriveLetter);
}

// A coordinate whose key is not set becomes nullopt, replacing any earlier value, and the write
// methods then leave out both coordinates.
void Settings::ReadFormPosition(SettingsFile& file) {
    // The return type is spelled out because the two return statements have different types,
    // nullopt_t and float, which deduction would reject.
    auto read = [&](const QString& key) -> std::optional<float> {
        auto value = file.ReadInt16IfSet(Section(), key);
        if (!value) return std::nullopt;
        return static_cast<float>(*value);
    };
    FormLeft = read(QStringLiteral("FormLeft"));
    FormTop = read(QStringLiteral("FormTop"));
}

Result<void> Settings::WriteAtClose(SettingsFile& file, bool windowNormalAndVisible,
                                    const QString& appPath) const {
    const QString& s = Section();
    // Inside a batch each write only records; the commit says whether the file was written.
    auto put = [&](const QString& key, const auto& value) {
        (void)file.WriteSetting(s, key, value);
    };
    file.BeginBatch();
    put(QStringLiteral("AutoColumn"), AutoColumn);
    put(QStringLiteral("ColumnCount"), ColumnCount);
    if (windowNormalAndVisible && FormLeft && FormTop) {
        (void)file.WriteSingle(s, QStringLiteral("FormLeft"), *FormLeft);
        (void)file.WriteSingle(s, QStringLiteral("FormTop"), *FormTop);
    }
    put(QStringLiteral("FormWidth"), FormWidth);
    put(QStringLiteral("FormHeight"), FormHeight);
    put(QStringLiteral("ViewerTab"), ViewerTab);
    put(QStringLiteral("SortOrder"), SortOrder);
    put(QStringLiteral("ArcSortOrder"), ArcSortOrder);
    put(QStringLiteral("ArcMode"), ArcMode);
    put(QStringLiteral("MaskFile"), MaskFile);
    put(QStringLiteral("AppPath"), appPath);
    put(QStringLiteral("AlphaMode"), AlphaMode);
    put(QStringLiteral("AlphaValue"), AlphaValue);
    put(QStringLiteral("ViewSystem"), ViewSystem);
    put(QStringLiteral("ViewHidden"), ViewHidden);
    return file.CommitBatch();
}

Result<void> Settings::WriteBeforeDialog(SettingsFile& file, const QString& appPath,
                                         bool windowNormalAndVisible) const {
    const QString& s = Section();
    // Inside a batch each write only records; the commit says whether the file was written.
    auto put = [&](const char* name, auto value) { (void)file.WriteSetting(s, Key(name), value); };
    file.BeginBatch();
    put("Japanese", Japanese);
    put("TagAsterisk", TagAsterisk);
    put("RoundFrame", RoundFrame);
    put("AutoColumn", AutoColumn);
    put("ColumnCount", ColumnCount);
    put("ColorBack", ColorBack);
    put("ColorSystem", ColorSystem);
    put("ColorHidden", ColorHidden);
    put("ColorReadOnly", ColorReadOnly);
    put("ColorNomal", ColorNomal);
    put("ColorVolumn", ColorVolumn);
    put("ColorSubDir", ColorSubDir);
    put("ColorCmdHead", ColorCmdHead);
    put("ColorCmdHeadFont", ColorCmdHeadFont);
    put("ColorCmdName", ColorCmdName);
    put("ColorInfoTitle", ColorInfoTitle);
    put("ColorFrame", ColorFrame);
    put("ColorDateTime", ColorDateTime);
    put("ColorVersion", ColorVersion);
    put("ColorStatus", ColorStatus);
    put("ColorStatusFont", ColorStatusFont);
    put("FontName", FontName);
    put("FontSize", FontSize);
    put("FontBold", FontBold);
    put("FontStrikeThrough", FontStrikeThrough);
    put("FontItalic", FontItalic);
    put("FontUnderline", FontUnderline);
    if (windowNormalAndVisible && FormLeft && FormTop) {
        put("FormLeft", *FormLeft);
        put("FormTop", *FormTop);
    }
    put("FormWidth", FormWidth);
    put("FormHeight", FormHeight);
    put("UseViewer", UseViewer);
    put("ViewerTab", ViewerTab);
    put("Viewer", Viewer);
    put("Editor", Editor);
    put("DosPrompt", DosPrompt);
    put("ViewerDosEnv", ViewerDosEnv);
    put("EditorDosEnv", EditorDosEnv);
    put("UseNubar", UseNubar);
    put("UseTrash", UseTrash);
    put("SwapEditKey", SwapEditKey);
    put("EffectiveDir", EffectiveDir);
    put("EffectiveReturn", EffectiveReturn);
    put("UseBrowseForFolders", UseBrowseForFolders);
    put("TallSize", TallSize);
    put("TreeViewFile", TreeViewFile);
    put("KeepSortOrder", KeepSortOrder);
    put("HomeKey", HomeKey);
    put("IshOption", IshOption);
    put("AishOption", AishOption);
    put("IshMode", IshMode);
    put("SortOrder", SortOrder);
    put("ArcSortOrder", ArcSortOrder);
    put("ArcMode", ArcMode);
    put("LzhPackExOption", LzhPackExOption);
    put("ZipPackExOption", ZipPackExOption);
    put("7ZZipPackExOption", SevenZZipPackExOption);
    put("CabPackExOption", CabPackExOption);
    put("TarPackExOption", TarPackExOption);
    put("BgaPackExOption", BgaPackExOption);
    put("Yz1PackExOption", Yz1PackExOption);
    put("7ZipPackExOption", SevenZipPackExOption);
    put("LzhSfxExOption", LzhSfxExOption);
    put("ZipSfxExOption", ZipSfxExOption);
    put("UPXPackExOption", UPXPackExOption);
    put("Use7Zip", Use7Zip);
    put("SkipPath", SkipPath);
    put("SkipTitle", SkipTitle);
    put("ViewHidden", ViewHidden);
    put("ViewSystem", ViewSystem);
    put("MaskFile", MaskFile);
    put("AppPath", appPath);
    put("AlphaMode", AlphaMode);
    put("AlphaValue", AlphaValue);
    put("Comma", Comma);
    return file.CommitBatch();
}
