#pragma once
// Shared by the end-to-end tests of the file commands: settings, selection and the overwrite
// box answered from a queue until the choice boxes are wired.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>

#include "commands/FileCommands.h"
#include "commands/FileOpTestSupport.h"
#include "config/Version.h"
#include "frontend/qt/DTPicker.h"
#include "frontend/qt/frmTimeStamp.h"
#include "grid/TimeStampEditor.h"
#include "grid/Vk.h"
#include "platform/FileAttributes.h"
#include "platform/FileTimes.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "startup/MainProgramHost.h"
#include "startup/frmMain.h"
#include "support/FixtureTree.h"
#include "support/HeadlessDriver.h"
#include "support/QtPrinters.h"

inline const QString kSettings = QStringLiteral("[Tarvik]\r\nVersion=" TARVIK_SETTINGS_STAMP
                                                "\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n"
                                                "Japanese=False\r\n");

inline QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

// Puts the cursor on the entry and tags the others named.
inline void Select(frmMain& main, const QString& cursor, const QStringList& tags = {}) {
    FileTable& table = main.Table();
    for (const QString& name : tags) main.List().SetTag(table.FindEntry(name), true);
    if (!cursor.isEmpty()) main.List().SetActiveFile(table.FindEntry(cursor));
}

// The overwrite box is answered from a queue instead of by keys.
struct OverwriteAnswers {
    std::deque<int> answers;
    int asked = 0;
    explicit OverwriteAnswers(AppContext& context) {
        context.boxes.askOverwrite = [this](BoxHost&, bool) {
            ++asked;
            if (answers.empty()) return 0;
            int a = answers.front();
            answers.pop_front();
            return a;
        };
    }
};
