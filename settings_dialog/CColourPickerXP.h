#pragma once
// A button showing a colour; clicking it offers a palette of common colours and the full colour
// dialog. There is no "automatic" entry.
#include <QToolButton>

class CColourPickerXP : public QToolButton {
    Q_OBJECT
  public:
    explicit CColourPickerXP(QWidget* parent = nullptr);

    void SetColour(int winColour);
    int Colour() const { return colour_; }
    // As if the user picked it (palette or dialog).
    void Pick(int winColour);

  signals:
    void colourPicked(int winColour);

  private:
    void ShowSwatch();
    void MoreColours();

    int colour_ = 0;
};
