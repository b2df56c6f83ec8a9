#pragma once
// Rubbex on the desktop: Qt message boxes and progress window, made transient for the owner
// window (an X11 window id) so they stay with the window that started the tool.
#include <memory>

#include "tools/rubbex/Rubbex.h"

class QWidget;
class QWindow;

class QtRubbexDesktop : public RubbexDesktop {
  public:
    bool IsWindow(qint64 handle) override;
    void ShowBox(qint64 owner, const QString& text, RubbexIcon icon) override;
    bool ConfirmEmpty(qint64 owner, int items) override;
    TrashEmptier::Outcome RunEmpty(qint64 owner, bool showProgress, TrashEmptier& emptier) override;
    void ReportFailures(qint64 owner, const QStringList& failures) override;
    void PlayEmptySound() override;

  private:
    // Makes the widget transient for the owner window; the returned stand-in lives as long.
    std::unique_ptr<QWindow> Own(QWidget& widget, qint64 owner);
};

// Without a display: the boxes go to standard error and the question to the terminal.
class ConsoleRubbexDesktop : public RubbexDesktop {
  public:
    bool IsWindow(qint64 handle) override { return handle != 0; }
    void ShowBox(qint64 owner, const QString& text, RubbexIcon icon) override;
    bool ConfirmEmpty(qint64 owner, int items) override;
    TrashEmptier::Outcome RunEmpty(qint64 owner, bool showProgress, TrashEmptier& emptier) override;
    void ReportFailures(qint64 owner, const QStringList& failures) override;
    void PlayEmptySound() override {}
};
