#pragma once
// The small progress window shown while a program's output is being captured. The Qt front
// end provides it; the program only sets the bar. Closing is releasing it.
#include <QString>
#include <functional>
#include <memory>

class LogViewWindow {
  public:
    virtual ~LogViewWindow() = default;
    virtual void SetProgress(int percent) = 0;
};

// Opens the window with a caption (the command line) and an information text.
using LogViewFactory =
    std::function<std::unique_ptr<LogViewWindow>(const QString& caption, const QString& info)>;
