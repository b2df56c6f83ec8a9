#pragma once
// The boxes and editors that boxes and commands open but that belong to other parts of the
// program: the start routine fills in each one a test has not set, and checks at start that
// none is missing.
#include <QString>
#include <QStringList>
#include <functional>

class BoxHost;

struct BoxServices {
    // The directory relative paths in the input box are taken against (the file list's).
    std::function<QString(BoxHost&)> currentDirectory;
    // Up in a path line / a command line: the chosen line, or an empty text.
    std::function<QString(BoxHost&)> pathHistory;
    std::function<QString(BoxHost&)> commandHistory;
    // Every non-empty path answer goes into the path history.
    std::function<void(BoxHost&, const QString&)> addPathHistory;
    // Enter in an empty path line: the tree with its title, message and start path; returns the
    // chosen path or an empty text. Empty while the program has no directory tree.
    std::function<QString(BoxHost&, const QString& title, const QString& message,
                          const QString& startPath)>
        directoryTree;
    // Shift+Enter in the path history: edits the history file with the configured editor; true
    // when the editor ran.
    std::function<bool(BoxHost&, const QString& file)> editFile;

    // The file commands' questions: the overwrite choice (cAskCopyBox, or cAskMoveBox when
    // moving), the attribute box (the answer or an empty text) and the letter-case box (0
    // cancel, 1 upper case, 2 lower case).
    std::function<int(BoxHost&, bool moving)> askOverwrite;
    std::function<QString(BoxHost&, const QString& title, const QString& attributes)> attrBox;
    std::function<int(BoxHost&, const QString& subject)> nameConvBox;

    // The names of the services that are not set; empty when all are (the tree is optional).
    QStringList Missing() const {
        QStringList missing;
        if (!currentDirectory) missing << QStringLiteral("currentDirectory");
        if (!pathHistory) missing << QStringLiteral("pathHistory");
        if (!commandHistory) missing << QStringLiteral("commandHistory");
        if (!addPathHistory) missing << QStringLiteral("addPathHistory");
        if (!editFile) missing << QStringLiteral("editFile");
        if (!askOverwrite) missing << QStringLiteral("askOverwrite");
        if (!attrBox) missing << QStringLiteral("attrBox");
        if (!nameConvBox) missing << QStringLiteral("nameConvBox");
        return missing;
    }
};
