// The program's own information about a file, looked at through the file system it is given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "commands/FileOpTestSupport.h"
#include "commands/FileProperties.h"
#include "platform/FakeFailingFileSystem.h"
#include "support/RealFiles.h"

namespace {

// The texts by id, so that what the lines hold can be seen.
QString Message(int id) {
    if (id == 1802) return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8");
    return QStringLiteral("type%1").arg(id);
}

TEST(FileProperties, WhatCannotBeLookedAtIsTheSystemsReasonAndALinkWithoutTargetStaysALink) {
    QTemporaryDir tmp;
    WriteFile(tmp.filePath("f"), "12345");
    ASSERT_EQ(::symlink("f", QFile::encodeName(tmp.filePath("l")).constData()), 0);
    auto real = FileProperties::Text(RealFiles(), tmp.filePath("l"), Message);
    ASSERT_TRUE(real.ok());
    EXPECT_EQ(real->section(u'|', 2, 2), QStringLiteral("type1804 -> f"));

    FakeFailingFileSystem files(RealFiles());
    files.Fail(FakeFailingFileSystem::Looking, Bytes(tmp.filePath("f")), EACCES);
    files.Fail(FakeFailingFileSystem::Reading, Bytes(tmp.filePath("l")), EIO);
    auto refused = FileProperties::Text(files, tmp.filePath("f"), Message);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, EACCES);
    auto link = FileProperties::Text(files, tmp.filePath("l"), Message);
    ASSERT_TRUE(link.ok());
    EXPECT_EQ(link->section(u'|', 2, 2), QStringLiteral("type1804"));  // no target to name
}

}  // namespace
