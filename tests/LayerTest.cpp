// The folders form layers: each may include only itself and the layers below it. The compiler
// would accept an include that goes upward, so this test reads every `#include "dir/..."` and
// checks it against the build's own layer table, cmake/Layers.cmake.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

// The layer of a path inside the source tree: its first folder, "tools/<name>" for a tool,
// "frontend/<name>" for a front end.
QString LayerOf(const QString& relativePath) {
    // "frontend/qt/main.cpp" has three parts and gives "frontend/qt", while
    // "platform/shell/LibraryProbe.h" gives just "platform". A file directly in "tools" has two
    // parts and gives "tools", which has no row in Allowed.
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    if (parts.size() >= 3 &&
        (parts[0] == QStringLiteral("tools") || parts[0] == QStringLiteral("frontend")))
        return parts[0] + QLatin1Char('/') + parts[1];
    // A name without a folder has no layer and gives an empty string.
    return parts.size() >= 2 ? parts[0] : QString();
}

// The rows of the build's layer table, cmake/Layers.cmake: folder, then what it may include.
std::map<QString, std::set<QString>> ReadLayerTable() {
    std::map<QString, std::set<QString>> rows;
    QFile file(QStringLiteral(TARVIK_SOURCE_DIR "/cmake/Layers.cmake"));
    if (!file.open(QIODevice::ReadOnly)) return rows;
    static const QRegularExpression row(QStringLiteral(R"re(^tarvik_layer_row\(([^)]*)\))re"));
    while (!file.atEnd()) {
        const auto match = row.match(QString::fromUtf8(file.readLine()));
        if (!match.hasMatch()) continue;
        const QStringList words = match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        std::set<QString>& allowed = rows[words.first()];
        allowed.insert(words.begin() + 1, words.end());
    }
    return rows;
}

const std::map<QString, std::set<QString>>& LayerTable() {
    static const auto table = ReadLayerTable();
    return table;
}

std::string Joined(const std::set<QString>& folders) {
    QStringList list(folders.begin(), folders.end());
    return list.join(QLatin1Char(' ')).toStdString();
}

// Which layers `from` may include: its row and itself. Nothing for a folder that has no row: a
// new folder gets one.
std::optional<std::set<QString>> Allowed(const QString& from) {
    const auto& table = LayerTable();
    auto row = table.find(from);
    if (row == table.end() && from.startsWith(QStringLiteral("tools/")))
        row = table.find(QStringLiteral("tools/*"));
    if (row == table.end()) return std::nullopt;
    std::set<QString> allowed = row->second;
    allowed.insert(from);
    return allowed;
}

// The arrow's verdict: empty when allowed, otherwise why not.
QString Verdict(const QString& fromPath, const QString& included) {
    const QString from = LayerOf(fromPath);
    const QString to = LayerOf(included);
    // The row is looked up before the target is considered, so a folder without one is refused
    // even when it includes its own files.
    const auto allowed = Allowed(from);
    if (!allowed) return QStringLiteral("folder \"%1\" has no row in the layer table").arg(from);
    // An include without a folder crosses no layer and passes. A target folder that the table does
    // not know is in no set and is refused.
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
        // Only the first folder decides: "build-debug/x.cpp" and ".git/x.h" are skipped, but a
        // "tests" folder deeper in the tree is still read.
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
        {"host/BoxHost.h", "boxes/cBox.h", false},
        {"host/BoxHost.h", "screen/FileEntry.h", false},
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

// The README's table is the readable form of the same rows: it names the same folders, and what
// each may include agrees ("itself", "building blocks", and "everything above but ..." for the
// rows above it, spelled out).
TEST(LayerTest, TheReadmeTableSaysWhatTheBuildsTableSays) {
    QFile readme(QStringLiteral(TARVIK_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    const qsizetype header =
        lines.indexOf(QStringLiteral("| Folder | What lives there | May include |"));
    ASSERT_GE(header, 0);
    static const QRegularExpression folderName(QStringLiteral("`([^`]+)/`"));
    const std::set<QString> blocks{QStringLiteral("host"), QStringLiteral("boxes"),
                                   QStringLiteral("screen"), QStringLiteral("program")};
    std::set<QString> above;  // the folders of the rows read so far
    std::set<QString> named;
    for (qsizetype i = header + 2; i < lines.size() && lines[i].startsWith(QLatin1Char('|')); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('|'));
        ASSERT_GE(cells.size(), 4) << lines[i].toStdString();
        const QString mayInclude = cells[3].trimmed();
        QStringList folders;
        for (auto it = folderName.globalMatch(cells[1]); it.hasNext();) {
            QString folder = it.next().captured(1);
            if (folder.startsWith(QStringLiteral("tools/"))) folder = QStringLiteral("tools/*");
            folders << folder;
        }
        ASSERT_FALSE(folders.isEmpty()) << lines[i].toStdString();
        for (const QString& folder : folders) {
            if (folder == QStringLiteral("tests")) {
                EXPECT_EQ(mayInclude, QStringLiteral("anything"));  // tests are outside the table
                continue;
            }
            named.insert(folder);
            std::set<QString> said;
            if (mayInclude.startsWith(QStringLiteral("everything"))) {
                said = above;
                if (mayInclude.endsWith(QStringLiteral("front ends")))
                    std::erase_if(said, [](const QString& f) {
                        return f.startsWith(QStringLiteral("frontend/"));
                    });
            } else {
                for (const QString& word : mayInclude.split(QStringLiteral(", "))) {
                    if (word == QStringLiteral("itself"))
                        continue;
                    else if (word == QStringLiteral("building blocks"))
                        said.insert(blocks.begin(), blocks.end());
                    else
                        said.insert(word);
                }
            }
            said.erase(folder);
            const auto row = LayerTable().find(folder);
            ASSERT_NE(row, LayerTable().end())
                << folder.toStdString() << " has no row in the build";
            EXPECT_EQ(Joined(said), Joined(row->second)) << folder.toStdString();
        }
        above.insert(folders.begin(), folders.end());
        above.erase(QStringLiteral("tests"));
    }
    std::set<QString> built;
    for (const auto& [folder, allowed] : LayerTable()) built.insert(folder);
    EXPECT_EQ(Joined(named), Joined(built));
}
