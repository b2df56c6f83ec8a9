/*
 * Opens a log window through its factory and checks that it shows at once without being modal,
 * takes its texts and progress, and disappears when its handle is released.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "frontend/qt/frmLogView.h"
#include "support/QtPrinters.h"

namespace {

TEST(frmLogViewTest, ShowsCaptionInfoAndProgressAndClosesWhenReleased) {
    auto window = frmLogView::Factory(nullptr)("upx -9 a.exe", "しばらくお待ちください...");
    auto* view = dynamic_cast<frmLogView*>(window.get());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isModal());
    EXPECT_EQ(view->windowTitle(), QString("upx -9 a.exe"));
    EXPECT_EQ(view->lblInfo->text(), QString("しばらくお待ちください..."));
    window->SetProgress(30);
    EXPECT_EQ(view->pgbGuage->value(), 30);
    // Releasing the handle has to destroy the window, not just hide it: a hidden one would still
    // be among the top-level widgets.
    window.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmLogView*>(w), nullptr);
}

}  // namespace
