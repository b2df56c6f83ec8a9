#pragma once
// The file-list commands that change files: copy (C), move (M), delete (D), rename (N),
// attributes (A), time stamps (Ctrl+T), volume name (Ctrl+V) and letter case (Ctrl+G). Each
// works on the tagged entries in list order, or on the cursor entry, never on "..".
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include "program/ProgramHost.h"
#include "host/FileOperationEvents.h"
#include "platform/FileSystem.h"

class FileCommands {
  public:
    // fs: the file system that copy, move, delete and rename work on.
    FileCommands(ProgramSettings& settings, ProgramFileList& list, ProgramPrompts& prompts,
                 ProgramWork& work, FileSystem& fs);

    void CopyCommand() { Transfer(false); }
    void MoveCommand() { Transfer(true); }
    void DeleteCommand();
    void RenameCommand();
    void AttributeCommand();
    void TimeStampCommand();
    void VolumeNameCommand();
    void CaseCommand();
    // Copies or moves files named by full paths into a directory (paste and drop), with the
    // copy command's questions, status line and Esc, then reads the list again. False when it
    // stopped before the last one.
    bool TransferPaths(const QStringList& sources, const QString& destination, bool moving);

    // The abort flag of a running copy or move, set by Esc.
    bool AbortFlag = false;

    // A name in upper (1) or lower (2) case by the Unicode case mapping; names that are not
    // valid UTF-8 change only their ASCII letters.
    static QByteArray ConvertCase(const QByteArray& native, int mode);
    // The attribute bits of an answer of the attribute box (R 1, H 2, S 4, A 32).
    static unsigned AttributeBits(const QString& answer);

  private:
    // Answers the transfer engine's questions with the boxes.
    class Answers : public FileOperationEvents {
      public:
        Answers(FileCommands& owner, bool moving) : owner_(owner), moving_(moving) {}
        void CopyFileStart(const QString& fileName, bool& cancel) override;
        void SameFile(const QString& fileName, int& action, bool& askAgain, bool isItself) override;
        void Rename(QString& name, bool& cancel) override;
        FileErrorAnswer FileError(const QString& text, const Error& cause) override;
        void Refused(const QString& message) override;
        void RunLong(const std::function<void()>& work) override;
        void DoEvents() override;

      private:
        void ShowWorking(const QString& fileName);
        FileCommands& owner_;
        bool moving_;
        // The status line follows the files at a pace the eye can read; repainting it for
        // every small file made copying many of them several times slower.
        QElapsedTimer sinceShown_;
    };

    void Transfer(bool moving);
    bool RunTransfer(const QList<QByteArray>& sources, const QByteArray& destination, bool moving);
    bool Japanese() const;
    QString Title(int messageId, const QString& subject) const;
    QString Subject(bool slashForDirectory) const;
    QList<ListItem> Targets() const;
    QByteArray PathOf(const ListItem& item) const;
    // Repeats step while the error prompt says Retry; false after Abort.
    bool WithRetry(const std::function<Result<void>()>& step);

    ProgramSettings& settings_;
    ProgramFileList& list_;
    ProgramPrompts& prompts_;
    ProgramWork& work_;
    FileSystem& fs_;
};
