#pragma once
// The progress bar: a value between Min and Max shown as a filled bar, horizontal or vertical,
// or a marquee while the amount of work is unknown.
#include <QWidget>

class QProgressBar;

class ProgressBar : public QWidget {
    Q_OBJECT
  public:
    explicit ProgressBar(QWidget* parent = nullptr);

    float Min() const { return min_; }
    float Max() const { return max_; }
    float Value() const { return value_; }
    void SetMin(float min);
    void SetMax(float max);
    // Kept between Min and Max: above Max shows full, below Min empty.
    void SetValue(float value);

    int Orientation() const { return orientation_; }  // 0 horizontal, 1 vertical
    void SetOrientation(int orientation);
    int Scrolling() const { return scrolling_; }  // 0 standard blocks, 1 smooth
    void SetScrolling(int scrolling);
    bool Marquee() const { return marquee_; }
    void SetMarquee(bool marquee);
    int Appearance() const { return appearance_; }  // 1 three-dimensional border
    void SetAppearance(int appearance);
    int BorderStyle() const { return borderStyle_; }  // 1 single border
    void SetBorderStyle(int borderStyle);
    void Refresh() { update(); }

    // The filled part, 0 to 1 (for tests and drawing checks).
    double Fraction() const;
    QProgressBar* Bar() const { return bar_; }

  private:
    void Apply();

    static constexpr int kSteps = 10000;
    QProgressBar* bar_;
    float min_ = 0, max_ = 100, value_ = 0;
    int orientation_ = 0, scrolling_ = 0, appearance_ = 1, borderStyle_ = 0;
    bool marquee_ = false;
};
