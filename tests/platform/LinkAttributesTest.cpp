// Attributes and time stamps set on a symbolic link must never reach the file it points to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/FileAttributes.h"
#include "platform/FileTimes.h"
#include "support/RealFiles.h"

namespace {

// Each test gets its own directory with an empty file elsewhere/target and a symbolic link
// here/link to it, kept as encoded byte paths.
class LinkAttributesTest : public ::testing::Test {
  protected:
    QTemporaryDir tmp;
    QByteArray outside, link;

    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        QDir().mkpath(tmp.filePath("elsewhere"));
        QDir().mkpath(tmp.filePath("here"));
        outside = QFile::encodeName(tmp.filePath("elsewhere/target"));
        link = QFile::encodeName(tmp.filePath("here/link"));
        QFile f(QFile::decodeName(outside));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // Set outright, because the mode of a newly created file depends on the umask.
        ASSERT_EQ(::chmod(outside.constData(), 0644), 0);
        // A relative link resolves from its own directory, so from here/ it reaches
        // elsewhere/target.
        ASSERT_EQ(::symlink("../elsewhere/target", link.constData()), 0);
    }
    // The mask drops the file type bits, leaving a value comparable with 0644. If stat fails, the
    // zeroed struct gives 0 and the comparison fails.
    mode_t TargetMode() const {
        struct stat st {};
        ::stat(outside.constData(), &st);
        return st.st_mode & 07777;
    }
};

TEST_F(LinkAttributesTest, ReadOnlyOnALinkIsRefusedAndTheTargetKeepsItsMode) {
    auto current = ReadAttributes(RealFiles(), link);
    ASSERT_TRUE(current);
    for (uint32_t bit :
         {uint32_t(Attr::ReadOnly), uint32_t(Attr::System), uint32_t(Attr::Archive)}) {
        SCOPED_TRACE(bit);
        // XOR flips the bit whatever its present state, so each request is a real change.
        auto written = WriteAttributes(RealFiles(), link, *current ^ bit);
        ASSERT_FALSE(written);
        EXPECT_TRUE(written.error().message.contains("symbolic link"))
            << written.error().message.toStdString();
        EXPECT_EQ(TargetMode(), 0644u);
        // current was read through the link, so this also requires link and target to report the
        // same attributes.
        EXPECT_EQ(*ReadAttributes(RealFiles(), outside), *current);
    }
}

TEST_F(LinkAttributesTest, UnchangedAttributesOnALinkAreNoError) {
    auto current = ReadAttributes(RealFiles(), link);
    ASSERT_TRUE(current);
    EXPECT_TRUE(WriteAttributes(RealFiles(), link, *current));
}

TEST_F(LinkAttributesTest, TimeStampsAreSetOnTheLinkItself) {
    auto before = ReadFileTimes(RealFiles(), outside);
    ASSERT_TRUE(before);
    // A moment in 2001, which the target created just now cannot already carry.
    const FileStamp stamp{1000000000, 123456789};
    ASSERT_TRUE(WriteFileTimes(RealFiles(), link, stamp, stamp));
    auto target = ReadFileTimes(RealFiles(), outside);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->write, before->write);
    // Reading must not follow the link either, or it would return the target's time.
    auto own = ReadFileTimes(RealFiles(), link);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->write, stamp);
}

}  // namespace
