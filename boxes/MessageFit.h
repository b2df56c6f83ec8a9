#pragma once
// Fitting the text of a system message box to the screen: a box for a long path must not grow
// wider or taller than the screen, or its buttons go out of reach.
#include <QString>

// Every line cut to `columns` cells (a path in it shortened in the middle, anything else cut
// with "…"), and no more than `lines` lines, the last of them "…" when some were left out.
QString FitMessageText(const QString& text, int columns, int lines);
