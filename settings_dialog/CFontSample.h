#pragma once
// The display page's sample: a few lines of a file list in the chosen font and colours.
#include <QFont>
#include <QFrame>

class CFontSample : public QFrame {
    Q_OBJECT
  public:
    explicit CFontSample(QWidget* parent = nullptr);

    void SetSample(const QFont& font, int back, int subDir, int normal, bool japanese, bool comma);
    // The lines drawn, directories first.
    QStringList DirectoryLines() const;
    QStringList FileLines() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QFont font_;
    int back_ = 0x7F0000;
    int subDir_ = 0xFFFF00;
    int normal_ = 0x00FFFF;
    bool japanese_ = true;
    bool comma_ = false;
};
