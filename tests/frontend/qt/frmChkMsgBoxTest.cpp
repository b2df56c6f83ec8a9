/*
 * Drives a modal message box with a check box through clicks and key events, and checks its answer
 * and its pixel layout. ShowAndAct queues the test's step before the blocking call, so the step
 * runs while the dialog is open and has to close it. Layout is copied out inside that step and
 * judged after the call returns.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "frontend/qt/frmChkMsgBox.h"
#include "support/QtPrinters.h"

namespace {
// Runs `act` on the open dialog, then returns what CheckMsgBox answered.
bool ShowAndAct(frmChkMsgBox& form, const QString& prompt, std::function<void()> act) {
    // The timer has to be set first: it fires from the event loop that runs inside CheckMsgBox,
    // which does not return until the dialog closes.
    QTimer::singleShot(0, &form, act);
    return form.CheckMsgBox(prompt, QStringLiteral("Tarvik Filer"));
}
}  // namespace

TEST(frmChkMsgBox, ReturnsTheCheckAsTheDialogCloses) {
    struct Case {
        const char* name;
        // Each click toggles the box, so the count's parity decides the answer: 3 clicks end
        // ticked, 2 end unticked.
        int clicks;
        bool viaEsc;
        bool checked;
    } cases[] = {
        {"OK without a tick", 0, false, false},       {"ticked then OK", 1, false, true},
        {"ticked, unticked, ticked", 3, false, true}, {"ticked and unticked", 2, false, false},
        {"ticked then Esc", 1, true, true},           {"Esc without a tick", 0, true, false},
    };
    for (const Case& c : cases) {
        // A new form per case starts unticked, so no tick carries over.
        frmChkMsgBox form;
        const bool result = ShowAndAct(form, QStringLiteral("prompt"), [&] {
            for (int i = 0; i < c.clicks; ++i) form.chkMsgBox->click();
            if (c.viaEsc) {
                // Esc closes the dialog without changing the answer: a ticked box still returns
                // true.
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(&form, &esc);
            } else {
                form.cmdOK->click();
            }
        });
        EXPECT_EQ(result, c.checked) << c.name;
        EXPECT_FALSE(form.isVisible()) << c.name;
    }
}

TEST(frmChkMsgBox, LayoutFollowsThePrompt) {
    frmChkMsgBox form;
    QRect prompt, check, ok;
    QString text, title;
    ShowAndAct(form,
               QStringLiteral(
                   "UnLHA32.DLL is older than tested.\rLine two, longer than the first one by far"),
               [&] {
                   prompt = form.lblPrompt->geometry();
                   check = form.chkMsgBox->geometry();
                   ok = form.cmdOK->geometry();
                   text = form.lblPrompt->text();
                   title = form.windowTitle();
                   form.cmdOK->click();
               });
    EXPECT_EQ(title, QStringLiteral("Tarvik Filer"));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1);  // CR separates lines
    EXPECT_EQ(prompt.topLeft(), QPoint(48, 8));
    EXPECT_EQ(check.left(), 48);
    // QRect::bottom() is top + height - 1, so + 1 gives the first free row, and 16 is the gap
    // below the prompt.
    EXPECT_EQ(check.top(), prompt.bottom() + 1 + 16);
    EXPECT_GE(check.width(), prompt.width());
    EXPECT_EQ(ok.top(), check.bottom() + 1 + 8);
    const QFontMetrics fm(form.cmdOK->font());
    EXPECT_EQ(ok.width(), fm.horizontalAdvance(QStringLiteral("OK")) * 6);
    EXPECT_EQ(ok.height(), fm.height() * 2);
    // Centred, with 8 pixels right of the prompt and below the button.
    EXPECT_EQ(form.width(), std::max(prompt.right(), check.right()) + 1 + 8);
    // Left and right margins may differ by one pixel, because an odd remainder cannot be halved.
    EXPECT_LE(std::abs(ok.left() - (form.width() - ok.right() - 1)), 1);
    EXPECT_EQ(form.height(), ok.bottom() + 1 + 8);
    EXPECT_TRUE(form.cmdOK->isDefault());
}

TEST(frmChkMsgBox, ShortPromptKeepsTheCaptionWhole) {
    frmChkMsgBox form;
    QRect check;
    int captionWidth = 0;
    ShowAndAct(form, QStringLiteral("x"), [&] {
        check = form.chkMsgBox->geometry();
        captionWidth = form.chkMsgBox->sizeHint().width();
        form.cmdOK->click();
    });
    // A one-letter prompt is narrower than the caption, so the size hint sets the least width
    // here.
    EXPECT_GE(check.width(), captionWidth);
    EXPECT_GE(form.width(), check.right() + 1 + 8);
}
