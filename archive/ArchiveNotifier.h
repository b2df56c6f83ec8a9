#pragma once
// How the archive layer tells the user something went wrong: a warning box titled with the
// program title, shown by whoever owns the window.
#include <QString>

class ArchiveNotifier {
  public:
    virtual ~ArchiveNotifier() = default;
    virtual void Warning(const QString& text) = 0;
};
