/*
 * Checks the command history from both ends: the box that lists stored lines and answers the
 * chosen one, and the method that adds a line to the history file. Both work on the same .HIS list
 * file, so the tests write or read that file directly to see one side without the other.
 */
#include <gtest/gtest.h>

#include "boxes/BoxChecks.h"
#include "boxes/ListFiles.h"
#include "boxes/cCmdHistoryBox.h"
#include "boxes/cPathHistoryBox.h"
#include "grid/Vk.h"
#include "platform/ListFile.h"
#include "support/FakeBoxHost.h"
#include "support/QtPrinters.h"

namespace {

TEST(cCmdHistoryBox, ShowsCommandLinesCutToSixtyCells) {
    // 75 characters, of which the box has room for the first 60: "make " and 55 letters.
    const QString longLine = QStringLiteral("make ") + QString(70, u'a');
    FakeBoxHost d;
    int mode = -1;
    QString answer;
    bool editorCalled = false;
    // Stands in for the editor and records a call, which proves that Shift+Enter didn't open it.
    d.Context().boxes.editFile = [&](BoxHost&, const QString&) { return editorCalled = true; };
    d.Then([&] {
        EXPECT_TRUE((WriteListFile(ListFilePath(d.Places(), QStringLiteral(".HIS")),
                                   {longLine, QStringLiteral("ls -l")}))
                        .ok());
        cCmdHistoryBox box(d.Main(), d.Places());
        answer = box.Show();
    });
    d.Then([&] {
        mode = d.Main().CurrentInputMode();
        Surface& area = BoxArea(d, QStringLiteral("picWindow"));
        EXPECT_TRUE(area.RowText(0).startsWith(QStringLiteral("╭── コマンド・ヒストリー ─")))
            << area.RowText(0).toStdString();
        // Reads one cell more than the 60 shown: the blank at the end proves that the line was cut
        // there.
        EXPECT_EQ(area.RowText(2).mid(3, 61), longLine.left(60) + u' ');
        EXPECT_EQ(area.RowText(3).mid(3, 6), QStringLiteral("ls -l "));
    });
    // Shift+Enter belongs to the path history only.
    d.Vk(Vk::Return, 1).Vk(Vk::Down).Vk(Vk::Return);
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(mode, 8);
    EXPECT_FALSE(editorCalled);
    EXPECT_EQ(answer, QStringLiteral("ls -l"));
}

TEST(cCmdHistoryBox, AddCmdHistoryKeepsFortyFiveMostRecentFirst) {
    FakeBoxHost d;
    d.Then([&] {
        // A new box for each line, so the history has to survive in the file. The 46th line pushes
        // out "cmd 1". Adding "cmd 30" again moves it to the front instead of storing it twice,
        // and the blank line is not stored, which leaves 45 with "cmd 2" last.
        for (int i = 1; i <= 46; ++i)
            cCmdHistoryBox(d.Main(), d.Places()).AddCmdHistory(QStringLiteral("cmd %1").arg(i));
        cCmdHistoryBox(d.Main(), d.Places()).AddCmdHistory(QStringLiteral("cmd 30"));
        cCmdHistoryBox(d.Main(), d.Places()).AddCmdHistory(QStringLiteral("   "));
        auto lines = ReadListFile(ListFilePath(d.Places(), QStringLiteral(".HIS")));
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), 45);
        EXPECT_EQ(lines->at(0), QStringLiteral("cmd 30"));
        EXPECT_EQ(lines->at(1), QStringLiteral("cmd 46"));
        EXPECT_EQ(lines->last(), QStringLiteral("cmd 2"));
        EXPECT_EQ(lines->count(QStringLiteral("cmd 30")), 1);
    });
    ASSERT_TRUE(d.Run());
}

}  // namespace
