#pragma once
// The desktop for tests: an in-memory clipboard, menus answered from a queue (every menu shown
// is recorded), the last tool tip and the drags started.
#include <deque>
#include <functional>
#include <vector>

#include "grid/DesktopHost.h"

class FakeDesktop : public DesktopHost {
  public:
    DesktopFormats ClipboardData() const override { return clipboard; }
    bool SetClipboardData(const DesktopFormats& formats) override {
        if (refuseClipboard) return false;
        clipboard = formats;
        return true;
    }
    int ShowMenu(const std::vector<MenuItem>& items, int column, int row) override {
        menus.push_back(items);
        menuCells.push_back({column, row});
        if (onMenu) onMenu(items);
        if (menuAnswers.empty()) return 0;
        const int id = menuAnswers.front();
        menuAnswers.pop_front();
        return id;
    }
    void SetToolTip(const QString& text) override {
        toolTip = text;
        ++toolTipChanges;
    }
    int StartDrag(const DesktopFormats& data, int allowedEffects) override {
        drags.push_back(data);
        dragEffects.push_back(allowedEffects);
        return DropNone;
    }

    // The item of a shown menu by id (searching submenus); nullptr when absent.
    static const MenuItem* FindItem(const std::vector<MenuItem>& items, int id) {
        for (const MenuItem& item : items) {
            if (!item.items.empty())
                if (const MenuItem* found = FindItem(item.items, id)) return found;
            if (item.items.empty() && !item.separator && item.id == id) return &item;
        }
        return nullptr;
    }

    DesktopFormats clipboard;
    bool refuseClipboard = false;
    std::vector<std::vector<MenuItem>> menus;
    std::vector<std::pair<int, int>> menuCells;
    std::deque<int> menuAnswers;
    std::function<void(const std::vector<MenuItem>&)> onMenu;
    QString toolTip;
    int toolTipChanges = 0;
    std::vector<DesktopFormats> drags;
    std::vector<int> dragEffects;
};
