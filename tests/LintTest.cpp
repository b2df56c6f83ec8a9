// Source rules that a compiler does not check.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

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
}  // namespace

// Waiting is done in event loops that keep the window alive, and tests wait for events, never
// for time: a sleep anywhere freezes the window or makes a test slow and flaky.
TEST(Lint, NoBareSleeps) {
    const QRegularExpression sleep(QStringLiteral(R"((\bsleep_for\b|\busleep\s*\(|\bmsleep\s*\(|\bqWait\s*\(|\bsleep\s*\())"));
    QStringList offenders;
    for (const QString& path : SourceFiles()) {
        if (path.endsWith(QStringLiteral("/tests/LintTest.cpp"))) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        int line = 0;
        while (!file.atEnd()) {
            ++line;
            const QString text = QString::fromUtf8(file.readLine());
            if (sleep.match(text).hasMatch()) offenders << path + QLatin1Char(':') + QString::number(line);
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}
