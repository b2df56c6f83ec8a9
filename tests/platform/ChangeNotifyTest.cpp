/*
 * Checks the directory watcher: the first change in the watched directory raises one FileChange
 * report, and further changes stay silent until Rearm is called. Listener collects the reports
 * while a local event loop runs, since the watcher delivers them through Qt's event handling.
 * Settle then gives surplus reports a chance to arrive before a test counts them. The last test
 * holds FakeChangeNotify to the same rules without a real directory.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/ChangeNotify.h"
#include "platform/InotifyChangeNotify.h"
#include "support/QtPrinters.h"

namespace {

struct Report {
    int code;
    QString path;
};

// Collects reports; WaitFor runs the event loop until `count` reports came or time ran out.
struct Listener {
    // The handler keeps a pointer to this object, so a Listener must not be moved while the
    // watcher can still report. The third argument is not recorded.
    explicit Listener(ChangeNotify& n) {
        n.FileChange = [this](int code, const QString& p, const QString&) {
            reports.push_back({code, p});
            if (loop) loop->quit();
        };
    }
    bool WaitFor(size_t count, int limitMs = 10000) {
        // Reports that came earlier count too, so no loop is started when enough are there
        // already.
        if (reports.size() >= count) return true;
        QEventLoop l;
        loop = &l;
        QTimer::singleShot(limitMs, &l, &QEventLoop::quit);
        while (reports.size() < count) {
            l.exec();
            if (reports.size() < count) break;  // time ran out
        }
        // The loop object is a local, so the pointer must be cleared before it goes away; a later
        // report would otherwise call quit on a dead object.
        loop = nullptr;
        return reports.size() >= count;
    }
    std::vector<Report> reports;
    // Null except during WaitFor, which lets the handler record a report at other times without a
    // loop to end.
    QEventLoop* loop = nullptr;
};

// Creates the file, or empties one that exists. The assertion leaves only this helper when it
// fails; the calling test carries on.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Lets every event already queued be handled.
void Settle() {
    // Each pass returns at once when nothing is queued, so the fixed count cannot hang; repeated
    // passes catch events that were posted by earlier ones.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TEST(ChangeNotify, FileMadeByAnotherProcessRaisesOneReport) {
    QTemporaryDir dir;
    InotifyChangeNotify notify;
    Listener listener(notify);
    notify.SetDirectory(dir.path());
    notify.EnableChangeNotify();
    ASSERT_TRUE(notify.Enabled());

    QProcess touch;
    touch.start(QStringLiteral("touch"), {dir.filePath(QStringLiteral("from outside"))});
    ASSERT_TRUE(touch.waitForFinished(10000));
    ASSERT_TRUE(listener.WaitFor(1));
    EXPECT_EQ(listener.reports[0].code, ChangeNotify::Create);
    EXPECT_EQ(listener.reports[0].path, dir.filePath(QStringLiteral("from outside")));
    Settle();
    EXPECT_EQ(listener.reports.size(), 1u);  // the close and attribute events were the same burst
}

TEST(ChangeNotify, ABurstOfThousandsIsOneReportUntilRearmed) {
    QTemporaryDir dir;
    InotifyChangeNotify notify;
    Listener listener(notify);
    notify.SetDirectory(dir.path());
    notify.EnableChangeNotify();
    // No event loop runs during these 3000 creations, so they are all waiting when WaitFor starts
    // and must collapse into one report.
    for (int i = 0; i < 3000; ++i) Touch(dir.filePath(QStringLiteral("f%1").arg(i)));
    ASSERT_TRUE(listener.WaitFor(1));
    Settle();
    EXPECT_EQ(listener.reports.size(), 1u);
    EXPECT_TRUE(notify.Pending());

    notify.Rearm();  // the program reads the directory now
    Touch(dir.filePath(QStringLiteral("later")));
    ASSERT_TRUE(listener.WaitFor(2));
    EXPECT_EQ(listener.reports[1].path, dir.filePath(QStringLiteral("later")));
}

TEST(ChangeNotify, OnlyTheWatchedDirectoryAndOnlyWhileOn) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("other")));
    InotifyChangeNotify notify;
    Listener listener(notify);
    notify.SetDirectory(dir.filePath(QStringLiteral("sub")));
    notify.EnableChangeNotify();
    Touch(dir.filePath(QStringLiteral("other/x")));
    // The change in the other directory came before the switch, so watching that directory now
    // must not bring it up.
    notify.SetDirectory(dir.filePath(QStringLiteral("other")));
    Settle();
    EXPECT_TRUE(listener.reports.empty());

    notify.DisableChangeNotify();
    EXPECT_FALSE(notify.Enabled());
    Touch(dir.filePath(QStringLiteral("other/y")));
    Settle();
    EXPECT_TRUE(listener.reports.empty());

    notify.EnableChangeNotify();  // switching on watches the directory set before
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("other/newdir")));
    ASSERT_TRUE(listener.WaitFor(1));
    // The first report is the new directory, which also shows that the file made while the watcher
    // was off is not reported afterwards.
    EXPECT_EQ(listener.reports[0].code, ChangeNotify::MakeDirectory);
}

TEST(ChangeNotify, FakeFollowsTheSameRules) {
    FakeChangeNotify fake;
    Listener listener(fake);
    fake.Raise(ChangeNotify::Create, QStringLiteral("/x/a"));
    EXPECT_TRUE(listener.reports.empty());  // off
    fake.EnableChangeNotify();
    fake.Raise(ChangeNotify::Create, QStringLiteral("/x/a"));
    // Swallowed, as the Create before it has not been followed by Rearm.
    fake.Raise(ChangeNotify::Delete, QStringLiteral("/x/b"));
    ASSERT_EQ(listener.reports.size(), 1u);
    fake.Rearm();
    fake.Raise(ChangeNotify::Delete, QStringLiteral("/x/b"));
    ASSERT_EQ(listener.reports.size(), 2u);
    EXPECT_EQ(listener.reports[1].code, ChangeNotify::Delete);
}

}  // namespace
