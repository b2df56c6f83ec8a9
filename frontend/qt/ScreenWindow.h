#pragma once
// The Qt front end: one window that renders the text-screen model cell by cell, redraws only
// what changed, and turns key, input-method and window events into program events.
#include <QImage>
#include <QWidget>
#include <optional>
#include <vector>

#include "grid/ChangedCells.h"
#include "grid/WindowHost.h"
#include "frontend/qt/GlyphPainter.h"
#include "frontend/qt/KeyMapper.h"
#include "frontend/qt/QtDesktop.h"
#include "grid/KeyEvent.h"
#include "grid/TextScreen.h"

class ScreenWindow : public QWidget, public WindowHost {
    Q_OBJECT
public:
    ScreenWindow(TextScreen& screen, ScreenEvents& events);
    ~ScreenWindow() override;

    // WindowHost
    CellMetrics SetScreenFont(const ScreenFont& font) override;
    CellMetrics Metrics() const override { return metrics_; }
    void FitToScreen() override;
    // Where a window frame goes so that it lies inside `work`, moved as little as possible.
    static QPoint KeptOnScreen(const QRect& frame, const QRect& work);
    void PlaceTwips(std::optional<float> left, std::optional<float> top) override;
    std::optional<QPointF> NormalPositionTwips() const override;
    void SetCaption(const QString& caption) override;
    void SetBackground(Color color) override;
    void SetOpacity(int alpha) override;
    void ShowWindow() override;
    void HideWindow() override;
    void BringToFront() override;
    void CloseWindow() override;
    bool IsActive() const override;
    quintptr NativeId() const override;
    void SetBusyPointer(bool busy) override;
    QString ClipboardText() const override;
    void SetClipboardText(const QString& text) override;
    DesktopHost* Desktop() { return &desktop_; }
    void ShowPicture(const ScreenPicture& picture) override;
    void HidePicture() override;
    // Where the picture is drawn, in pixels of the grid; nothing while none is shown.
    std::optional<QRect> PictureRect() const;

    // Renders the whole screen into an image (for checks and screenshots without a display).
    QImage Snapshot();

    // Font names the settings may carry that have another name on this system.
    static void RegisterFontSubstitutions();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    CellTextCache cellText_;  // glyph indices of the cells drawn, for the window's font
    void ScreenChanged();
    void PaintCells(QPainter& painter, const QRect& area);
    void PaintPicture(QPainter& painter, const QRect& area);
    QRect CellRect(int column, int row, int width = 1) const;
    void ForwardMouse(MouseEvent::Kind kind, QMouseEvent* event);
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;

    TextScreen& screen_;
    ScreenEvents& events_;
    KeyMapper keys_;
    QFont font_;
    CellMetrics metrics_;
    int ascent_ = 12;
    ChangedCells shown_;  // the cells as painted
    TextScreen::Caret shownCaret_;
    QString preedit_;
    int wheelRest_ = 0;  // wheel movement short of a whole notch
    QtDesktop desktop_;
    QPoint pressedAt_;         // where the left button went down, for starting a drag
    bool dragStarted_ = false;
    QPoint lastMoveCell_{-1, -1};
    bool closing_ = false;
    std::optional<ScreenPicture> picture_;
    QImage pictureImage_;  // the picture at its shown size
};
