#pragma once
// The programs being started or waited for right now. Closing the program ends every wait
// through this list, so no wait holds the exit up.
#include <QString>
#include <utility>
#include <vector>

class cExecute;

class RunningProgramList {
  public:
    // Enters a start; the key is "Key:" followed by the number of entries before it.
    QString Add(cExecute* execute);
    void Remove(const QString& key);
    int Count() const { return static_cast<int>(entries_.size()); }
    // Every waiting start stops waiting.
    void LoopEndAll();

  private:
    std::vector<std::pair<QString, cExecute*>> entries_;
};
