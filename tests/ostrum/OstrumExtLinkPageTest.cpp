/*
 * Works the page that edits the external links, a list of 100 entries kept in a file of its own,
 * one line for each. A line holds the extension in its first eight characters, a blank, and the
 * program from the tenth character on. The page shows one entry at a time, moving with previous
 * and next must keep what was typed, and OK writes the file if something changed.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>

#include "ostrum/OstrumFixture.h"
#include "platform/ListFile.h"
#include "settings_dialog/CUserPage7.h"

using F = OstrumFixture;

TEST(OstrumExtLinkPage, WithoutAFileOkWritesTheDefaults) {
    F f;
    // Page 6 is the link page. The link file itself is not created, so the page starts from its
    // default entries.
    f.WriteIni(QStringLiteral("ActivePage=6\r\n"));
    f.Run([](CPropertySheet& s) {
        EXPECT_EQ(F::Find<QLabel>(s, "entryNumber")->text(), QStringLiteral("1"));
        EXPECT_EQ(F::Find<QLineEdit>(s, "extension")->text(), QStringLiteral("S01"));
        EXPECT_FALSE(F::Find<QPushButton>(s, "previous")->isEnabled());
        F::Ok(s);
    });
    const auto lines = ReadListFile(f.Place().ExtLinkPath());
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines->size(), 100);
    EXPECT_EQ(lines->at(0), QStringLiteral("S01      ﾊﾟｽ貼 , Snibbet $P"));
    EXPECT_EQ(lines->at(1), QStringLiteral("S10      ごみ空, Rubbex /W=$W"));
    // Two entries have defaults; the other 98 are written as empty lines so that the file holds
    // all 100.
    for (int i = 2; i < 100; ++i) EXPECT_TRUE(lines->at(i).isEmpty());
}

TEST(OstrumExtLinkPage, AnUnchangedFileIsNotTouched) {
    F f;
    f.WriteIni(QStringLiteral("ActivePage=6\r\n"));
    // Two lines with bare newlines: a rewrite would make 100 lines of them, so it would show in
    // the bytes.
    ASSERT_TRUE(
        WriteFileAtomically(f.Place().ExtLinkPath(), QByteArray("TXT      less $C\nabc\n")).ok());
    const QDateTime before = QFileInfo(f.Place().ExtLinkPath()).lastModified();
    f.Run([](CPropertySheet& s) {
        EXPECT_EQ(F::Find<QLineEdit>(s, "program")->text(), QStringLiteral("less $C"));
        F::Find<QPushButton>(s, "next")->click();
        // A line of only three letters is shorter than 9 characters: an empty entry.
        EXPECT_EQ(F::Find<QLineEdit>(s, "extension")->text(), QString());
        // Moving to the next entry and back changes no text, so it must not count as an edit.
        F::Find<QPushButton>(s, "previous")->click();
        F::Ok(s);
    });
    QFile file(f.Place().ExtLinkPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("TXT      less $C\nabc\n"));
    // The time is compared as well, since writing the same bytes again would pass the check above.
    EXPECT_EQ(QFileInfo(f.Place().ExtLinkPath()).lastModified(), before);
}

TEST(OstrumExtLinkPage, EditsMovingAndLongExtensions) {
    F f;
    f.WriteIni(QStringLiteral("ActivePage=6\r\n"));
    ASSERT_TRUE(WriteListFile(f.Place().ExtLinkPath(), {QStringLiteral("S01      x")}).ok());
    f.Run([](CPropertySheet& s) {
        auto* ext = F::Find<QLineEdit>(s, "extension");
        auto* prog = F::Find<QLineEdit>(s, "program");
        auto* next = F::Find<QPushButton>(s, "next");
        next->click();
        ext->setText(QStringLiteral("LONGEXTENSION"));
        prog->setText(QStringLiteral("viewer $C   "));
        // Moving on stores the entry just typed: the extension is cut to eight characters and the
        // blanks after the program are dropped.
        next->click();
        ext->setText(QString());
        prog->setText(QStringLiteral("only program"));
        F::Find<QPushButton>(s, "previous")->click();
        // The field holds what the file keeps: eight characters.
        EXPECT_EQ(ext->text(), QStringLiteral("LONGEXTE"));
        EXPECT_EQ(prog->text(), QStringLiteral("viewer $C"));
        auto* page = static_cast<CUserPage7*>(s.Page(6));
        // The page is at index 1 here, so 98 clicks bring it to index 99, the last. The label
        // counts from one and shows 100.
        for (int i = 0; i < 98; ++i) next->click();
        EXPECT_EQ(page->Current(), 99);
        EXPECT_FALSE(next->isEnabled());
        EXPECT_EQ(F::Find<QLabel>(s, "entryNumber")->text(), QStringLiteral("100"));
        // No move follows this edit, so OK itself has to take over the fields of the current
        // entry.
        ext->setText(QStringLiteral("TXT"));
        prog->setText(QStringLiteral("less"));
        F::Ok(s);
    });
    const auto lines = ReadListFile(f.Place().ExtLinkPath());
    ASSERT_TRUE(lines.ok());
    // The file had a single line before; after an edit it is written with all 100 entries.
    ASSERT_EQ(lines->size(), 100);
    EXPECT_EQ(lines->at(0), QStringLiteral("S01      x"));
    EXPECT_EQ(lines->at(1), QStringLiteral("LONGEXTE viewer $C"));
    EXPECT_EQ(lines->at(2), QStringLiteral("only program"));
    EXPECT_EQ(lines->at(99), QStringLiteral("TXT      less"));
    // Read back the page's way, extension and program are what was typed.
    QString extension, program;
    CUserPage7::SplitLine(lines->at(1), extension, program);
    EXPECT_EQ(extension, QStringLiteral("LONGEXTE"));
    EXPECT_EQ(program, QStringLiteral("viewer $C"));
}
