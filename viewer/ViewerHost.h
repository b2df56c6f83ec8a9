#pragma once
// What the viewer asks of the rest of the program: the editor and the opening of a link.
#include <QString>
#include <cstdint>

class ViewerHost {
  public:
    virtual ~ViewerHost() = default;
    // Shift+Enter: the configured editor on the file at a line; returns once it has ended.
    virtual void EditFile(const QString& path, int64_t line) = 0;
    // A click on a web address: handed to the system's opener, without waiting.
    virtual void OpenUrl(const QString& url) = 0;
};
