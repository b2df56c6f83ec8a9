/*
 * Connects the program's clipboard, menu, tool tip and drag requests to Qt. Clipboard and drag
 * contents pass through one pair of converters between Qt's mime data and a map from format name
 * to bytes. ShowMenu and StartDrag block until the user has finished and return the outcome as a
 * plain number.
 */
#include "frontend/qt/QtDesktop.h"

#include <QClipboard>
#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QToolTip>

namespace {

// Calls itself for nested items, so submenus can go to any depth. An item with children becomes a
// submenu, and its id, enabled and checked fields are not used.
void AddItems(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        if (!item.items.empty()) {
            QMenu* sub = menu.addMenu(item.caption);
            AddItems(*sub, item.items);
            continue;
        }
        // A tab in a caption separates the shortcut text, which Qt draws on the right.
        QAction* action = menu.addAction(item.caption);
        // ShowMenu reads the id back from the chosen action.
        action->setData(item.id);
        action->setEnabled(item.enabled);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (item.isDefault) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
            menu.setDefaultAction(action);
        }
    }
}

}  // namespace

QtDesktop::QtDesktop(QWidget& window, std::function<QSize()> cellSize)
    : window_(window), cellSize_(std::move(cellSize)) {}

DesktopFormats QtDesktop::FormatsOf(const QMimeData* data) {
    DesktopFormats formats;
    if (!data) return formats;
    for (const QString& format : data->formats()) formats.insert(format, data->data(format));
    return formats;
}

QMimeData* QtDesktop::MimeDataOf(const DesktopFormats& formats) {
    // The caller owns the result; the clipboard and QDrag, which receive it here, take it over.
    auto* data = new QMimeData;
    for (auto it = formats.begin(); it != formats.end(); ++it) data->setData(it.key(), it.value());
    return data;
}

DesktopFormats QtDesktop::ClipboardData() const {
    return FormatsOf(QGuiApplication::clipboard()->mimeData());
}

bool QtDesktop::SetClipboardData(const DesktopFormats& formats) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setMimeData(MimeDataOf(formats));
    const QMimeData* now = clipboard->mimeData();
    // Reading the clipboard back shows whether the data arrived; the first format stands for all
    // of them. An empty map reports false.
    return now && !formats.isEmpty() && now->hasFormat(formats.firstKey());
}

int QtDesktop::ShowMenu(const std::vector<MenuItem>& items, int column, int row) {
    QMenu menu(&window_);
    AddItems(menu, items);
    const QSize cell = cellSize_();
    // A negative column or row puts the menu at the window's top left corner, otherwise it opens
    // at the middle of the cell: with 10 by 20 cells, column 3, row 2 gives (35, 50).
    const QPoint at = column < 0 || row < 0 ? QPoint(0, 0)
                                            : QPoint(column * cell.width() + cell.width() / 2,
                                                     row * cell.height() + cell.height() / 2);
    QAction* chosen = menu.exec(window_.mapToGlobal(at));
    // A menu closed without a choice returns 0, the same as an item whose id is 0.
    return chosen ? chosen->data().toInt() : 0;
}

void QtDesktop::SetToolTip(const QString& text) {
    // Plain text: a file name must never be taken for markup.
    const QString tip = text.isEmpty()
                            ? QString()
                            : QStringLiteral("<pre>") +
                                  QString(text)
                                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                      .toHtmlEscaped() +
                                  QStringLiteral("</pre>");
    window_.setToolTip(tip);
    // Qt reads the window's tip only when it next shows one, so a tip already on screen is
    // replaced or hidden here.
    if (QToolTip::isVisible()) {
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), tip, &window_);
    }
}

int QtDesktop::StartDrag(const DesktopFormats& data, int allowedEffects) {
    // Qt deletes the drag object itself once the drag is over, so it must be on the heap and is
    // not deleted here.
    auto* drag = new QDrag(&window_);
    drag->setMimeData(MimeDataOf(data));
    Qt::DropActions actions;
    if (allowedEffects & DropCopy) actions |= Qt::CopyAction;
    if (allowedEffects & DropMove) actions |= Qt::MoveAction;
    const Qt::DropAction done = drag->exec(actions, Qt::CopyAction);
    // Any other result, a cancelled drag included, counts as DropNone.
    return done == Qt::CopyAction ? DropCopy : done == Qt::MoveAction ? DropMove : DropNone;
}
