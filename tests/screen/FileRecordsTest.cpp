/*
 * Stores FileEntry values in FileRecords and checks that they read back unchanged, whole through
 * At() and singly through the field accessors. Records are numbered from 0, unlike the entries of
 * the list. AppendFrom copies a record from one store to another, and SetTag changes a stored
 * record in place.
 */
#include <gtest/gtest.h>

#include "screen/FileRecords.h"
#include "support/QtPrinters.h"

namespace {

FileEntry Make(const QString& fileName, const QByteArray& rawName, uint64_t size, int64_t mtimeMs,
               uint32_t attributes, bool tag) {
    FileEntry e;
    e.fileName = fileName;
    e.rawName = rawName;
    e.size = size;
    e.mtimeMs = mtimeMs;
    e.attributes = attributes;
    e.tag = tag;
    return e;
}

// Comparing field by field makes a failure name the field that differs, and EXPECT lets the
// remaining fields be checked as well.
void ExpectSame(const FileEntry& a, const FileEntry& b) {
    EXPECT_EQ(a.fileName, b.fileName);
    EXPECT_EQ(a.rawName, b.rawName);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.mtimeMs, b.mtimeMs);
    EXPECT_EQ(a.attributes, b.attributes);
    EXPECT_EQ(a.tag, b.tag);
}

}  // namespace

// Every kind of name comes back as it went in, also after being copied to another list.
TEST(FileRecords, EntriesComeBackAsTheyWentIn) {
    // Each row strains the storage differently: a size beyond 32 bits, an empty name, a time
    // before 1970, a lone surrogate that valid UTF-8 cannot hold, and a name of 300 characters,
    // more than one byte can count. In the "bad" row the name has lost the byte 0xFF to a
    // replacement character, so only rawName still has it.
    const std::vector<FileEntry> cases = {
        Make("..", {}, 0, 0, Attr::Directory, false),
        Make("plain.txt", {}, 1234567890123ULL, 1700000000123, Attr::Archive, true),
        Make(QString(), {}, 0, -5000, 0, false),
        Make(QStringLiteral("日本語のファイル名.テキスト"), {}, 7, 1, Attr::ReadOnly | Attr::Hidden,
             false),
        Make(QStringLiteral("emoji \U0001F600.png"), {}, 1, 2, 0, true),
        Make(QString::fromUtf8("bad\xFF"
                               "name"),
             QByteArray("bad\xFF"
                        "name"),
             3, 4, 0, false),
        Make(QString(QChar(0xD800)) + QStringLiteral("lone"), {}, 5, 6, Attr::System, false),
        Make(QString(300, QLatin1Char('x')), {}, 8, 9, 0, false),
    };
    FileRecords records;
    for (const FileEntry& e : cases) records.Append(e);
    ASSERT_EQ(records.Size(), cases.size());
    FileRecords copy;
    // Copying from the back puts record i at position 7 - i of the eight, so a copy that kept the
    // source position would fail. The index is unsigned, so the loop stops at 0 and uses i - 1.
    for (size_t i = cases.size(); i > 0; --i) copy.AppendFrom(records, i - 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        // Adds the row number to failures, which ExpectSame would otherwise report without saying
        // which row was compared.
        SCOPED_TRACE(i);
        ExpectSame(records.At(i), cases[i]);
        ExpectSame(copy.At(cases.size() - 1 - i), cases[i]);
        EXPECT_EQ(records.FileName(i), cases[i].fileName);
        EXPECT_EQ(records.HasRawName(i), !cases[i].rawName.isEmpty());
        EXPECT_EQ(records.IsDirectory(i), cases[i].IsDirectory());
        EXPECT_EQ(records.FileSize(i), cases[i].size);
    }
}

TEST(FileRecords, TagsChangeOnlyTheirEntry) {
    FileRecords records;
    for (int i = 0; i < 3; ++i) records.Append(Make(QString::number(i), {}, 0, 0, 0, false));
    records.SetTag(1, true);
    EXPECT_FALSE(records.Tag(0));
    EXPECT_TRUE(records.Tag(1));
    EXPECT_FALSE(records.Tag(2));
    records.SetTag(1, false);
    EXPECT_FALSE(records.Tag(1));
    records.Clear();
    EXPECT_TRUE(records.Empty());
    // Clearing has to reset the name storage as well as the record count.
    EXPECT_EQ(records.NameBytes(), 0u);
}
