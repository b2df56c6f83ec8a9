#pragma once
// The text screen: the main surface plus the panels stacked over it. This is the whole picture
// the program shows; a front end renders Compose() and is told when something changed.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "grid/GlyphStrip.h"
#include "grid/Surface.h"

class TextScreen : public QObject {
    Q_OBJECT
public:
    TextScreen(int columns, int rows, QObject* parent = nullptr);
    ~TextScreen() override;

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // Resizes the main surface (and only it) to the new screen size.
    void SetSize(int columns, int rows);

    Surface& Main() { return *surfaces_.front(); }
    const Surface& Main() const { return *surfaces_.front(); }
    // Creates a panel; later panels lie above earlier ones. Raise() puts one on top.
    Surface& AddSurface(const QString& name, int columns, int rows);
    Surface* Find(const QString& name);
    void Raise(Surface& surface);
    // Where a panel lies in the stack (0 is the main surface), and putting it back there: a
    // window that raised a panel over itself gives it back its place when it closes.
    int StackPosition(const Surface& surface) const;
    void PlaceInStack(Surface& surface, int position);

    GlyphStrip& Strip() { return strip_; }
    const GlyphStrip& Strip() const { return strip_; }
    // Takes the frame style and colours that later glyph copies use.
    void BuildGlyphStrip(const GlyphStrip& strip);

    // The screen as shown: the main surface with the visible panels on top.
    std::vector<Cell> Compose() const;
    // Composed rows read back as text (tests, dumps).
    QString RowText(int row) const;
    QString Text() const;
    const Cell& CellAt(int column, int row) const;

    // Text caret of the focused input line, in screen cells; column < 0 hides it.
    struct Caret {
        int column = -1;
        int row = -1;
        bool insert = true;
    };
    void SetCaret(Caret caret);
    Caret GetCaret() const { return caret_; }

    // Surfaces call this after drawing; the change signal is coalesced into one per event-loop turn.
    void MarkChanged();

signals:
    void changed();
    void resized();

private:
    void Notify();

    int columns_;
    int rows_;
    std::vector<std::unique_ptr<Surface>> surfaces_;
    GlyphStrip strip_;
    Caret caret_;
    bool notifyPending_ = false;
    mutable std::vector<Cell> composed_;
    mutable bool composedValid_ = false;
};
