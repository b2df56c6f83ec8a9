// The archive view through the whole program: an archive named on the command line, the file
// list's extraction, Japanese member names, refusals and the password form, on archives made at
// test time and libraries in the program's directory.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <filesystem>
#include <iostream>

#include "ArchiveFixtures.h"
#include "config/InputMode.h"
#include "grid/Vk.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

using namespace ArchiveFixtures;

namespace {

QString Quoted(const QString& path) { return u'"' + path + u'"'; }

// A file name exactly as the bytes on disk say (UTF-8), not as any locale would read them.
bool ExistsAsUtf8(const QString& path) {
    return std::filesystem::exists(std::filesystem::path(path.toUtf8().toStdString()));
}

bool LibraryHasEntry(const QString& file, const char* entry) {
    void* handle = ::dlopen(file.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    const bool found = ::dlsym(handle, entry) != nullptr;
    ::dlclose(handle);
    return found;
}

// The password form: answers from a queue and counts how often it was shown.
class QueuedPasswordForm : public PasswordForm {
  public:
    QueuedPasswordForm(QStringList& answers, int& shown) : answers_(answers), shown_(shown) {}
    QString Show(const PasswordTexts&) override {
        ++shown_;
        return answers_.isEmpty() ? QString() : answers_.takeFirst();
    }

  private:
    QStringList& answers_;
    int& shown_;
};

struct NubarEndToEnd : ::testing::Test {
    void SetUp() override {
        if (!LibrariesBuilt()) GTEST_SKIP() << "the archiver libraries are not built";
        Prepare(d);
    }

    // The libraries where the program finds them, and the folders of one run.
    void Prepare(HeadlessDriver& driver) {
        CopyLibraries(driver.ProgramDir());
        driver.WriteSettings(Settings());
        work = driver.Context().env.homeDir + QStringLiteral("/work");
        src = driver.Context().env.homeDir + QStringLiteral("/src");
        QDir().mkpath(work);
        QDir().mkpath(src);
    }

    static QString Settings(const QString& extra = {}) {
        return QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                              "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n") +
               extra;
    }

    HeadlessDriver d;
    QString work, src;
};

}  // namespace

TEST_F(NubarEndToEnd, JapaneseNamesShowAndExtractUnderUtf8Names) {
    struct Case {
        const char* label;
        bool utf8Flag;
        QByteArray first, second;  // 日本語.txt and フォルダ/表示.txt as stored
    };
    const Case cases[] = {
        {"CP932 without the UTF-8 flag", false, QByteArray::fromHex("93fa967b8cea2e747874"),
         QByteArray::fromHex("83748348838b835f2f955c8ea62e747874")},
        {"UTF-8 with the flag", true, QStringLiteral("日本語.txt").toUtf8(),
         QStringLiteral("フォルダ/表示.txt").toUtf8()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HeadlessDriver run;
        Prepare(run);
        const QString archive = work + QStringLiteral("/names.zip");
        ASSERT_TRUE(WriteStoredZip(archive, {{c.first, "one\n"}, {c.second, "two\n"}}, c.utf8Flag));
        const QString out = work + QStringLiteral("/out");
        QString rows, detailPath;
        run.Then([&] { rows = run.Row(4) + u'\n' + run.Row(5); });
        run.Vk(Vk::Down).Vk(Vk::Shift, 1);
        run.Then([&] { detailPath = run.Row(1); });
        run.Then([&] { run.Main().OnKeyUp(KeyEvent{Vk::Shift, 0, {}, false}); });
        run.Vk(Vk::Home);  // tag both
        run.Vk('U').Type(out).Vk(Vk::Return);
        QString result;
        run.Then([&] { result = run.Screen().Text(); });
        run.Vk(Vk::Space);
        run.Vk('Q');
        ASSERT_TRUE(run.Start(Quoted(archive)));
        EXPECT_TRUE(rows.contains(QStringLiteral("日本語"))) << rows;
        EXPECT_TRUE(rows.contains(QStringLiteral("表示"))) << rows;
        EXPECT_TRUE(detailPath.contains(QStringLiteral(": フォルダ/"))) << detailPath;
        EXPECT_TRUE(result.contains(QStringLiteral("ファイルを解凍します..."))) << result;
        EXPECT_TRUE(ExistsAsUtf8(out + QStringLiteral("/日本語.txt")));
        EXPECT_TRUE(ExistsAsUtf8(out + QStringLiteral("/フォルダ/表示.txt")));
        EXPECT_EQ(ReadFile(out + QStringLiteral("/フォルダ/表示.txt")), QByteArray("two\n"));
    }
}

TEST_F(NubarEndToEnd, DeletingFromA7zRemovesTheMemberAndFromASolidOneIsRefused) {
    struct Case {
        const char* name;
        const char* solid;
        int membersAfter;
        bool refused;
    };
    const Case cases[] = {{"plain.7z", "-ms=off", 1, false}, {"solid.7z", "-ms=on", 2, true}};
    // The library tells a solid archive by the compressed size it cannot give for it.
    const bool knowsSolid = LibraryHasEntry(d.ProgramDir() + QStringLiteral("/lib7-zip32.so"),
                                            "SevenZipGetArcCompressedSizeEx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refused && !knowsSolid) {
            std::cerr << "[ SKIPPED  ] " << c.name << ": 7-zip32 cannot tell a solid archive yet\n";
            continue;
        }
        HeadlessDriver run;
        Prepare(run);
        WriteFiles(src, {{"a.txt", "alpha alpha alpha\n"}, {"b.txt", "bravo bravo bravo\n"}});
        const QString archive = work + u'/' + QString::fromLatin1(c.name);
        ASSERT_TRUE(RunIn(src, QStringLiteral("7zz"),
                          {"a", "-bd", "-bso0", c.solid, archive, "a.txt", "b.txt"}));
        const QByteArray before = ReadFile(archive);
        int count = -1;
        run.Vk('D').Vk('Y');
        run.Then([&] {
            // The member count, the first figure of the head box's second row.
            const auto match = QRegularExpression(QStringLiteral(":\\s*(\\d+)")).match(run.Row(2));
            count = match.hasMatch() ? match.captured(1).toInt() : -1;
        });
        run.Vk('Q');
        ASSERT_TRUE(run.Start(Quoted(archive)));
        EXPECT_EQ(count, c.membersAfter);
        if (c.refused) {
            ASSERT_EQ(run.Dialogs().shown.size(), 1u);
            EXPECT_EQ(run.Dialogs().shown[0].text,
                      QStringLiteral("7Zipソリッド書庫はファイルの削除はできません。"));
            EXPECT_EQ(ReadFile(archive), before);
        } else {
            EXPECT_TRUE(run.Dialogs().shown.empty());
            EXPECT_NE(ReadFile(archive), before);
        }
    }
}

TEST_F(NubarEndToEnd, AnArchiveNamedAtStartOpensTheViewAndTheListComesBackOnIt) {
    WriteFiles(src, {{"a.txt", "alpha\n"}});
    ASSERT_TRUE(MakeLzh(d.ProgramDir(), work + QStringLiteral("/first.lzh"), src, {"a.txt"}));
    WriteFiles(work, {{"another.txt", "x"}, {"zlast.txt", "y"}});
    int modeInView = -1, modeAfter = -1;
    QString row1, cursorFile, listDir;
    d.Then([&] {
        modeInView = d.Main().InputMode;
        row1 = d.Row(1);
    });
    d.Vk('Q');
    d.Then([&] {
        modeAfter = d.Main().InputMode;
        const int active = d.Main().List().ActiveFile();
        cursorFile = d.Main().Table().Entry(active).fileName;
        listDir = d.Main().ListDirectory();
    });
    ASSERT_TRUE(d.Start(Quoted(work + QStringLiteral("/first.lzh"))));
    EXPECT_EQ(modeInView, InputMode::ArchiveMaintenance);
    EXPECT_TRUE(row1.contains(QStringLiteral(": first.lzh"))) << row1;
    EXPECT_EQ(modeAfter, InputMode::FileList);
    EXPECT_EQ(cursorFile, QStringLiteral("first.lzh"));
    EXPECT_EQ(listDir, work);
    EXPECT_FALSE(d.Main().Closed());
}

TEST_F(NubarEndToEnd, WithoutUseNubarAnArchiveNamedAtStartIsOnlyTheCursorFile) {
    d.WriteSettings(Settings(QStringLiteral("UseNubar=False\r\n")));
    WriteFiles(src, {{"a.txt", "alpha\n"}});
    ASSERT_TRUE(MakeLzh(d.ProgramDir(), work + QStringLiteral("/first.lzh"), src, {"a.txt"}));
    int mode = -1;
    QString cursorFile;
    d.Then([&] {
        mode = d.Main().InputMode;
        cursorFile = d.Main().Table().Entry(d.Main().List().ActiveFile()).fileName;
    });
    ASSERT_TRUE(d.Start(Quoted(work + QStringLiteral("/first.lzh"))));
    EXPECT_EQ(mode, InputMode::FileList);
    EXPECT_EQ(cursorFile, QStringLiteral("first.lzh"));
}

TEST_F(NubarEndToEnd, ThePasswordIsAskedOncePerExtractionAndAWrongOneReportedOnce) {
    // More members than one batch of the extraction holds.
    std::vector<std::pair<QString, QByteArray>> files;
    QStringList names;
    for (int i = 0; i < 70; ++i) {
        const QString name = QStringLiteral("m%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        files.push_back({name, "member " + QByteArray::number(i) + "\n"});
        names << name;
    }
    WriteFiles(src, files);
    ASSERT_TRUE(RunIn(src, QStringLiteral("zip"),
                      QStringList{"-q", "-P", "opensesame", "../work/locked.zip"} + names));
    d.WriteSettings(Settings(QStringLiteral("UseNubar=False\r\n")));
    QStringList answers;
    int shown = 0;
    d.Context().createPasswordForm = [&] {
        return std::make_unique<QueuedPasswordForm>(answers, shown);
    };
    d.WaitOutBusyWork(true);
    const QString good = work + QStringLiteral("/good"), bad = work + QStringLiteral("/bad");
    QDir().mkpath(good);
    QDir().mkpath(bad);
    QString wrongResult;
    int shownAfterWrong = 0;
    d.Then([&] { answers = {QStringLiteral("wrong"), QStringLiteral("wrong")}; });
    d.Vk('U').Type(bad).Vk(Vk::Return);
    d.Then([&] {
        wrongResult = d.Screen().Text();
        shownAfterWrong = shown;
    });
    d.Vk(Vk::Space);
    d.Then([&] { answers = {QStringLiteral("opensesame"), QStringLiteral("wrong")}; });
    d.Vk('U').Type(good).Vk(Vk::Return);
    d.Vk(Vk::Space);
    ASSERT_TRUE(d.Start(Quoted(work + QStringLiteral("/locked.zip"))));
    EXPECT_EQ(shownAfterWrong, 1);
    EXPECT_EQ(wrongResult.count(QStringLiteral("格納ﾌｧｲﾙにﾊﾟｽﾜｰﾄﾞがかかっています。")), 1)
        << wrongResult;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(QDir(good).entryList({"m*.txt"}, QDir::Files).size(), 70);
    EXPECT_EQ(ReadFile(good + QStringLiteral("/m69.txt")), QByteArray("member 69\n"));
}
