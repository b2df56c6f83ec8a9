#pragma once
// The desktop services of the Qt front end: the system clipboard, pop-up menus and the tool tip
// of the screen window, and dragging files out of it.
#include <QMimeData>
#include <QWidget>

#include "grid/DesktopHost.h"

class QtDesktop : public DesktopHost {
  public:
    // `cellSize` gives the window's cell size in pixels for placing menus.
    QtDesktop(QWidget& window, std::function<QSize()> cellSize);

    DesktopFormats ClipboardData() const override;
    bool SetClipboardData(const DesktopFormats& formats) override;
    int ShowMenu(const std::vector<MenuItem>& items, int column, int row) override;
    void SetToolTip(const QString& text) override;
    int StartDrag(const DesktopFormats& data, int allowedEffects) override;

    static DesktopFormats FormatsOf(const QMimeData* data);
    static QMimeData* MimeDataOf(const DesktopFormats& formats);

  private:
    QWidget& window_;
    std::function<QSize()> cellSize_;
};
