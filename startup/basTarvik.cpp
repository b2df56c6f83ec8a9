/*
 * Takes one start from the command line to an open main window or to an early end. Main first
 * deals with a running instance and the usage box, which need no settings, then settles the
 * settings directory. The greeting, the archiver report, the registration and the About box all
 * read settings_, so they must follow that step. The settings file is owned here and lent to the
 * context, through which the main window reads it.
 */
#include "startup/basTarvik.h"


#include "config/MessageIds.h"
#include "config/MessageTable.h"
#include "config/SettingsFile.h"
#include "config/Version.h"
#include "platform/Environment.h"
#include "platform/PathChecks.h"
#include "platform/shell/HelperRunner.h"
#include "platform/shell/IconCacheRefresher.h"
#include "platform/shell/LibraryProbe.h"
#include "platform/shell/ShellRegistration.h"
#include "startup/frmMain.h"

basTarvik::basTarvik(AppContext& context) : context_(context) {}

// Defined here because the header only declares SettingsFile and frmMain, and unique_ptr needs the
// whole types to delete them. The window is declared after the settings file and so is destroyed
// before it.
basTarvik::~basTarvik() = default;

MsgAnswer basTarvik::Message(const QString& text, MsgIcon icon, MsgButtons buttons, int defaultButton,
                             const QString& caption) {
    MsgRequest request;
    request.text = text;
    // An empty caption stands for the product title. The dialogs service must be in the context
    // before Main runs, as even the usage box comes through here.
    request.caption = caption.isEmpty() ? ProductTitle : caption;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return context_.dialogs->MessageBox(request);
}

namespace {
// Texts of the start, which are shown in Japanese before (and whatever) the settings say.
QString Text(int id) { return MessageTable::Raw(id).value_or(QString()); }
}  // namespace

// Columns are parted by tabs and lines by a carriage return. The version numbers are not padded:
// major 2, minor 5 and build 17 would read "Version 2.5 [Build:17]".
QString basTarvik::UsageText(const QString& exeBaseName) {
    const QString tab = QStringLiteral("\t");
    QStringList lines;
    lines << ProductTitle + QStringLiteral(" for Linux Version ") +
                 QString::number(ProgramVersion::Major) + QLatin1Char('.') +
                 QString::number(ProgramVersion::Minor) + QStringLiteral(" [Build:") +
                 QString::number(ProgramVersion::Build) + QLatin1Char(']')
          << QString() << QStringLiteral("This build runs on the Linux desktop.") << QString()
          << QStringLiteral("Usage : ") + exeBaseName +
                 QStringLiteral(
                     " [<FileName> | <DirectoryName> | /<Option> | /Extract <ArchiveFile>]")
          << QString() << QStringLiteral("<FileName>") + tab + Text(Msg::UsageFileName)
          << QStringLiteral("<DirectoryName>") + tab + Text(Msg::UsageDirectoryName)
          << QStringLiteral("<ArchiveFile>") + tab + Text(Msg::UsageArchiveFile) << QString()
          << QStringLiteral("<Option>") + tab + QStringLiteral("/?") + tab +
                 Text(Msg::UsageHelpOption)
          << tab + QStringLiteral("/DelReg") + tab + Text(Msg::UsageDelRegOption)
          << tab + QStringLiteral("/About") + tab + Text(Msg::UsageAboutOption)
          << tab + QStringLiteral("/Ostrum") + tab + Text(Msg::UsageOstrumOption)
          << tab + QStringLiteral("/Regist") + tab + Text(Msg::UsageRegistOption)
          << tab + QStringLiteral("/NoTitle") + tab + Text(Msg::UsageNoTitleOption);
    return lines.join(QLatin1Char('\r'));
}

bool basTarvik::Main(const QString& line) {
    const CommandLine command = CommandLine::Parse(line);

    // Single instance: only "/Extract" may start beside a running one.
    if (context_.instance && context_.instance->OtherInstanceRunning()) {
        // Any other command, even the usage option, just brings the running program forward and
        // ends this one with exit code 0.
        if (command.kind != CommandLine::Kind::Extract) {
            context_.instance->ActivateOther();
            return false;
        }
    } else {
        // Done only when no other instance was found, or no instance service is set: an "/Extract"
        // beside a running program must leave that program's work files alone.
        RemoveLeftoverWorkFiles(context_.tempDir, context_.env.exeBaseName);
    }

    // Handled before the settings are touched, so asking for the usage creates no settings
    // directory.
    if (command.kind == CommandLine::Kind::Usage) {
        Message(UsageText(context_.env.exeBaseName), MsgIcon::None, MsgButtons::Ok, 0,
                QStringLiteral(" Commandline options - ") + ProductTitle);
        return false;
    }

    if (!SettleSettingsDirectory()) {
        // The one early end that reports failure; the others leave the exit code at 0.
        exitCode_ = 1;
        return false;
    }
    GreetVersion();
    ReportArchivers();

    if (command.kind == CommandLine::Kind::Regist || command.kind == CommandLine::Kind::DelReg) {
        // A refusal returns false here, and the start then goes on to the main window as usual.
        if (ShellRegistrationAsked(command.kind == CommandLine::Kind::DelReg)) return false;
    } else if (command.kind == CommandLine::Kind::About) {
        if (context_.showAbout)
            context_.showAbout(settings_->ReadBool(QStringLiteral("Tarvik"), QStringLiteral("Japanese"), true));
        return false;
    }

    // Put into the context before the window is made, so that it is in place for whatever the
    // window's start runs.
    context_.use7Zip = settings_->ReadBool(QStringLiteral("Tarvik"), QStringLiteral("Use7Zip"), false);
    main_ = std::make_unique<frmMain>(context_, command);
    main_->Create();
    main_->Load();
    // Load can close the window itself: "/Ostrum" shows its dialog and closes without a screen,
    // and then there is no event loop to enter.
    return !main_->Closed();
}

bool basTarvik::SettleSettingsDirectory() {
    settings_ = std::make_unique<SettingsFile>(context_.env.programDir, context_.env.exeBaseName);
    // A borrowed pointer: the file lives as long as this object, so the context must not use it
    // afterwards.
    context_.settingsFile = settings_.get();
    const auto choice = settings_->ResolveSettingDir(context_.env.userName, context_.env.computerName);
    context_.settingDir = choice.dir;
    context_.perUserMode = choice.perUser;
    // The context already holds the directory at this point, but on failure Main stops before
    // anything is read from it.
    if (!MakePath(*context_.files, choice.dir)) {
        Message(Text(Msg::SettingsDirectoryNotMade).arg(choice.dir), MsgIcon::Stop);
        return false;
    }
    return true;
}

// The stamps written here only spare the user the same greeting or report next time: a settings
// file that cannot be written makes them come again, which is no reason to stop the start.
void basTarvik::GreetVersion() {
    const QString section = QStringLiteral("Tarvik");
    // "0" is the default for a missing stamp, so a first start and a stored "0" take the same
    // path.
    const QString stored = settings_->ReadText(section, QStringLiteral("Version"), QStringLiteral("0"));
    const QString stamp = ProgramVersion::SettingsStamp();
    if (stored == stamp) return;
    if (stored == QStringLiteral("0")) {
        // The greeting points at the manual in the user's language; there is no home page to name.
        const bool japanese = settings_->ReadBool(section, QStringLiteral("Japanese"), true);
        MessageTable messages;
        // The window's own message table does not exist yet, so a local one is set up with the
        // language just read.
        messages.SetOptions({japanese, ProductTitle, QStringLiteral("Tarvik Nubar")});
        QString text = messages.LoadMessage(Msg::FirstStart).arg(ProductTitle);
        const QString manual = context_.env.ManualIndex(japanese);
        if (!manual.isEmpty())
            text += QLatin1Char('\r') + messages.LoadMessage(Msg::ManualAt).arg(manual);
        Message(text, MsgIcon::Information);
        (void)settings_->WriteSetting(section, QStringLiteral("Version"), stamp);
        return;
    }
    // Reached when a stamp exists but differs, from an older or a newer version alike. Whatever
    // the answer, the new stamp is written, so the question comes once for each change of version.
    const MsgAnswer answer = Message(Text(Msg::NewVersionQuestion).arg(ProductTitle),
                                     MsgIcon::Warning, MsgButtons::YesNo, 1);
    // The deletion must precede the two writes below, which go to the same section and could
    // otherwise be lost with it. Writing NotDLLVersionCheck as false makes ReportArchivers, which
    // Main calls next, look at the libraries again even if the user had silenced it.
    if (answer == MsgAnswer::Yes) (void)settings_->DeleteSetting(section, QString());
    (void)settings_->WriteSetting(section, QStringLiteral("Version"), stamp);
    (void)settings_->WriteSetting(section, QStringLiteral("NotDLLVersionCheck"), false);
}

void basTarvik::ReportArchivers() {
    const QString section = QStringLiteral("Tarvik");
    // True means the report is silenced. It stays so until GreetVersion meets another version and
    // writes false.
    if (settings_->ReadBool(section, QStringLiteral("NotDLLVersionCheck"), false)) return;
    // An unset ArchiverReport counts as nothing to say, and the check is then switched off for
    // later starts too.
    const QString report = ArchiverReport ? ArchiverReport() : QString();
    if (report.isEmpty()) {
        (void)settings_->WriteSetting(section, QStringLiteral("NotDLLVersionCheck"), true);
        return;
    }
    // The tick becomes the stored flag: ticked silences later starts, unticked brings the report
    // back next time.
    const bool ticked =
        context_.dialogs->CheckMsgBox(Text(Msg::OlderLibrariesWarning).arg(report),
                                      Text(Msg::LibraryVersionsCaption) + ProductTitle);
    (void)settings_->WriteSetting(section, QStringLiteral("NotDLLVersionCheck"), ticked);
}

bool basTarvik::ShellRegistrationAsked(bool remove) {
    const QString text =
        Text(remove ? Msg::UnregisterQuestion : Msg::RegisterQuestion).arg(ProductTitle);
    const QString caption =
        Text(remove ? Msg::UnregisterCaption : Msg::RegisterCaption) + ProductTitle;
    // The package registered the program for every user: a second copy in the home folder
    // would only shadow it. Removing what an earlier /Regist wrote stays possible.
    const QString systemEntry = ShellRegistration::SystemWideEntry(context_.env.dataDirs);
    // True is returned although nothing was registered: the request has been answered and the
    // program should end.
    if (!remove && !systemEntry.isEmpty()) {
        MessageTable messages;
        messages.SetOptions({settings_->ReadBool(QStringLiteral("Tarvik"), QStringLiteral("Japanese"), true),
                             ProductTitle, QStringLiteral("Tarvik Nubar")});
        Message(messages.LoadMessage(Msg::RegisteredSystemWide).arg(ProductTitle, systemEntry),
                MsgIcon::Information, MsgButtons::Ok, 0, caption);
        return true;
    }
    if (Message(text, MsgIcon::Stop, MsgButtons::YesNo, 1, caption) != MsgAnswer::Yes) return false;
    // A stand-by for a context without a library probe. It is declared before the registration,
    // like the helpers, because both are handed to it and must outlive it.
    FileLibraryProbe found(FileLibraryProbe::SearchDirectories(context_.env.libraryDir));
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    ProcessHelperRunner helpers(environment);
    // The program's path is joined from directory and base name: "/opt/demo" and "tool" give
    // "/opt/demo/tool". Empty PATH entries are dropped, so "/usr/bin::/bin" yields two
    // directories.
    ShellRegistration shell({IconCacheRefresher::DataHomeFrom(environment),
                             context_.env.executableDir + QLatin1Char('/') + context_.env.exeBaseName, ProductTitle,
                             settings_->ReadText(QStringLiteral("Tarvik"), QStringLiteral("RKPath"), QStringLiteral("RK.EXE")),
                             environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts)},
                            context_.libraries ? *context_.libraries : found, helpers, context_.paintIcon);
    // Failures are not reported: whatever could be written stays registered.
    if (remove)
        (void)shell.Unregister();
    else
        (void)shell.Register();
    return true;
}
