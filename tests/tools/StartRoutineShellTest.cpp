/*
 * Drives the start routine with its shell options through HeadlessDriver, which answers the
 * message boxes and records them. The fixture points XDG_DATA_HOME at a temporary directory, and
 * Prepare supplies the settings, the library table and the icon painter before Start is called.
 * Start returns false when the option was carried out and the program should end, and true when it
 * should go on. The desktop files are then read straight from the temporary directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "frontend/qt/ArchiveIconPainter.h"
#include "support/HeadlessDriver.h"
#include "tools/ToolTestSupport.h"

namespace {

// The start routine's "/Regist", "/DelReg" and "/About", with the desktop's data directory in
// a throw-away home.
class StartRoutineShellTest : public ::testing::Test {
  protected:
    // The variable is changed for the whole test process, so the old value is kept for TearDown.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("share")));
    }
    void TearDown() override {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing; testing for null restores both cases exactly.
        if (saved.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", saved);
    }
    // Must run before Start. The driver's context keeps a pointer to the fixture's probe, which
    // outlives the drivers made inside the tests.
    void Prepare(HeadlessDriver& d) {
        d.WriteSettings(
            QStringLiteral("[Tarvik]\r\nVersion=069.402\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n"));
        d.Context().libraries = &probe;
        d.Context().paintIcon = &ArchiveIconPainter::Png;
    }

    QTemporaryDir home;
    QByteArray saved;
    TableLibraryProbe probe{{{"UnLHA32.DLL", 267}}};
};

TEST_F(StartRoutineShellTest, RegistThenDelRegLeavesTheHomeAsItWas) {
    const auto before = TreeOf(home.path());
    {
        HeadlessDriver d;
        Prepare(d);
        // The answer is queued beforehand, because the question is asked while Start runs.
        d.Dialogs().Answer(MsgAnswer::Yes);
        EXPECT_FALSE(d.Start(QStringLiteral("/Regist")));
        // An ASSERT, since the checks below read the first recorded box.
        ASSERT_EQ(d.Dialogs().shown.size(), 1u);
        const MsgRequest& question = d.Dialogs().shown[0];
        EXPECT_EQ(
            question.text,
            QStringLiteral("Tarvik Filerを使いやすいようにフォルダやファイルと関連付けますか？"));
        EXPECT_EQ(question.caption, QStringLiteral("レジストリへの登録 - Tarvik Filer"));
        EXPECT_EQ(question.icon, MsgIcon::Stop);
        EXPECT_EQ(question.buttons, MsgButtons::YesNo);
        EXPECT_EQ(question.defaultButton, 1);
    }
    const QString entry = home.filePath("share/applications/tarvik-filer.desktop");
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The table knows UnLHA32 alone, so folders and LHA archives are the whole list.
    EXPECT_TRUE(text.contains("MimeType=inode/directory;application/x-lha;\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("/program/Tarvik\" %f\n")) << text.toStdString();
    {
        HeadlessDriver d;
        Prepare(d);
        d.Dialogs().Answer(MsgAnswer::Yes);
        EXPECT_FALSE(d.Start(QStringLiteral("/DelReg")));
        ASSERT_EQ(d.Dialogs().shown.size(), 1u);
        EXPECT_EQ(d.Dialogs().shown[0].text,
                  QStringLiteral("Tarvik Filerで作成されたレジストリの情報をすべて削除しますか？"));
        EXPECT_EQ(d.Dialogs().shown[0].caption,
                  QStringLiteral("レジストリの情報削除 - Tarvik Filer"));
    }
    // The temporary home was empty at first, so even the "share" directory has to be gone.
    EXPECT_EQ(TreeDiff(before, TreeOf(home.path())), "");
}

// After a No the routine changes nothing and lets the program start as usual. The lower-case
// "/delreg" shows that options are matched without regard to case.
TEST_F(StartRoutineShellTest, AnsweringNoStartsTheProgram) {
    for (const QString& option : {QStringLiteral("/Regist"), QStringLiteral("/delreg")}) {
        HeadlessDriver d;
        Prepare(d);
        d.Dialogs().Answer(MsgAnswer::No);
        EXPECT_TRUE(d.Start(option)) << option.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.filePath("share/applications")));
    }
}

TEST_F(StartRoutineShellTest, AboutShowsTheBoxAndEnds) {
    HeadlessDriver d;
    Prepare(d);
    QList<bool> shown;
    d.Context().showAbout = [&shown](bool japanese) { shown << japanese; };
    EXPECT_FALSE(d.Start(QStringLiteral("/about")));
    // Comparing the whole list checks that the box was asked for exactly once, and in Japanese.
    EXPECT_EQ(shown, QList<bool>{true});
    // The about box goes through its own callback, so no message box may be recorded.
    EXPECT_TRUE(d.Dialogs().shown.empty());
}

}  // namespace
