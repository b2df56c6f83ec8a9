/*
 * Keeps bare pointers to cExecute objects that their callers own, so an entry must be removed
 * before its object is destroyed. LoopEndAll passes the stop on to each entry.
 */
#include "commands/RunningProgramList.h"

#include <algorithm>

#include "commands/cExecute.h"

QString RunningProgramList::Add(cExecute* execute) {
    QString key = QStringLiteral("Key:") + QString::number(entries_.size());
    entries_.emplace_back(key, execute);
    return key;
}

void RunningProgramList::Remove(const QString& key) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const auto& e) { return e.first == key; }),
                   entries_.end());
}

void RunningProgramList::LoopEndAll() {
    // A stopped wait removes its entry; work on a copy.
    const auto entries = entries_;
    for (const auto& e : entries) e.second->LoopEnd();
}
