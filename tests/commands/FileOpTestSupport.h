#pragma once
// Helpers for tests that change real files: writing and reading fixtures, answering the
// engine's questions from queues, a small file system of its own, and dropping root's power
// to ignore permission bits (for this thread only).
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <utility>

#include "commands/cFileOperation.h"
#include "host/FileOperationEvents.h"
#include "platform/FakeFailingFileSystem.h"
#include "support/ObeyPermissions.h"

inline void WriteFile(const QString& path, const QByteArray& data, qint64 mtimeSec = 0,
                      long mtimeNsec = 0) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(data);
    f.close();
    if (mtimeSec) {
        struct timespec times[2] = {{mtimeSec, mtimeNsec}, {mtimeSec, mtimeNsec}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

inline bool Exists(const QString& path) {
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

inline struct stat StatOf(const QString& path) {
    struct stat st {};
    lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

inline QByteArray Bytes(const QString& s) { return QFile::encodeName(s); }

// Answers the engine's questions from queues and records what it was asked.
struct ScriptedEvents : FileOperationEvents {
    std::deque<std::pair<int, bool>> clashAnswers;  // action, askAgain
    std::deque<QString> newNames;                   // empty: cancel
    std::deque<FileErrorAnswer> errorAnswers;
    QStringList started, clashes, renames, errors, refusals;
    std::vector<bool> clashItself;
    std::function<void(const QString&, bool&)> onStart;
    int longRuns = 0;

    void CopyFileStart(const QString& fileName, bool& cancel) override {
        started << fileName;
        if (onStart) onStart(fileName, cancel);
    }
    void SameFile(const QString& fileName, int& action, bool& askAgain, bool isItself) override {
        clashes << fileName;
        clashItself.push_back(isItself);
        if (clashAnswers.empty()) {
            ADD_FAILURE() << "unexpected clash question for " << fileName.toStdString();
            action = 4;
            return;
        }
        action = clashAnswers.front().first;
        askAgain = clashAnswers.front().second;
        clashAnswers.pop_front();
    }
    void Rename(QString& name, bool& cancel) override {
        renames << name;
        if (newNames.empty() || newNames.front().isEmpty()) {
            cancel = true;
            if (!newNames.empty()) newNames.pop_front();
            return;
        }
        name = newNames.front();
        newNames.pop_front();
    }
    FileErrorAnswer FileError(const QString& text, const Error& cause) override {
        errors << text + " | " + cause.message;
        if (errorAnswers.empty()) {
            ADD_FAILURE() << "unexpected error prompt: " << text.toStdString() << " / "
                          << cause.message.toStdString();
            return FileErrorAnswer::Abort;
        }
        auto answer = errorAnswers.front();
        errorAnswers.pop_front();
        return answer;
    }
    void Refused(const QString& message) override { refusals << message; }
    void RunLong(const std::function<void()>& work) override {
        ++longRuns;
        work();
    }
};

// A small tmpfs of its own, for another volume or a full disk. Skips the test where mounting
// is not permitted.
class SmallVolume {
  public:
    SmallVolume(const QString& dir, const char* size) : dir_(Bytes(dir)) {
        QDir().mkpath(dir);
        mounted_ = mount("tmpfs", dir_.constData(), "tmpfs", 0,
                         (QByteArray("size=") + size + ",mode=0777").constData()) == 0;
    }
    ~SmallVolume() {
        if (mounted_) umount2(dir_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

  private:
    QByteArray dir_;
    bool mounted_ = false;
};

#define REQUIRE_VOLUME(v) \
    if (!(v).mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here"

// A source and a destination directory in a fresh temporary folder, and the engine answering
// through scripted events. The engine works on a file system that fails what a test chooses.
class FileOperationFixture : public ::testing::Test {
  protected:
    QTemporaryDir tmp;
    QString src, dst;
    ScriptedEvents events;
    PosixFileSystem real;
    FakeFailingFileSystem files{real};
    cFileOperation op{files, &events};

    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        src = tmp.filePath("src");
        dst = tmp.filePath("dst");
        QDir().mkpath(src);
        QDir().mkpath(dst);
    }
    QString S(const QString& rel) const { return src + "/" + rel; }
    QString D(const QString& rel) const { return dst + "/" + rel; }
};
