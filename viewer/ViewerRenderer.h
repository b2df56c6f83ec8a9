#pragma once
// Draws the viewer over a surface as large as the text screen: the rules of rows 0 and H - 1,
// the title, status, tab digit and key-help line, and a page of rows on rows 1 to H - 2.
#include <QString>
#include <optional>
#include <vector>

#include "grid/Color.h"
#include "grid/Surface.h"
#include "viewer/LinkFinder.h"
#include "viewer/ViewerModel.h"
#include "viewer/ViewerState.h"
#include "viewer/ViewerTexts.h"

class ViewerRenderer {
  public:
    ViewerRenderer(Surface& surface, const ViewerTexts& texts, Color back);

    // The frame: with a title the whole area is cleared and ruled; always the status field,
    // the title and the key-help line.
    void DrawFrame(const QString& title);
    void DrawTabWidth(int tab);
    void DrawPictureSize(int width, int height);
    // The page at the state's top row, its highlight, links and status, and the not-found
    // message when the last search found nothing.
    void DrawPage(const ViewerState& state, const ViewerModel* model);
    void DrawStatus(const ViewerState& state, const ViewerModel* model);
    // How much of the file has been read while it loads; -1 clears it.
    void DrawProgress(int percent);
    // Clears rows 1 to H - 2 (a picture is drawn over them by the front end).
    void ClearPage();

    // Links of the page on screen (text view), rebuilt on every page drawing.
    const std::vector<ViewerLink>& Links() const { return links_; }
    std::optional<QString> LinkAt(int column, int row) const;
    // The key a click on the key-help line stands for (a virtual-key code with `shift`), 0 none.
    int KeyForClick(int column, int* shift) const;
    bool LinksAvailable() const { return finder_.Available(); }

  private:
    int W() const { return surface_.Columns(); }
    int H() const { return surface_.Rows(); }
    void DrawKeyHelp();
    void Underline(const ViewerLink& link);

    Surface& surface_;
    const ViewerTexts& texts_;
    Color back_;
    LinkFinder finder_;
    std::vector<ViewerLink> links_;
    int statusColumn_ = 0;
    int tab_ = -1;  // the tab width drawn on the top rule, -1 while none is
};
