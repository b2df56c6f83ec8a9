/*
 * Starts and closes the program through HeadlessDriver and checks what that leaves behind: the
 * dialogs shown, the values in the ini file and the state of the main window. A test first
 * prepares settings text, dialog answers, volumes or services, then calls Start, because startup
 * dialogs and the title wait run inside that call. Results are read afterwards, or from queued
 * steps while the title is up. Start returns false when the program ends during startup, as after
 * the usage box. The close tests go on to RequestClose, which saves the settings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "config/Version.h"
#include "platform/NetworkShare.h"
#include "platform/ProfileFile.h"
#include "startup/frmMain.h"
#include "platform/FakeFailingFileSystem.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

namespace {
// Reads from the ini file and not from the running program, so it shows what was really saved. A
// missing key gives a marker text, which lets a test assert that nothing was written.
QString Ini(HeadlessDriver& d, const char* key) {
    return ProfileFile::Read(d.IniPath(), QStringLiteral("Tarvik"), QString::fromUtf8(key)).value_or(QStringLiteral("<none>"));
}
}  // namespace

TEST(StartRoutine, FirstRunGreetsAndStampsTheVersion) {
    HeadlessDriver d;
    // Empty settings text holds no Version key, and that makes this a first run.
    d.WriteSettings(QString());
    ASSERT_TRUE(d.Start());
    // ASSERT leaves the test at once when it fails, so the indexing below cannot run on an empty
    // list.
    ASSERT_GE(d.Dialogs().shown.size(), 1u);
    const MsgRequest& greeting = d.Dialogs().shown[0];
    EXPECT_EQ(greeting.icon, MsgIcon::Information);
    EXPECT_TRUE(greeting.text.startsWith(QStringLiteral("Tarvik Filerを初めて起動しましたね？")));
    EXPECT_EQ(Ini(d, "Version"), QStringLiteral(TARVIK_SETTINGS_STAMP));
    // Nothing to report about archiver libraries: the check is switched off without a dialog.
    EXPECT_TRUE(d.Dialogs().checkBoxes.empty());
    EXPECT_EQ(Ini(d, "NotDLLVersionCheck"), QStringLiteral("True"));
}

TEST(StartRoutine, NewVersionAsksAndYesDeletesTheOldSection) {
    HeadlessDriver d;
    d.WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=068.100\r\nColumnCount=5\r\n"));
    // The answer is queued before Start because the question is asked, and needs its answer,
    // inside that call.
    d.Dialogs().Answer(MsgAnswer::Yes);
    ASSERT_TRUE(d.Start());
    ASSERT_GE(d.Dialogs().shown.size(), 1u);
    EXPECT_EQ(d.Dialogs().shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(d.Dialogs().shown[0].defaultButton, 1);
    EXPECT_EQ(d.Main().settings().ColumnCount, 2);  // the old value went with the section
    EXPECT_EQ(Ini(d, "Version"), QStringLiteral(TARVIK_SETTINGS_STAMP));
}

// The stamp is renewed even though the old section stays: ColumnCount keeps its 5 while Version
// moves from 068.100 to the current stamp.
TEST(StartRoutine, NewVersionAnsweredNoKeepsTheSettings) {
    HeadlessDriver d;
    d.WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=068.100\r\nColumnCount=5\r\n"));
    ASSERT_TRUE(d.Start());  // the default answer is No
    EXPECT_EQ(d.Main().settings().ColumnCount, 5);
    EXPECT_EQ(Ini(d, "Version"), QStringLiteral(TARVIK_SETTINGS_STAMP));
}

TEST(StartRoutine, UsageBoxEndsTheProgram) {
    HeadlessDriver d;
    EXPECT_FALSE(d.Start(QStringLiteral("/?")));
    ASSERT_EQ(d.Dialogs().shown.size(), 1u);
    EXPECT_EQ(d.Dialogs().shown[0].caption, QStringLiteral(" Commandline options - Tarvik Filer"));
    // Message lines are separated by a lone carriage return, so 15 separators give the 16 lines
    // counted here. With CR LF, a line feed would stay at the front of the later lines and the
    // comparisons would fail.
    const QStringList lines = d.Dialogs().shown[0].text.split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("Tarvik Filer for Linux Version 0.69 [Build:402]"));
    EXPECT_EQ(lines[4], QStringLiteral("Usage : Tarvik [<FileName> | <DirectoryName> | /<Option> | /Extract <ArchiveFile>]"));
    EXPECT_EQ(lines[15], QStringLiteral("\t/NoTitle\t: タイトル画面をスキップ."));
}

TEST(StartRoutine, SettingsDirectoryThatCannotBeMadeEndsWithAMessage) {
    HeadlessDriver d;
    // A plain file where a parent directory is needed makes creating blocker/sub fail for any
    // user, while permission bits would not stop root.
    QFile blocker(d.ProgramDir() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The current stamp and the switched-off library check keep the other startup dialogs away, so
    // the single box counted below is the directory error. The stamp macro must be a string
    // literal, since it is joined to its neighbours at compile time.
    d.WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                   "\r\nNotDLLVersionCheck=True\r\nSettingDir=") +
                    d.ProgramDir() + QStringLiteral("/blocker/sub\r\n"));
    EXPECT_FALSE(d.Start());
    ASSERT_EQ(d.Dialogs().shown.size(), 1u);
    EXPECT_EQ(d.Dialogs().shown[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(d.Dialogs().shown[0].text.endsWith(QStringLiteral("が作成できませんでした。")));
}

TEST(StartRoutine, SettingsDirectoryTheFileSystemRefusesEndsWithAMessage) {
    HeadlessDriver d;
    const QString wanted = d.ProgramDir() + QStringLiteral("/settings");
    // Wraps the context's own file system and then takes its place. It must be installed before
    // Start, which is when the settings directory is made.
    FakeFailingFileSystem files(*d.Context().files);
    // The path is given as encoded bytes, the form in which file names reach the system, and the
    // refusal applies to making this one directory.
    files.Fail(FakeFailingFileSystem::MakingDirectory, QFile::encodeName(wanted), EACCES);
    d.Context().files = &files;
    d.WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                   "\r\nNotDLLVersionCheck=True\r\nSettingDir=") +
                    wanted + QStringLiteral("\r\n"));
    EXPECT_FALSE(d.Start());
    ASSERT_EQ(d.Dialogs().shown.size(), 1u);
    EXPECT_TRUE(d.Dialogs().shown[0].text.contains(wanted));
    // Proves that the refusal was really met, so the message cannot come from some other startup
    // failure.
    EXPECT_GT(files.Failures(), 0);
    EXPECT_FALSE(QFileInfo::exists(wanted));
}

// Time is counted in milliseconds on the driver's clock: 2999 is still two whole seconds and the
// title stays, and the last 1 makes it 3000, which ends the wait and lets Start return.
TEST(StartRoutine, TitleScreenStaysMoreThanTwoWholeSeconds) {
    HeadlessDriver d;
    bool shownAtStart = false, shownAfterTwo = true;
    // These steps are only queued here and play during Start, so the captured locals must live
    // until it returns.
    d.Then([&] { shownAtStart = d.Main().TitleShowing(); })
        .Advance(2999)
        .Then([&] { shownAfterTwo = d.Main().TitleShowing(); })
        .Advance(1);
    ASSERT_TRUE(d.Start(QString()));
    EXPECT_TRUE(shownAtStart);
    EXPECT_TRUE(shownAfterTwo);
    EXPECT_FALSE(d.Main().TitleShowing());
}

TEST(StartRoutine, TitleScreenDrawsTheFramedLogoPanel) {
    HeadlessDriver d;
    // The panel exists only while Start waits, so it is checked from a step. Its corners span 72
    // columns (4 to 75) and 16 rows (3 to 18). Advancing 3000 afterwards ends the title.
    d.Then([&] {
         EXPECT_EQ(d.Screen().CellAt(4, 3).glyph, Glyph::TopLeft);
         EXPECT_EQ(d.Screen().CellAt(75, 18).glyph, Glyph::BottomRight);
         EXPECT_TRUE(d.Row(14).contains(QStringLiteral("KORVEL program  V0.69 For Linux (X11/Wayland)")));
     }).Advance(3000);
    ASSERT_TRUE(d.Start(QString()));
}

// This driver only lends its home directory as a place for test files; the program itself is
// started by a new driver for each row.
TEST(StartRoutine, StartingDirectoryFromTheCommandLine) {
    HeadlessDriver d;
    QDir home(d.Context().env.homeDir);
    home.mkpath(QStringLiteral("my dir"));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(home.filePath(QStringLiteral("my dir/note.txt"))).open(QIODevice::WriteOnly);
    // A command line with the directory and file expected from it. The rows cover a quoted path
    // with a space, an unquoted path to a file, a missing path, a share name, and an option before
    // a path. Options and absolute paths both begin with a slash, so the parser has to tell them
    // apart.
    struct Row {
        QString line;
        QString dir;
        QString file;
    } rows[] = {
        {QStringLiteral("\"") + home.filePath(QStringLiteral("my dir")) + QStringLiteral("\""), home.filePath(QStringLiteral("my dir")), {}},
        {home.filePath(QStringLiteral("my dir/note.txt")), home.filePath(QStringLiteral("my dir")), QStringLiteral("note.txt")},
        {QStringLiteral("/does/not/exist"), home.path(), {}},
        {QStringLiteral("\\\\server\\share"), home.path(), {}},
        {QStringLiteral("/NoTitle ") + home.path(), home.path(), {}},
    };
    for (const auto& row : rows) {
        HeadlessDriver run;
        run.WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                         "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n"));
        // The current directory is the fallback: the missing path and the share name are expected
        // to end up here, with no start file.
        run.SetCurrentDir(home.path());
        ASSERT_TRUE(run.Start(row.line));
        // The command line is added to the failure text because the rows share these checks.
        EXPECT_EQ(run.Main().StartDirectory(), row.dir) << row.line.toStdString();
        EXPECT_EQ(run.Main().StartFile(), row.file) << row.line.toStdString();
    }
}

TEST(CloseRequest, WritesTheKeyboardSettings) {
    HeadlessDriver d;
    d.WriteSettings(
        QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                       "\r\nNotDLLVersionCheck=True\r\nColumnCount=3\r\nMaskFile=*.txt\r\n"));
    ASSERT_TRUE(d.Start());
    // Changed in memory only, so finding True in the file below proves that closing wrote it.
    d.Main().settings().AutoColumn = true;
    EXPECT_TRUE(d.Main().RequestClose());
    EXPECT_TRUE(d.Dialogs().shown.empty());  // closing from the file list does not ask
    EXPECT_EQ(Ini(d, "AutoColumn"), QStringLiteral("True"));
    EXPECT_EQ(Ini(d, "ColumnCount"), QStringLiteral("3"));
    // FormWidth and SortOrder are absent from the text written above, so these values are defaults
    // that closing adds to the file.
    EXPECT_EQ(Ini(d, "FormWidth"), QStringLiteral("80"));
    EXPECT_EQ(Ini(d, "SortOrder"), QStringLiteral("n"));
    EXPECT_EQ(Ini(d, "MaskFile"), QStringLiteral("*.txt"));
    EXPECT_EQ(Ini(d, "AppPath"), d.ProgramDir());
    // Only the presence of the key matters here, not its value.
    EXPECT_NE(Ini(d, "ViewHidden"), QStringLiteral("<none>"));
}

TEST(CloseRequest, AsksWhenABoxIsOpenAndNoCancels) {
    HeadlessDriver d;
    ASSERT_TRUE(d.Start());
    // Sets the mode directly, as if a box were open, which is enough to make RequestClose ask.
    d.Main().SetInputMode(13);
    d.Dialogs().Answer(MsgAnswer::No);
    EXPECT_FALSE(d.Main().RequestClose());
    ASSERT_EQ(d.Dialogs().shown.size(), 1u);
    EXPECT_TRUE(d.Dialogs().shown[0].text.endsWith(QStringLiteral("強制終了しますか？")));
    // Answering No stops the close before anything is saved, so the key is still missing.
    EXPECT_EQ(Ini(d, "ColumnCount"), QStringLiteral("<none>"));
    d.Dialogs().Answer(MsgAnswer::Yes);
    EXPECT_TRUE(d.Main().RequestClose());
}

// With KeepSortOrder off, the stored order e is not taken up: X is in force after the start, and
// closing writes X over the e.
TEST(CloseRequest, KeepSortOrderOffSavesTheXOrder) {
    HeadlessDriver d;
    d.WriteSettings(
        QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                       "\r\nNotDLLVersionCheck=True\r\nKeepSortOrder=False\r\nSortOrder=e\r\n"));
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(d.Main().SortOrderInForce(), QStringLiteral("X"));
    d.Main().RequestClose();
    EXPECT_EQ(Ini(d, "SortOrder"), QStringLiteral("X"));
}

namespace {
// Logs the calls in order, so a test can compare the whole list and notice an extra or missing
// one. The context holds a plain pointer to it, set before Start.
struct RecordingShares : NetworkShare {
    bool fail = false;
    QStringList calls;
    Result<void> Connect(const QString& share) override {
        calls << QStringLiteral("connect ") + share;
        // The call is logged before this check, so a failed attempt still shows in the list.
        if (fail) return Error{QStringLiteral("no route"), 1};
        return {};
    }
    Result<void> Disconnect(const QString& share) override {
        calls << QStringLiteral("disconnect ") + share;
        return {};
    }
};
}  // namespace

TEST(NetworkDrive, FailedConnectionIsReportedAndStartGoesOn) {
    HeadlessDriver d;
    RecordingShares shares;
    shares.fail = true;
    d.Context().shares = &shares;
    d.WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                   "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n"
                                   "NetServerPath=\\\\nas\\data\r\nNetDriveLetter=N\r\n"));
    ASSERT_TRUE(d.Start(QString()));
    // Comparing the whole list also proves that there was no second attempt. The share name
    // arrives as it stands in the ini file, with its backslashes.
    EXPECT_EQ(shares.calls, QStringList{QStringLiteral("connect \\\\nas\\data")});
    ASSERT_EQ(d.Dialogs().shown.size(), 1u);
    EXPECT_EQ(d.Dialogs().shown[0].text,
              QStringLiteral("ネットワークドライブの接続に失敗しました。\rPath : \\\\nas\\data\rDrive : N"));
    EXPECT_EQ(d.Dialogs().shown[0].caption, QStringLiteral("ネットワークドライブの接続 - Tarvik Filer"));
    // With no drive to go to, the program starts in the current directory.
    EXPECT_EQ(d.Main().StartDirectory(), d.Context().env.currentDir);
}

// Letter N is already among the volumes, so Start makes no connection. Closing disconnects the
// configured share all the same, although this run did not connect it.
TEST(NetworkDrive, AnExistingDriveIsNotConnectedAgainAndIsDisconnectedAtClose) {
    HeadlessDriver d;
    RecordingShares shares;
    d.Context().shares = &shares;
    Volume root, nas;
    root.letter = QLatin1Char('C');
    root.mountPoint = QStringLiteral("/");
    nas.letter = QLatin1Char('N');
    nas.mountPoint = QStringLiteral("/mnt/nas");
    d.Volumes().SetVolumes({root, nas});
    d.WriteSettings(QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                   "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n"
                                   "NetServerPath=smb://nas/data\r\nNetDriveLetter=N\r\n"));
    ASSERT_TRUE(d.Start(QString()));
    EXPECT_TRUE(shares.calls.isEmpty());
    d.Main().RequestClose();
    EXPECT_EQ(shares.calls, QStringList{QStringLiteral("disconnect smb://nas/data")});
}

// Backslash and slash forms both become smb addresses, with the path after the share kept; a name
// that already has a scheme comes back unchanged.
TEST(NetworkDrive, ShareNamesBecomeUris) {
    EXPECT_EQ(ShareUri(QStringLiteral("\\\\server\\share")), QStringLiteral("smb://server/share"));
    EXPECT_EQ(ShareUri(QStringLiteral("//server/share/dir")), QStringLiteral("smb://server/share/dir"));
    EXPECT_EQ(ShareUri(QStringLiteral("sftp://host/home")), QStringLiteral("sftp://host/home"));
}

namespace {
// Creates an empty index.html in the language's folder and returns its full path, which the caller
// expects to find in the greeting.
QString WriteManualPage(HeadlessDriver& d, const char* language) {
    const QString dir = d.Context().env.manualDir + QLatin1Char('/') + QLatin1String(language);
    QDir().mkpath(dir);
    QFile page(dir + QStringLiteral("/index.html"));
    page.open(QIODevice::WriteOnly);
    return page.fileName();
}
}  // namespace

TEST(StartRoutine, FirstRunGreetingNamesTheManualInTheUsersLanguage) {
    HeadlessDriver d;
    const QString english = WriteManualPage(d, "en");
    // The section has no Version key, so this still counts as a first run, while Japanese=False
    // selects the English text.
    d.WriteSettings(QStringLiteral("[Tarvik]\r\nJapanese=False\r\n"));
    ASSERT_TRUE(d.Start());
    ASSERT_GE(d.Dialogs().shown.size(), 1u);
    EXPECT_EQ(d.Dialogs().shown[0].text,
              QStringLiteral("This is the first start of Tarvik Filer.\rThe manual is at\r") + english);
    // Without a manual the greeting names nothing (no invented home page).
    HeadlessDriver bare;
    bare.WriteSettings(QString());
    ASSERT_TRUE(bare.Start());
    ASSERT_GE(bare.Dialogs().shown.size(), 1u);
    EXPECT_EQ(bare.Dialogs().shown[0].text, QStringLiteral("Tarvik Filerを初めて起動しましたね？"));
}

TEST(StartRoutine, RegistBesideTheSystemWideEntrySaysSoAndWritesNothing) {
    HeadlessDriver d;
    QTemporaryDir system;
    const QString entry = system.filePath(QStringLiteral("applications/tarvik-filer.desktop"));
    QDir().mkpath(QFileInfo(entry).path());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The relative entry comes first to show that it is skipped and the search goes on to the
    // absolute one.
    d.Context().env.dataDirs = {QStringLiteral("relative/ignored"), system.path()};
    const QString home = d.Context().env.homeDir;
    // This changes the environment of the whole test process, pointing the user's data directory
    // into the temporary home so that a stray write would land there and be seen below.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    EXPECT_FALSE(d.Start(QStringLiteral("/Regist")));
    // Removed before the next ASSERT, which could leave the test early and let the variable reach
    // later tests.
    qunsetenv("XDG_DATA_HOME");
    ASSERT_EQ(d.Dialogs().shown.size(), 1u);  // no question: there is nothing to do
    EXPECT_EQ(d.Dialogs().shown[0].caption, QStringLiteral("レジストリへの登録 - Tarvik Filer"));
    EXPECT_TRUE(d.Dialogs().shown[0].text.contains(entry));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/.local/share")));
}
