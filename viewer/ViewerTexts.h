#pragma once
// The viewer's own texts in the screen's language; the shared ones come from the message table.
#include <QString>
#include <QStringList>

#include "config/MessageTable.h"

class ViewerTexts {
  public:
    explicit ViewerTexts(const MessageTable& messages) : messages_(messages) {}

    bool Japanese() const { return messages_.Options().Japanese; }
    QString Message(int id) const { return messages_.LoadMessage(id); }

    QString NotFound() const;
    QString SearchForwardTitle() const;
    QString SearchBackwardTitle() const;
    QString SearchPrompt() const;
    QString JumpTitle() const;
    QString HelpTitle() const { return messages_.LoadMessage(1075, true); }
    // The key-help box's 13 lines: key label and text.
    QStringList HelpLines() const;
    // The box shown when a view cannot be shown: number, description and the file.
    QString ViewError(int number, const QString& description, const QString& path) const;
    QString PictureInvalid() const;
    QString PngError(const QString& reason) const;

  private:
    const MessageTable& messages_;
};
