#pragma once
// The archive view: one archive's members in place of the file list, with a head box, a paged
// member list, a key-help line and one key per command. One object per view; nested archives
// open a view of their own over this one, and the result flag ends every view up to the list.
#include <QString>
#include <memory>

#include "archive/ArchiveRoles.h"
#include "archive/ArchiveViewHost.h"
#include "archive/NubarOperations.h"
#include "archive/NubarTable.h"
#include "boxes/cBox.h"
#include "platform/Clock.h"
#include "screen/PagedList.h"

class DesktopHost;
class FileSystem;
namespace HostArea {
inline const QString Nubar = QStringLiteral("picNubar");
}

class cNubar : public cBox, public PagedListSource {
  public:
    cNubar(ArchiveViewHost& host, ArchiveRoles roles);
    ~cNubar() override;

    // Runs the view on an archive; true asks every enclosing view to end as well.
    bool Show(const QString& archive);

    // What the view shows, for its callers and tests.
    const NubarTable& Table() const { return table_; }
    int Cursor() const { return list_ ? list_->Active() : 0; }
    ArcType ArchiveType() const { return type_; }

    // A view: it has the window's key releases, pointer moves and drops while it is the newest.
    bool IsView() const override { return true; }
    void KeyUp(const KeyEvent&) override { KeyUp(); }
    void PointerMove(int column, int row, bool dragStart) override {
        if (!dragStart) OnPointerMove(column, row);
    }
    int DragOver(const DragData& data) override { return OnDragOver(data); }
    void Drop(const DragData& data, int effect) override {
        if (effect != DropNone) OnDrop(data);
    }
    // The screen's new size: frame, head, members and key help drawn again at it.
    void ScreenResized() override;

  protected:
    void KeyDown(const KeyEvent& key) override;
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

    // PagedListSource
    int Count() const override { return table_.Count(); }
    QString Text(int index, int* offset) override;
    Color Fore(int index) const override;
    bool Tagged(int index) const override { return table_.Item(index).tagged; }
    bool SetTagged(int index, bool state) override;

  private:
    void OnPointerMove(int column, int row);
    int OnDragOver(const DragData& data);
    void OnDrop(const DragData& data);

    void Command(int keyCode, int shift);
    // Lists the archive again and draws everything; false when it has no members.
    bool Reload(const QString& cursorMember = {});
    // "Please wait" in the middle of the view while its archive is listed.
    void ShowWaitNotice();
    void DrawFrameAndTitle();
    void DrawHead();
    void DrawHeadRow1();
    void DrawTagCount();
    void DrawKeyHelp();
    void DrawClock();
    void DrawDetail(int index);
    void ShowMemberPath();
    void KeyUp();
    bool SingleColumn() const;
    ListGeometry Geometry() const;
    int MemberAt(int column, int row) const;
    // The pop-up menu for a member (0: outside the members) at a cell, or at the window's
    // top-left corner for a negative cell.
    void ShowMenu(int member, int column, int row);
    // The tool-tip zone under a cell: a member (above 0), a key of the key-help line, a page
    // zone, or nothing (0).
    int ZoneAt(int column, int row) const;
    QString ToolTipFor(int zone);
    DesktopHost* Desktop();
    FileSystem& Files();
    void Move(int index);
    void PageUp();
    void PageDown();
    void TagAll();
    void InvertTags();
    QStringList Chosen() const;
    QString CursorName() const;

    void ViewMember();
    void EditMember();
    void RunMember();
    void DeleteMembers();
    void SelfExtract();
    void ExtractMembers();
    void ShowResult(const QString& text);
    bool AskYesNo(int prompt, int title);
    NubarOperations Operations();

    ArchiveViewHost& host_;
    ArchiveRoles roles_;
    QString archive_;
    ArcType type_ = ArcType::None;
    QString currentDir_;
    NubarTable table_;
    std::unique_ptr<PagedList> list_;
    std::unique_ptr<Timer> clockTimer_;
    bool result_ = false;
    bool busy_ = false;
    bool pathShown_ = false;
    int tipZone_;
};
