#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/NativePath.h"
#include "platform/ProgramKind.h"
#include "support/TestScripts.h"

namespace {

TEST(ProgramKindTest, KindsOfFiles) {
    QTemporaryDir dir;
    const QString script = WriteScript(dir.path(), "run.sh", "echo hi");
    const QString text = WriteFile(dir.path(), "notes.txt", "hello", true);
    const QString plain = WriteFile(dir.path(), "script.sh", "#!/bin/sh\n", false);
    const QString fakeElf = WriteFile(dir.path(), "short",
                                      QByteArray("\x7f"
                                                 "ELF",
                                                 4),
                                      true);
    EXPECT_EQ(DetectProgramKind(script), ProgramKind::Console);
    EXPECT_EQ(DetectProgramKind(text), ProgramKind::NotProgram)
        << "an execute bit alone (files on FAT) does not make a program";
    EXPECT_EQ(DetectProgramKind(plain), ProgramKind::NotProgram);
    EXPECT_EQ(DetectProgramKind(fakeElf), ProgramKind::Console) << "truncated ELF: no GUI found";
    EXPECT_EQ(DetectProgramKind(dir.path()), ProgramKind::NotProgram);
    EXPECT_EQ(DetectProgramKind(dir.filePath("missing")), ProgramKind::NotProgram);
    EXPECT_TRUE(HasProgramImage(plain));
    EXPECT_FALSE(HasProgramImage(text));
}

TEST(ProgramKindTest, ScriptWhoseNameIsNotUtf8) {
    QTemporaryDir dir;
    const QString script = WriteScript(dir.path(), "run.sh", "echo hi");
    const QByteArray raw = QFile::encodeName(dir.path()) + "/run\xFF.sh";
    ASSERT_EQ(::rename(QFile::encodeName(script).constData(), raw.constData()), 0);
    EXPECT_EQ(DetectProgramKind(DecodePath(raw)), ProgramKind::Console);
    EXPECT_TRUE(HasProgramImage(DecodePath(raw)));
    ::unlink(raw.constData());
}

TEST(ProgramKindTest, ElfLinkedToAGuiToolkitIsWindowed) {
    // This test program links the Qt GUI libraries; /bin/true does not.
    EXPECT_EQ(DetectProgramKind(QCoreApplication::applicationFilePath()), ProgramKind::Windowed);
    EXPECT_EQ(DetectProgramKind("/bin/true"), ProgramKind::Console);
}

}  // namespace
