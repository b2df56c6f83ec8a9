#pragma once
// The viewer's texts in the screen's language, all from the message table.
#include <QString>
#include <QStringList>
#include <functional>

#include "config/MessageIds.h"
#include "config/MessageTable.h"

class ViewerTexts {
  public:
    using Loader = std::function<QString(int id, bool fullWidth)>;
    explicit ViewerTexts(const MessageTable& messages)
        : load_([&messages](int id, bool wide) { return messages.LoadMessage(id, wide); }),
          japanese_([&messages] { return messages.Options().Japanese; }) {}
    ViewerTexts(Loader load, std::function<bool()> japanese)
        : load_(std::move(load)), japanese_(std::move(japanese)) {}

    bool Japanese() const { return japanese_(); }
    QString Message(int id) const { return load_(id, false); }

    QString NotFound() const { return Message(Msg::SearchNotFound); }
    QString SearchForwardTitle() const { return Message(Msg::SearchStringsForward); }
    QString SearchBackwardTitle() const { return Message(Msg::SearchStringsBackword); }
    QString SearchPrompt() const { return Message(Msg::SpecifyStringsSearch); }
    QString JumpTitle() const { return Message(Msg::Jump); }
    QString HelpTitle() const { return load_(Msg::CommandDescription, true); }
    // The key-help box's 13 lines: key label and text.
    QStringList HelpLines() const;
    // The box shown when a view cannot be shown: number, description and the file.
    QString ViewError(int number, const QString& description, const QString& path) const;
    QString PictureInvalid() const { return Message(Msg::InvalidPicture); }
    // The file is a pipe, socket or device, which the viewer does not read.
    QString NotRegularFile(const QString& path) const {
        return Message(Msg::NotRegularFile).arg(path);
    }
    // Shown while a long search runs.
    QString PleaseWait() const { return Message(Msg::PleaseWait); }

  private:
    Loader load_;
    std::function<bool()> japanese_;
};
