/*
 * Checks the table that remembers a sort order for each directory. Record appends an entry as
 * path, colon and letter, Lookup finds it by path, and Read and Save move the table from and to a
 * list file. The entries stand from oldest to newest, which decides what is dropped when the table
 * is full.
 */
#include "screen/SortOrderList.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ListFile.h"
#include "support/QtPrinters.h"

TEST(SortOrderList, RecordReplacesWithoutRegardToCase) {
    SortOrderList list;
    list.Record(QStringLiteral("/Work"), QStringLiteral("s"));
    list.Record(QStringLiteral("/other/"), QStringLiteral("e"));
    list.Record(QStringLiteral("/work/"), QStringLiteral("N"));
    // A trailing slash does not count, and the replaced entry moves to the end as the newest.
    EXPECT_EQ(list.Items(), (QStringList{"/other:e", "/work:N"}));
    EXPECT_EQ(list.Lookup(QStringLiteral("/WORK")), QStringLiteral("N"));
    EXPECT_EQ(list.Lookup(QStringLiteral("/nowhere")), QString());
    // The root is nothing but a slash and must still be found.
    list.Record(QStringLiteral("/"), QStringLiteral("d"));
    EXPECT_EQ(list.Lookup(QStringLiteral("/")), QStringLiteral("d"));
}

TEST(SortOrderList, KeepsTheNewest256) {
    SortOrderList list;
    // One more than the limit, so just /d0 is pushed out.
    for (int i = 0; i < 257; ++i) list.Record(QStringLiteral("/d%1").arg(i), QStringLiteral("n"));
    EXPECT_EQ(list.Items().size(), 256);
    EXPECT_EQ(list.Lookup(QStringLiteral("/d0")), QString());
    EXPECT_EQ(list.Lookup(QStringLiteral("/d1")), QStringLiteral("n"));
}

TEST(SortOrderList, ReadsTheFileWithItsRules) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tarvik.SOD"));
    // "/A:b" repeats "/a:b" in other case, so "/later:d" is not reached.
    ASSERT_TRUE(WriteListFile(path, {"/a:b:s", "no colon here", "", "/c:e", "/A:b:N", "/later:d"}).ok());
    SortOrderList list;
    list.Read(path);
    // The key is the text before the last ":"; a repeated key ends the reading.
    EXPECT_EQ(list.Items(), (QStringList{"/a:b:s", "/c:e"}));
    EXPECT_EQ(list.Lookup(QStringLiteral("/a:b")), QStringLiteral("s"));
}

TEST(SortOrderList, SaveRoundTripsAndAnEmptyTableLeavesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tarvik.SOD"));
    SortOrderList empty;
    ASSERT_TRUE(WriteListFile(path, {"/kept:s"}).ok());
    // Reports success without writing.
    EXPECT_TRUE(empty.Save(path).ok());
    SortOrderList check;
    check.Read(path);
    EXPECT_EQ(check.Items(), (QStringList{"/kept:s"}));

    SortOrderList list;
    list.Record(QStringLiteral("/x"), QStringLiteral("D"));
    EXPECT_TRUE(list.Save(path).ok());
    SortOrderList again;
    again.Read(path);
    EXPECT_EQ(again.Items(), (QStringList{"/x:D"}));

    SortOrderList missing;
    missing.Read(dir.filePath(QStringLiteral("none.SOD")));
    EXPECT_TRUE(missing.Items().isEmpty());
}
