/*
 * Plays both sides of a file command: the test fills the entries and answer queues beforehand, the
 * command takes them through the overridden host calls, and the test then reads the log and the
 * other records. ReadList has to run before Tag or PutCursor, since those turn names into indexes
 * of the list as it stands. A missing answer fails the test for the input, message, overwrite and
 * error boxes, whereas the attribute and name conversion boxes quietly return an empty string or
 * 0. RunLong does its work at once on the calling thread.
 */
#pragma once
// A main window for the file commands without a window: the list is a real directory with
// tags set by the test, boxes answer from queues, and every call is recorded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <deque>
#include <memory>

#include "support/FakeProgramHost.h"
#include "config/MessageTable.h"
#include "config/Settings.h"
#include "grid/TimeStampEditor.h"

// Show runs the test's callback in place of a dialog. The callback edits the inherited fields and
// sets Result, which the command reads once Show returns. The caption is written through a pointer
// into the host, so it can still be checked after the command has destroyed the editor.
struct FakeTimeStampEditor : TimeStampEditor {
    std::function<void(TimeStampEditor&)> answer;
    QString* caption = nullptr;
    void Show(const QString& c) override {
        if (caption) *caption = c;
        if (answer) answer(*this);
    }
};

class FakeCommandHost : public FakeProgramHost {
  public:
    Settings settings;
    MessageTable messages;
    QString directory;
    QList<ListItem> entries;  // ".." first when wanted
    // Index into entries. A value outside the list, such as the -1 from a failed IndexOf, makes
    // CursorEntry report no entry.
    int cursor = 0;
    // Indexes into entries, handed out in the order they were tagged and without a range check.
    QList<int> tagged;

    std::deque<QString> inputAnswers;  // "<esc>" cancels
    std::deque<int> msgAnswers;
    std::deque<int> overwriteAnswers;
    std::deque<QString> attrAnswers;
    std::deque<int> nameConvAnswers;
    std::deque<FileErrorAnswer> errorAnswers;
    // Not a queue: every directory tree shown gets this same answer.
    QString treeAnswer;
    std::function<void(TimeStampEditor&)> timeStampAnswer;
    QString timeStampCaption;
    // Called before each piece of long work: a test presses Esc here.
    std::function<void(int)> beforeLongWork;
    // Called for each status text: a test presses Esc while a file is being worked on.
    std::function<void(const QString&)> onStatus;
    std::function<void()> onDoEvents;  // between the entries of a directory

    QStringList log;  // "input:title|prompt|default|type", "msg:...", "head:1005", ...
    QStringList statuses;
    QList<QPair<QByteArray, unsigned>> attributesSet;
    QString label = "OLD";
    QList<QString> labelsSet;
    // Returned by each SetVolumeLabel call, so a retry meets the same result. The label is
    // recorded even when this holds an error.
    Result<void> labelResult;
    // Not owned. A test that sets it must keep the object alive while the command runs.
    Trash* trash = nullptr;
    int mode = 0;
    // The command's own flag, caught by WatchEsc. A test plays Esc by writing true through it, and
    // has to check for null first because nothing may be watched at that moment.
    bool* escFlag = nullptr;
    int longRuns = 0;
    int beeps = 0;

    const Settings& CurrentSettings() const override { return settings; }
    QString LoadMessage(int id, bool fullWidth = false) const override {
        return messages.LoadMessage(id, fullWidth);
    }
    QString CurrentDirectory() const override { return directory; }
    bool ListEmpty() const override { return entries.isEmpty(); }
    std::optional<ListItem> CursorEntry() const override {
        if (cursor < 0 || cursor >= entries.size()) return std::nullopt;
        return entries[cursor];
    }
    QList<ListItem> TaggedEntries() const override {
        QList<ListItem> list;
        for (int i : tagged) list << entries[i];
        return list;
    }
    // The bool is logged as a digit, so keeping the cursor reads "reread:1".
    void Reread(bool keepCursor) override { log << QString("reread:%1").arg(keepCursor); }
    void ShowCommandHead(int id) override { log << QString("head:%1").arg(id); }
    void ShowStatus(const QString& text) override {
        statuses << text;
        if (onStatus) onStatus(text);
    }
    // Handing back the old mode lets the caller restore it, and both changes appear in the log in
    // order.
    int SwapInputMode(int m) override {
        int old = mode;
        mode = m;
        log << QString("mode:%1").arg(m);
        return old;
    }
    void WatchEsc(bool* flag) override { escFlag = flag; }
    void Beep() override { ++beeps; }
    bool closing = false;
    bool Closing() const override { return closing; }
    QString InputBox(const QString& title, const QString& prompt, const QString& text, int type,
                     bool* cancelled) override {
        // Logged before the queue is looked at, so an unexpected box shows up in the log too.
        log << QString("input:%1|%2|%3|%4").arg(title, prompt, text).arg(type);
        if (inputAnswers.empty()) {
            ADD_FAILURE() << "unexpected input box " << title.toStdString();
            if (cancelled) *cancelled = true;
            return {};
        }
        QString a = inputAnswers.front();
        inputAnswers.pop_front();
        // "<esc>" and "" both give an empty text; only this flag lets a command tell cancelling
        // from an answer that was left empty.
        if (cancelled) *cancelled = a == "<esc>";
        return a == "<esc>" ? QString() : a;
    }
    QString DirectoryTree(const QString& title, const QString& message,
                          const QString& start) override {
        log << QString("tree:%1|%2|%3").arg(title, message, start);
        return treeAnswer;
    }
    void AddPathHistory(const QString& path) override { log << "history:" + path; }
    int MsgBox(const QString& prompt, int style, const QString& title,
               bool enterDisabled) override {
        log << QString("msg:%1|%2|%3|%4").arg(prompt).arg(style).arg(title).arg(enterDisabled);
        if (msgAnswers.empty()) {
            ADD_FAILURE() << "unexpected message box " << prompt.toStdString();
            // 7 is the No answer, so an unexpected question declines instead of letting the
            // command go on.
            return 7;
        }
        int a = msgAnswers.front();
        msgAnswers.pop_front();
        return a;
    }
    int AskOverwrite(bool moving) override {
        log << QString("ask:%1").arg(moving);
        if (overwriteAnswers.empty()) {
            ADD_FAILURE() << "unexpected overwrite box";
            return 0;
        }
        int a = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return a;
    }
    QString AttrBox(const QString& title, const QString& attributes) override {
        log << QString("attr:%1|%2").arg(title, attributes);
        QString a = attrAnswers.empty() ? QString() : attrAnswers.front();
        if (!attrAnswers.empty()) attrAnswers.pop_front();
        return a;
    }
    int NameConvBox(const QString& subject) override {
        log << "nameconv:" + subject;
        int a = nameConvAnswers.empty() ? 0 : nameConvAnswers.front();
        if (!nameConvAnswers.empty()) nameConvAnswers.pop_front();
        return a;
    }
    std::unique_ptr<TimeStampEditor> CreateTimeStampEditor() override {
        auto editor = std::make_unique<FakeTimeStampEditor>();
        // The callback is copied rather than moved, so each further editor gets it as well.
        editor->answer = timeStampAnswer;
        editor->caption = &timeStampCaption;
        return editor;
    }
    FileErrorAnswer ErrorPrompt(const QString& text) override {
        log << "error:" + text;
        if (errorAnswers.empty()) {
            ADD_FAILURE() << "unexpected error prompt " << text.toStdString();
            // Abort rather than Retry, which could bring up the same prompt without end.
            return FileErrorAnswer::Abort;
        }
        auto a = errorAnswers.front();
        errorAnswers.pop_front();
        return a;
    }
    void RunLong(const std::function<void()>& work) override {
        // Runs before the count goes up, so the first piece of work is announced as 0.
        if (beforeLongWork) beforeLongWork(longRuns);
        ++longRuns;
        work();
    }
    void DoEvents() override {
        if (onDoEvents) onDoEvents();
    }
    Trash* UserTrash() override { return trash; }
    Result<void> SetAttributes(const QByteArray& path, unsigned bits) override {
        // Only recorded; the file on disk keeps its attributes.
        attributesSet.append({path, bits});
        return {};
    }
    QString VolumeLabel(const QString&) override { return label; }
    Result<void> SetVolumeLabel(const QString&, const QString& l) override {
        labelsSet << l;
        return labelResult;
    }

    // Fills the list from the directory: ".." first, then the entries sorted by name.
    void ReadList() {
        // Tags and cursor are left alone, so indexes set before this call may point at other
        // entries afterwards.
        entries.clear();
        entries << ListItem{"..", "..", true, "----D--"};
        for (const QFileInfo& fi : QDir(directory).entryInfoList(
                 QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            entries << ListItem{fi.fileName(), QFile::encodeName(fi.fileName()), fi.isDir(),
                                fi.isDir() ? "----D--" : "---A---"};
    }
    int IndexOf(const QString& name) const {
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].name == name) return i;
        return -1;
    }
    void Tag(const QStringList& names) {
        // Adds to the tags already set. Each name must be in the list, since TaggedEntries uses
        // the stored index as it is.
        for (const QString& n : names) tagged << IndexOf(n);
    }
    void PutCursor(const QString& name) { cursor = IndexOf(name); }
};
