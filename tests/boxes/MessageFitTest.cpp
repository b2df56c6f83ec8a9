// A message for a long path fits the screen, buttons and all.
#include <gtest/gtest.h>

#include <QStringList>

#include "boxes/MessageFit.h"
#include "grid/TextCells.h"
#include "support/QtPrinters.h"

TEST(MessageFit, ShortTextsStayAsTheyAre) {
    const QString text = QStringLiteral("コピーに失敗\nファイル: /tmp/a\nNo space left on device");
    // The limits are 100 cells in width and 20 lines in height; three short lines come back
    // unchanged.
    EXPECT_EQ(FitMessageText(text, 100, 20), text);
}

TEST(MessageFit, LongPathIsShortenedKeepingItsStartAndName) {
    QString path = QStringLiteral("/home/user");
    // The finished path is 1711 characters long: 10 for the start, 1690 for the levels and 11 for
    // the name.
    for (int i = 0; i < 200; ++i) path += QStringLiteral("/level%1").arg(i);
    path += QStringLiteral("/report.txt");
    const QString fitted = FitMessageText(QStringLiteral("ファイル: ") + path, 100, 20);
    // Width is counted in cells, not characters, because the Japanese prefix takes two cells per
    // letter.
    EXPECT_LE(TextCells(fitted), 100);
    EXPECT_TRUE(fitted.startsWith(QStringLiteral("ファイル: /"))) << fitted.toStdString();
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("report.txt"))) << fitted.toStdString();
}

TEST(MessageFit, LongLinesAreCutAndManyLinesEndInAnEllipsis) {
    const QString words = QString(300, QLatin1Char('x'));
    EXPECT_LE(TextCells(FitMessageText(words, 100, 20)), 100);
    // The lower bound makes sure the cut uses the width, giving up one cell at most.
    EXPECT_GE(TextCells(FitMessageText(words, 100, 20)), 99);
    QStringList many;
    for (int i = 0; i < 50; ++i) many << QString::number(i);
    const QStringList out = FitMessageText(many.join('\n'), 100, 20).split('\n');
    ASSERT_EQ(out.size(), 20);
    // Lines "0" to "18" fill the first 19 places, and the ellipsis takes the twentieth, so the
    // height limit includes it.
    EXPECT_EQ(out[18], QStringLiteral("18"));
    EXPECT_EQ(out[19], QStringLiteral("…"));
}
