// Source rules that a compiler does not check.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace {
QStringList SourceFiles() {
    QStringList files;
    QDirIterator it(QStringLiteral(TARVIK_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("/build")) || path.contains(QStringLiteral("/.git/"))) continue;
        files << path;
    }
    return files;
}
// The lines of the sources (those `skip` does not pass over) that match `rule`, as path:line.
QStringList Offenders(const QRegularExpression& rule,
                      const std::function<bool(const QString&)>& skip) {
    QStringList offenders;
    for (const QString& path : SourceFiles()) {
        if (skip(path)) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        int line = 0;
        while (!file.atEnd()) {
            ++line;
            const QString text = QString::fromUtf8(file.readLine());
            if (rule.match(text).hasMatch())
                offenders << path + QLatin1Char(':') + QString::number(line);
        }
    }
    return offenders;
}
}  // namespace

// Waiting is done in event loops that keep the window alive, and tests wait for events, never
// for time: a sleep anywhere freezes the window or makes a test slow and flaky.
TEST(Lint, NoBareSleeps) {
    const QRegularExpression sleep(
        QStringLiteral(R"((\bsleep_for\b|\busleep\s*\(|\bmsleep\s*\(|\bqWait\s*\(|\bsleep\s*\())"));
    const QStringList offenders = Offenders(sleep, [](const QString& path) {
        return path.endsWith(QStringLiteral("/tests/LintTest.cpp"));
    });
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

// The program asks for its texts by the names in config/MessageIds.h, so a number is never
// defined twice or mistyped. The settings dialog and the tools keep tables of their own.
TEST(Lint, MessagesAreAskedForByName) {
    // Ids run from 1001; a 1000 is a count or a time.
    const QRegularExpression byNumber(
        QStringLiteral(R"(\bLoadMessage\(\s*1\d{3}\b|\bLoadMessage\([^;]*\?\s*1\d{3}\b|)"
                       R"(constexpr int k\w+ = 1(?!000;)\d{3};)"));
    const QStringList ownTables = {QStringLiteral("/settings_dialog/"), QStringLiteral("/tools/"),
                                   QStringLiteral("/tests/"), QStringLiteral("/archivers/")};
    const QStringList offenders = Offenders(byNumber, [&](const QString& path) {
        return std::any_of(ownTables.begin(), ownTables.end(),
                           [&](const QString& dir) { return path.contains(dir); });
    });
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}
