// The folders form layers: each may include only itself and the layers below it. The compiler
// would accept an include that goes upward, so this test reads every `#include "dir/..."`.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <optional>
#include <set>

namespace {

const std::set<QString> kBlocks = {QStringLiteral("boxes"), QStringLiteral("screen"),
                                   QStringLiteral("host"), QStringLiteral("program")};
const std::set<QString> kFeatures = {QStringLiteral("commands"), QStringLiteral("tree"),
                                     QStringLiteral("viewer"), QStringLiteral("archive")};

// The layer of a path inside the source tree: its first folder, "tools/<name>" for a tool,
// "frontend/<name>" for a front end.
QString LayerOf(const QString& relativePath) {
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    if (parts.size() >= 3 &&
        (parts[0] == QStringLiteral("tools") || parts[0] == QStringLiteral("frontend")))
        return parts[0] + QLatin1Char('/') + parts[1];
    return parts.size() >= 2 ? parts[0] : QString();
}

// Which layers `from` may include. Nothing for a folder that has no row: a new folder gets one.
std::optional<std::set<QString>> Allowed(const QString& from) {
    const QString platform = QStringLiteral("platform"), grid = QStringLiteral("grid"),
                  config = QStringLiteral("config");
    if (from == platform) return std::set<QString>{platform};
    if (from == grid) return std::set<QString>{grid, platform};
    // Settings keep colours and the message table measures cells: config sits on the grid.
    if (from == config) return std::set<QString>{config, grid, platform};
    // The building blocks in their order: host, boxes on it, screen on the boxes, and the
    // program host the features see on all three.
    const QString host = QStringLiteral("host"), boxes = QStringLiteral("boxes"),
                  screen = QStringLiteral("screen"), program = QStringLiteral("program");
    if (from == host) return std::set<QString>{host, config, grid, platform};
    if (from == boxes) return std::set<QString>{boxes, host, config, grid, platform};
    if (from == screen) return std::set<QString>{screen, boxes, host, config, grid, platform};
    std::set<QString> below{config, grid, platform};
    below.insert(kBlocks.begin(), kBlocks.end());
    if (from == program) return below;
    if (kFeatures.count(from)) {
        below.insert(from);
        return below;
    }
    if (from == QStringLiteral("startup")) {
        below.insert(kFeatures.begin(), kFeatures.end());
        below.insert(from);
        return below;
    }
    if (from.startsWith(QStringLiteral("frontend/"))) {
        below.insert(kFeatures.begin(), kFeatures.end());
        below.insert(QStringLiteral("startup"));
        below.insert(from);
        return below;
    }
    if (from == QStringLiteral("archivers")) return std::set<QString>{from, platform};
    if (from == QStringLiteral("settings_dialog")) return std::set<QString>{from, config, platform};
    if (from.startsWith(QStringLiteral("tools/"))) return std::set<QString>{from, config, platform};
    // The documentation generator is a build tool that reads the program's own tables.
    if (from == QStringLiteral("docs")) {
        below.insert(kFeatures.begin(), kFeatures.end());
        below.insert({QStringLiteral("startup"), QStringLiteral("frontend/qt"), from});
        return below;
    }
    return std::nullopt;
}

// The arrow's verdict: empty when allowed, otherwise why not.
QString Verdict(const QString& fromPath, const QString& included) {
    const QString from = LayerOf(fromPath);
    const QString to = LayerOf(included);
    const auto allowed = Allowed(from);
    if (!allowed) return QStringLiteral("folder \"%1\" has no row in the layer table").arg(from);
    if (to.isEmpty() || allowed->count(to)) return {};
    return QStringLiteral("%1 may not include %2").arg(from, to);
}

// Program sources, not the tests (which may reach any layer) nor build trees.
QStringList ProgramSources(const QDir& root) {
    QStringList files;
    QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        const QString top = relative.section(QLatin1Char('/'), 0, 0);
        if (top == QStringLiteral("tests") || top.startsWith(QStringLiteral("build")) ||
            top.startsWith(QLatin1Char('.')))
            continue;
        files << relative;
    }
    return files;
}

// The project path an include line names, in quotes or angle brackets, with or without a blank
// after "include"; nothing for a system header (its first folder has no row in the table).
std::optional<QString> IncludedPath(const QString& line) {
    static const QRegularExpression include(
        QStringLiteral(R"re(^\s*#\s*include\s*([<"])([^">]+/[^">]+)[">])re"));
    const auto match = include.match(line);
    if (!match.hasMatch()) return std::nullopt;
    const QString path = match.captured(2);
    if (match.captured(1) == QStringLiteral("<") && !Allowed(LayerOf(path))) return std::nullopt;
    return path;
}

}  // namespace

TEST(LayerTest, IncludesAreFoundInEveryForm) {
    const struct {
        const char* line;
        const char* path;  // nullptr: no project include
    } cases[] = {
        {"#include \"startup/frmMain.h\"", "startup/frmMain.h"},
        {"#include\"startup/frmMain.h\"", "startup/frmMain.h"},
        {"  #  include <startup/frmMain.h>", "startup/frmMain.h"},
        {"#include<boxes/cBox.h>", "boxes/cBox.h"},
        {"#include <sys/stat.h>", nullptr},
        {"#include <QtGui/qguiapplication_platform.h>", nullptr},
        {"#include <vector>", nullptr},
        {"// #include \"startup/frmMain.h\"", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = IncludedPath(QString::fromUtf8(c.line));
        if (c.path)
            EXPECT_EQ(found.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.path)) << c.line;
        else
            EXPECT_FALSE(found.has_value()) << c.line;
    }
}

TEST(LayerTest, TheTableAllowsDownwardArrowsOnly) {
    struct Case {
        const char* from;
        const char* included;
        bool allowed;
    };
    const Case cases[] = {
        {"platform/Trash.cpp", "platform/NativePath.h", true},
        {"platform/Trash.cpp", "grid/Color.h", false},
        {"grid/WindowHost.h", "grid/Color.h", true},
        {"grid/Surface.h", "config/Settings.h", false},
        {"config/Settings.h", "grid/Color.h", true},
        {"config/Settings.h", "boxes/cBox.h", false},
        {"boxes/cBox.h", "host/BoxHost.h", true},
        {"host/AppContext.h", "boxes/cBox.h", false},
        {"host/AppContext.h", "screen/FileEntry.h", false},
        {"boxes/cBox.h", "screen/FileTable.h", false},
        {"boxes/cBox.h", "program/ProgramHost.h", false},
        {"program/ProgramHost.h", "screen/FileEntry.h", true},
        {"commands/FileCommands.h", "program/ProgramHost.h", true},
        {"screen/ScreenFrame.cpp", "boxes/ExtLinkTable.h", true},
        {"screen/ScreenFrame.cpp", "startup/frmMain.h", false},
        {"boxes/cMsgBox.cpp", "commands/ExecHost.h", false},
        {"commands/FileCommands.cpp", "boxes/cInputBox.h", true},
        {"commands/FileCommands.cpp", "tree/DirTree.h", false},
        {"viewer/Viewer.cpp", "archive/ArchiveView.h", false},
        {"commands/FileCommands.cpp", "startup/frmMain.h", false},
        {"startup/frmMain.cpp", "commands/CommandKeys.h", true},
        {"startup/frmMain.cpp", "frontend/qt/ScreenWindow.h", false},
        {"frontend/qt/main.cpp", "startup/basTarvik.h", true},
        {"frontend/qt/main.cpp", "frontend/tty/Terminal.h", false},
        {"archivers/lha/LhaReader.cpp", "platform/Result.h", true},
        {"archivers/lha/LhaReader.cpp", "config/Settings.h", false},
        {"settings_dialog/Dialog.cpp", "config/Settings.h", true},
        {"settings_dialog/Dialog.cpp", "boxes/cBox.h", false},
        {"tools/uninstall/main.cpp", "tools/uninstall/Steps.h", true},
        {"tools/uninstall/main.cpp", "tools/register/Steps.h", false},
        {"tools/uninstall/main.cpp", "config/SettingsFile.h", true},
        {"tools/uninstall/main.cpp", "grid/Surface.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Verdict(QString::fromUtf8(c.from), QString::fromUtf8(c.included)).isEmpty(),
                  c.allowed)
            << c.from << " -> " << c.included;
    EXPECT_FALSE(
        Verdict(QStringLiteral("misc/Thing.cpp"), QStringLiteral("platform/Result.h")).isEmpty());
}

TEST(LayerTest, NoSourceIncludesAHigherLayer) {
    const QDir root(QStringLiteral(TARVIK_SOURCE_DIR));
    QStringList offenders;
    int arrows = 0;
    for (const QString& relative : ProgramSources(root)) {
        QFile file(root.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        int line = 0;
        while (!file.atEnd()) {
            ++line;
            const auto included = IncludedPath(QString::fromUtf8(file.readLine()));
            if (!included) continue;
            ++arrows;
            const QString why = Verdict(relative, *included);
            if (!why.isEmpty())
                offenders << QStringLiteral("%1:%2: %3").arg(relative).arg(line).arg(why);
        }
    }
    EXPECT_GT(arrows, 500);  // the tree was found and read
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}
