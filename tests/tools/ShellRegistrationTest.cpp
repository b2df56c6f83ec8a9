/*
 * Registers the program with a desktop data directory inside a throw-away home and checks the
 * files that appear, then unregisters and checks that they go again. Make hands ShellRegistration
 * its paths, a probe table saying which archive libraries exist, the helper runner and the icon
 * painter, so each test chooses the libraries it needs. The undo tests take a TreeOf snapshot
 * before Register and compare it with TreeDiff after Unregister. Checks on the generated MIME and
 * desktop databases depend on two external tools, and SetUp notes when one is missing. Exec
 * quoting and icon painting are tested apart, without the home.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "platform/shell/HelperRunner.h"
#include "platform/shell/ShellRegistration.h"
#include "frontend/qt/ArchiveIconPainter.h"
#include "tools/ToolTestSupport.h"

namespace {

// Each test gets a new instance and so a home of its own; the registrations below are made with
// dataHome, which lies inside it.
class ShellRegistrationTest : public ::testing::Test {
  protected:
    // The databases are built by two external tools. missingTool stays null when both are found;
    // when both are absent it names the last one looked for, update-desktop-database.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        dataHome = home.filePath(".local/share");
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", dataHome);
        env.insert("PATH", qEnvironmentVariable("PATH"));
        for (const char* tool : {"update-mime-database", "update-desktop-database"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) missingTool = tool;
    }
    // The program path holds a blank and a dollar sign on purpose, so the Exec line cannot come
    // out right without quoting. With the default empty path list no RK type is expected, although
    // a name for the RK tool is always given.
    ShellRegistration Make(LibraryProbe& probe, const QString& rk = "RK.EXE",
                           QStringList path = {}) {
        return ShellRegistration({dataHome, "/opt/tarvik $1/Tarvik", "Tarvik Filer", rk, path},
                                 probe, runner, &ArchiveIconPainter::Png);
    }
    // A file that cannot be opened reads as empty, so a missing file makes the content checks fail
    // instead of ending the test.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // QFile does not create directories, hence mkpath first. The file is closed on return, so
    // helper tools started afterwards see the whole text. A failed ASSERT leaves only this helper,
    // not the calling test.
    static void Write(const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Returns the value with its closing semicolon; 9 is the length of "MimeType=". No such line,
    // or no file, gives an empty string.
    QString MimeTypesLine() {
        for (const QByteArray& line :
             Read(dataHome + "/applications/tarvik-filer.desktop").split('\n'))
            if (line.startsWith("MimeType=")) return QString::fromUtf8(line.mid(9));
        return {};
    }

    QTemporaryDir home;
    QString dataHome;
    QProcessEnvironment env;
    ProcessHelperRunner runner{QProcessEnvironment::systemEnvironment()};
    const char* missingTool = nullptr;
};

TEST_F(ShellRegistrationTest, RegistersFoldersAndArchiveTypesWithFoundLibraries) {
    // Only UnLHA32 and an old Tar32 without BZ2Lib: bzip2 archives stay out.
    TableLibraryProbe probe({{"UnLHA32.DLL", 268}, {"Tar32.DLL", 49}});
    auto offered = Make(probe).Register();
    ASSERT_TRUE(offered) << offered.error().message.toStdString();
    // The comparison covers the order too: folders come first, then the types in a fixed sequence.
    EXPECT_EQ(*offered, QStringList({"inode/directory", "application/x-lha", "application/x-tar",
                                     "application/x-compressed-tar", "application/x-tarz",
                                     "application/gzip", "application/x-compress"}));
    // Every type is followed by a semicolon, the last one included, as lists in desktop entries
    // are written.
    EXPECT_EQ(MimeTypesLine(), offered->join(';') + ';');
    const QByteArray entry = Read(dataHome + "/applications/tarvik-filer.desktop");
    // The file holds two backslashes before the dollar sign: one level of escaping is undone when
    // the entry's value is read, the next when the Exec line is split into arguments.
    EXPECT_TRUE(entry.contains("Exec=\"/opt/tarvik \\\\$1/Tarvik\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("Name=Tarvik Filer\n"));
    const QByteArray package = Read(dataHome + "/mime/packages/tarvik-filer.xml");
    EXPECT_TRUE(package.contains(
        "<mime-type type=\"application/x-lha\">\n    <icon name=\"tarvik-filer-archive-111\"/>"))
        << package.toStdString();
    EXPECT_FALSE(package.contains("bzip"));
    // Icon 116 is painted because Tar32 is present; 112 further down must be absent, as no library
    // in the table calls for it.
    const QImage icon(dataHome + "/icons/hicolor/48x48/mimetypes/tarvik-filer-archive-116.png");
    EXPECT_EQ(icon.size(), QSize(48, 48));
    EXPECT_TRUE(QFileInfo::exists(dataHome + "/icons/hicolor/32x32/apps/tarvik-filer.png"));
    EXPECT_FALSE(QFileInfo::exists(dataHome +
                                   "/icons/hicolor/48x48/mimetypes/tarvik-filer-archive-112.png"));
    // Without the tools nothing generates these two files, so only this part is left out and the
    // checks above still count.
    if (!missingTool) {
        // The databases know: the user's MIME database points the type at our icon.
        EXPECT_TRUE(
            Read(dataHome + "/mime/icons").contains("application/x-lha:tarvik-filer-archive-111"));
        EXPECT_TRUE(Read(dataHome + "/applications/mimeinfo.cache")
                        .contains("inode/directory=tarvik-filer.desktop;"));
    }
    // mimeapps.list holds the user's own choice of default programs. Registering offers the
    // program for the types but must not make it the default.
    EXPECT_FALSE(QFileInfo::exists(dataHome + "/applications/mimeapps.list"));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(".config/mimeapps.list")));
}

// RK is not a library but a program looked up in the path list: an executable named "rk" in a
// temporary directory is enough for the configured name RK.EXE to be found.
TEST_F(ShellRegistrationTest, TypesTheDesktopDoesNotKnowAreDefinedByUs) {
    QTemporaryDir bin;
    WriteExecutable(bin.filePath("rk"), "#!/bin/sh\n");
    TableLibraryProbe probe({{"UnGCA32.DLL", 11}, {"Tar32.DLL", 250}});
    auto offered = Make(probe, "RK.EXE", {bin.path()}).Register();
    ASSERT_TRUE(offered);
    EXPECT_TRUE(offered->contains("application/x-gca-compressed"));
    EXPECT_TRUE(offered->contains("application/x-rk-compressed"));
    EXPECT_TRUE(offered->contains("application/x-bzip"));  // a new Tar32 does bzip2 itself
    const QByteArray package = Read(dataHome + "/mime/packages/tarvik-filer.xml");
    // A type that the desktop lacks needs a description and a file name pattern in our package, or
    // *.gca files would not be recognised at all.
    EXPECT_TRUE(
        package.contains("<comment>GCA Archive File</comment>\n    <glob pattern=\"*.gca\"/>"))
        << package.toStdString();
    EXPECT_TRUE(package.contains("<comment>RK Archive File</comment>"));
}

// With no archive type to describe, the MIME package is not written at all, not even as an empty
// one.
TEST_F(ShellRegistrationTest, WithoutLibrariesOnlyFoldersAreOffered) {
    TableLibraryProbe probe;
    auto offered = Make(probe).Register();
    ASSERT_TRUE(offered);
    EXPECT_EQ(*offered, QStringList{"inode/directory"});
    EXPECT_FALSE(QFileInfo::exists(dataHome + "/mime/packages/tarvik-filer.xml"));
}

// The home starts empty, so Unregister must also remove the directories that Register made: a
// left-over .local would show up as "new: /.local".
TEST_F(ShellRegistrationTest, UnregisterLeavesAnEmptyHomeAsItWas) {
    const auto before = TreeOf(home.path());
    TableLibraryProbe probe({{"UnLHA32.DLL", 268}, {"UnZip32.DLL", 600}, {"7-zip32.DLL", 920}});
    ShellRegistration shell = Make(probe);
    ASSERT_TRUE(shell.Register());
    // Makes sure Register wrote something; otherwise the last comparison would hold without
    // Unregister doing anything.
    EXPECT_NE(TreeDiff(before, TreeOf(home.path())), "");
    ASSERT_TRUE(shell.Unregister());
    EXPECT_EQ(TreeDiff(before, TreeOf(home.path())), "");
}

TEST_F(ShellRegistrationTest, UnregisterLeavesAnInhabitedHomeAsItWas) {
    if (missingTool) GTEST_SKIP() << missingTool << " is not installed";
    // Another program's desktop entry, MIME package and icons, with their databases built.
    Write(dataHome + "/applications/other.desktop",
          "[Desktop Entry]\nType=Application\nName=Other\nExec=other "
          "%f\nMimeType=application/zip;\n");
    Write(dataHome + "/mime/packages/other.xml",
          "<?xml version=\"1.0\"?>\n<mime-info "
          "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
          "  <mime-type type=\"application/x-other\"><glob "
          "pattern=\"*.oth\"/></mime-type>\n</mime-info>\n");
    Write(dataHome + "/icons/hicolor/48x48/apps/other.png", ArchiveIconPainter::Png(0, 48));
    // A foreign file sits exactly where the LHA icon would go. Register must not overwrite it, and
    // Unregister must not take it for one of its own.
    Write(dataHome + "/icons/hicolor/48x48/mimetypes/tarvik-filer-archive-111.png", "not ours");
    // The databases are built before the snapshot, so they belong to the state to be restored:
    // after Unregister they must have the same bytes as now.
    runner.Run("update-mime-database", {dataHome + "/mime"});
    runner.Run("update-desktop-database", {dataHome + "/applications"});
    const auto before = TreeOf(home.path());

    TableLibraryProbe probe({{"UnLHA32.DLL", 268}, {"Cab32.DLL", 98}});
    ShellRegistration shell = Make(probe);
    ASSERT_TRUE(shell.Register());
    EXPECT_EQ(Read(dataHome + "/icons/hicolor/48x48/mimetypes/tarvik-filer-archive-111.png"),
              QByteArray("not ours"));
    EXPECT_TRUE(Read(dataHome + "/applications/mimeinfo.cache").contains("tarvik-filer.desktop"));
    ASSERT_TRUE(shell.Unregister());
    EXPECT_EQ(TreeDiff(before, TreeOf(home.path())), "");
}

// Registering again must leave the same bytes behind, and one Unregister must still be enough to
// undo both.
TEST_F(ShellRegistrationTest, RegisteringTwiceAndChangedFiles) {
    TableLibraryProbe probe({{"UnLHA32.DLL", 268}});
    ShellRegistration shell = Make(probe);
    const auto before = TreeOf(home.path());
    ASSERT_TRUE(shell.Register());
    const auto once = TreeOf(home.path());
    ASSERT_TRUE(shell.Register());
    EXPECT_EQ(TreeDiff(once, TreeOf(home.path())), "");
    // A file the user changed since is no longer only ours: it stays.
    Write(shell.DesktopEntryPath(), "[Desktop Entry]\nName=Mine\n");
    ASSERT_TRUE(shell.Unregister());
    EXPECT_EQ(Read(shell.DesktopEntryPath()), QByteArray("[Desktop Entry]\nName=Mine\n"));
    // The manifest goes even though the changed entry was kept.
    EXPECT_FALSE(QFileInfo::exists(shell.ManifestPath()));
    // The kept file also kept its directories, so the test clears them itself, deepest first,
    // because rmdir removes only empty ones.
    QFile::remove(shell.DesktopEntryPath());
    for (const QString& dir : {dataHome + "/applications", dataHome, home.filePath(".local")})
        QDir().rmdir(dir);
    EXPECT_EQ(TreeDiff(before, TreeOf(home.path())), "");
    // Nothing registered: nothing to do.
    EXPECT_TRUE(shell.Unregister());
}

// The argument is put in double quotes even when nothing in it needs them. A percent sign is
// doubled, since a single one starts a field code. A quote, dollar sign or backtick gets two
// backslashes in front, and a backslash becomes four, because the escape is itself escaped for the
// file.
TEST_F(ShellRegistrationTest, ExecArgumentQuoting) {
    EXPECT_EQ(ShellRegistration::DesktopExecQuote("/usr/bin/tarvik"),
              QString("\"/usr/bin/tarvik\""));
    EXPECT_EQ(ShellRegistration::DesktopExecQuote("/a b/100%/x"), QString("\"/a b/100%%/x\""));
    EXPECT_EQ(ShellRegistration::DesktopExecQuote("/a\"$`\\"),
              QString("\"/a\\\\\"\\\\$\\\\`\\\\\\\\\""));
}

TEST(ArchiveIconPainterTest, EveryIconPaints) {
    for (int icon : {0, 111, 112, 113, 114, 115, 116}) {
        for (int size : {16, 48}) {
            const QImage image = QImage::fromData(ArchiveIconPainter::Png(icon, size), "PNG");
            // Bytes that are no PNG give a null image of size 0 x 0, so this checks the decoding
            // as well as the size.
            EXPECT_EQ(image.size(), QSize(size, size)) << icon;
        }
    }
    // An unknown icon number gives empty data, not a substitute picture.
    EXPECT_TRUE(ArchiveIconPainter::Png(117, 16).isEmpty());
}

}  // namespace
