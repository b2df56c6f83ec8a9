/*
 * Checks how files are sorted into console programs, windowed programs and non-programs, and the
 * separate test for a program image. Samples are small files made in a temporary directory, plus
 * this test program and /bin/true. The last test makes the file system refuse one kind of call at
 * a time, which must give the answer for a non-program.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/FakeFailingFileSystem.h"
#include "platform/NativePath.h"
#include "platform/ProgramKind.h"
#include "support/RealFiles.h"
#include "support/TestScripts.h"

namespace {

TEST(ProgramKindTest, KindsOfFiles) {
    QTemporaryDir dir;
    const QString script = WriteScript(dir.path(), "run.sh", "echo hi");
    const QString text = WriteFile(dir.path(), "notes.txt", "hello", true);
    const QString plain = WriteFile(dir.path(), "script.sh", "#!/bin/sh\n", false);
    // Only the four magic bytes, with no header after them. The literal is split because the E
    // would otherwise be read as another hex digit of \x7f.
    const QString fakeElf = WriteFile(dir.path(), "short",
                                      QByteArray("\x7f"
                                                 "ELF",
                                                 4),
                                      true);
    EXPECT_EQ(DetectProgramKind(RealFiles(), script), ProgramKind::Console);
    EXPECT_EQ(DetectProgramKind(RealFiles(), text), ProgramKind::NotProgram)
        << "an execute bit alone (files on FAT) does not make a program";
    EXPECT_EQ(DetectProgramKind(RealFiles(), plain), ProgramKind::NotProgram);
    EXPECT_EQ(DetectProgramKind(RealFiles(), fakeElf), ProgramKind::Console)
        << "truncated ELF: no GUI found";
    EXPECT_EQ(DetectProgramKind(RealFiles(), dir.path()), ProgramKind::NotProgram);
    EXPECT_EQ(DetectProgramKind(RealFiles(), dir.filePath("missing")), ProgramKind::NotProgram);
    // The image test goes by content: this file has a #! line but no execute bit, and the text
    // file is the reverse. DetectProgramKind wants both.
    EXPECT_TRUE(HasProgramImage(RealFiles(), plain));
    EXPECT_FALSE(HasProgramImage(RealFiles(), text));
}

TEST(ProgramKindTest, ScriptWhoseNameIsNotUtf8) {
    QTemporaryDir dir;
    const QString script = WriteScript(dir.path(), "run.sh", "echo hi");
    // The byte 0xFF never occurs in valid UTF-8. The name is built from raw bytes, so no text
    // conversion can alter it.
    const QByteArray raw = QFile::encodeName(dir.path()) + "/run\xFF.sh";
    ASSERT_EQ(::rename(QFile::encodeName(script).constData(), raw.constData()), 0);
    // The decoded path has to lead back to the very same bytes, or the file would not be found and
    // would count as no program.
    EXPECT_EQ(DetectProgramKind(RealFiles(), DecodePath(raw)), ProgramKind::Console);
    EXPECT_TRUE(HasProgramImage(RealFiles(), DecodePath(raw)));
    ::unlink(raw.constData());
}

TEST(ProgramKindTest, ElfLinkedToAGuiToolkitIsWindowed) {
    // This test program links the Qt GUI libraries; /bin/true does not.
    EXPECT_EQ(DetectProgramKind(RealFiles(), QCoreApplication::applicationFilePath()),
              ProgramKind::Windowed);
    EXPECT_EQ(DetectProgramKind(RealFiles(), "/bin/true"), ProgramKind::Console);
}

// What the file system refuses (a look, the open, the first read) makes no program of it.
TEST(ProgramKind, AProgramThatCannotBeLookedAtOpenedOrReadIsNone) {
    for (const unsigned calls :
         {unsigned(FakeFailingFileSystem::Looking), unsigned(FakeFailingFileSystem::Opening),
          unsigned(FakeFailingFileSystem::Reading)}) {
        FakeFailingFileSystem files(RealFiles());
        // The test above finds /bin/true to be a console program, so any other answer here comes
        // from the injected error.
        files.Fail(calls, "/bin/true", EIO);
        EXPECT_EQ(DetectProgramKind(files, "/bin/true"), ProgramKind::NotProgram) << calls;
        // Shows that the fault was really hit, and so that detection does make this kind of call.
        EXPECT_GE(files.Failures(), 1) << calls;
    }
}

}  // namespace
