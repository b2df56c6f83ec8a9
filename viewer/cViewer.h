#pragma once
// The built-in viewer over the whole text screen: text with its character set detected, the
// hexadecimal dump, and pictures. Modal: Show returns when the user closes it. Files of any
// size open at once; the text is indexed on a worker while keys already work.
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <atomic>
#include <memory>
#include <optional>
#include <type_traits>

#include "boxes/InputBoxRoles.h"
#include "boxes/cBox.h"
#include "viewer/DumpDocument.h"
#include "viewer/TextDocument.h"
#include "viewer/ViewerHost.h"
#include "viewer/ViewerRenderer.h"
#include "viewer/ViewerState.h"
#include "viewer/ViewerTexts.h"

class BackgroundTask;
class FileSystem;
class SystemDialogs;

namespace HostArea {
inline const QString FileView = QStringLiteral("picFileView");
}

// What the viewer uses besides the box host: the file it reads, the worker it opens and searches
// on, and the system message box for its warnings.
struct ViewerRoles {
    FileSystem& files;
    BackgroundTask& background;
    SystemDialogs& dialogs;
    // The search box.
    InputBoxRoles input;
};

class cViewer : public cBox {
  public:
    cViewer(BoxHost& main, const ViewerRoles& roles, ViewerHost& host, ViewerSearchMemory& memory);
    ~cViewer() override;

    // The view is 1 (text), 2 (dump) or a picture view (3 to 5); an empty title leaves the
    // frame undrawn.
    void Show(const QString& title, const QString& path, int view);

    // For tests: the state, and where the picture is drawn in pixels of the grid.
    const ViewerState* State() const { return state_ ? &*state_ : nullptr; }
    std::optional<QRect> PictureRect() const { return pictureRect_; }
    const ViewerModel* Model() const;

    // The screen's new size: the frame, the page and the picture are laid out again; a text is
    // cut into rows of the new width and the page goes back to the line at its top.
    void ScreenResized() override;

  protected:
    void KeyDown(const KeyEvent& key) override;
    void OnKey(const KeyEvent&) override {}
    void OnMouse(const MouseEvent& event) override;

  private:
    struct ProgressLink;

    void LoadView();
    void LoadText();
    void LoadDump();
    void LoadPicture();
    void DropModels();
    void Act(ViewerAction action);
    void DrawPage();
    void DrawStatus();
    void OnProgress();
    void FinishLoad();
    int64_t FindOnWorker(const QString& text, int64_t from, bool forward);
    void AskSearch(bool forward);
    void AskJump();
    void ShowHelp();
    void Edit();
    // What an opener gives: a document owned by a pointer, or a picture by value.
    template <typename T>
    using Opened = std::conditional_t<std::is_same_v<T, QImage>, QImage, std::unique_ptr<T>>;
    template <typename T, typename Opener>
    Result<Opened<T>> OpenOnWorker(Opener open);
    void ViewError(const Error& error);
    void Warn(const QString& text);
    void HidePicture();
    void PlacePicture(QSize size);
    // The search's notice on the page's last row while it runs.
    void DrawPleaseWait();
    // The layout the last resize asked for, once no open or search is running.
    void Relayout();
    // After a text was cut anew: the line that was at the top goes back there once it is read.
    void ReturnToLine();

    ViewerRoles roles_;
    ViewerHost& host_;
    ViewerSearchMemory& memory_;
    ViewerTexts texts_;
    ViewerRenderer renderer_;
    std::optional<ViewerState> state_;
    QString title_;
    QString path_;
    QString extension_;

    QObject context_;  // receives the loader's progress on the window thread
    std::shared_ptr<ProgressLink> link_;
    std::shared_ptr<TextDocument> text_;
    std::shared_ptr<DumpDocument> dump_;
    bool pageDrawn_ = false;
    bool loadEnded_ = true;
    int wheelRest_ = 0;

    std::shared_ptr<std::atomic<bool>> searchStop_;  // set while a search runs
    std::optional<QRect> pictureRect_;
    QSize pictureSize_;
    bool closing_ = false;
    bool opening_ = false;          // a file is being opened on the worker
    bool relayoutPending_ = false;  // resized while it was
    int64_t returnLine_ = -1;       // the top line to go back to, -1 none
    // Where the clock goes back to as the viewer closes.
    int clockLeft_ = 0;
    int clockTop_ = 1;
};
