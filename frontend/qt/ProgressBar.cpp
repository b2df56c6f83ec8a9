/*
 * Wraps a Qt progress bar behind float limits and numeric style settings. Each setter stores its
 * own field, adjusting the other limit or clamping the value where needed, and then calls Apply.
 * Apply pushes the whole state to the child bar again, so no setter has to know what the others
 * changed.
 */
#include "frontend/qt/ProgressBar.h"

#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent), bar_(new QProgressBar(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar_);
    bar_->setTextVisible(false);
    setFocusPolicy(Qt::NoFocus);
    Apply();
}

void ProgressBar::SetMin(float min) {
    min_ = min;
    // Raising Min over Max drags Max along: on 0 to 100, SetMin(150) gives 150 to 150. std::clamp
    // needs its low bound no higher than its high one.
    if (max_ < min_) max_ = min_;
    Apply();
}

void ProgressBar::SetMax(float max) {
    max_ = max;
    if (min_ > max_) min_ = max_;
    Apply();
}

void ProgressBar::SetValue(float value) {
    value_ = std::clamp(value, min_, max_);
    Apply();
}

void ProgressBar::SetOrientation(int orientation) {
    orientation_ = orientation == 0 ? 0 : 1;
    Apply();
}

void ProgressBar::SetScrolling(int scrolling) {
    scrolling_ = scrolling == 0 ? 0 : 1;
    Apply();
}

void ProgressBar::SetMarquee(bool marquee) {
    marquee_ = marquee;
    Apply();
}

void ProgressBar::SetAppearance(int appearance) {
    appearance_ = appearance;
    Apply();
}

void ProgressBar::SetBorderStyle(int borderStyle) {
    borderStyle_ = borderStyle;
    Apply();
}

double ProgressBar::Fraction() const {
    if (marquee_ || max_ <= min_) return 0;
    // The check above also keeps this division from an empty range.
    return double(value_ - min_) / double(max_ - min_);
}

void ProgressBar::Apply() {
    // A new limit may have left the value outside: 80 becomes 50 after SetMax(50).
    value_ = std::clamp(value_, min_, max_);
    bar_->setOrientation(orientation_ == 0 ? Qt::Horizontal : Qt::Vertical);
    if (marquee_) {
        bar_->setRange(0, 0);  // busy indicator
    } else {
        bar_->setRange(0, kSteps);
        // Adding 0.5 rounds to the nearest step: 2 on a range of 0 to 3 gives 6667.
        bar_->setValue(int(Fraction() * kSteps + 0.5));
    }
    // The system control draws a sunken border for the 3-D look, a flat line otherwise.
    QString frame = appearance_ == 1 ? QString()
                    : borderStyle_ == 1
                        ? QStringLiteral("QProgressBar { border: 1px solid palette(dark); }")
                        : QStringLiteral("QProgressBar { border: none; }");
    bar_->setStyleSheet(frame);
}
