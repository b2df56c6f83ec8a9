// Every input event through the one receiver stack of the main window: presses, text and clicks
// to the newest entry of the input mode in force, key releases, pointer moves and drops to the
// newest view whatever the mode, focus changes to every entry.
#include <gtest/gtest.h>

#include <QStringList>

#include "config/InputMode.h"
#include "startup/frmMain.h"
#include "support/HeadlessDriver.h"

namespace {

class Recorder : public KeyReceiver {
  public:
    Recorder(QString name, int mode, bool view, QStringList& log)
        : name_(std::move(name)), mode_(mode), view_(view), log_(log) {}
    int Mode() const override { return mode_; }
    bool IsView() const override { return view_; }
    void KeyDown(const KeyEvent& key) override {
        log_ << name_ + QStringLiteral(" down ") + QString::number(key.keyCode);
    }
    void KeyUp(const KeyEvent& key) override {
        log_ << name_ + QStringLiteral(" up ") + QString::number(key.keyCode);
    }
    void TextInput(const QString& text) override {
        log_ << name_ + QStringLiteral(" text ") + text;
    }
    void Mouse(const MouseEvent& event) override {
        log_ << name_ + QStringLiteral(" click ") + QString::number(event.column);
    }
    void PointerMove(int column, int, bool dragStart) override {
        log_ << name_ + (dragStart ? QStringLiteral(" drag ") : QStringLiteral(" move ")) +
                    QString::number(column);
    }
    int DragOver(const DragData&) override {
        log_ << name_ + QStringLiteral(" over");
        return DropCopy;
    }
    void Drop(const DragData&, int effect) override {
        log_ << name_ + QStringLiteral(" drop ") + QString::number(effect);
    }
    void Activate(bool active) override {
        log_ << name_ + (active ? QStringLiteral(" active") : QStringLiteral(" inactive"));
    }

  private:
    QString name_;
    int mode_;
    bool view_;
    QStringList& log_;
};

KeyEvent Key(int code) { return KeyEvent{code, 0, {}, false}; }

}  // namespace

TEST(InputRouting, EachEventReachesTheEntryItBelongsTo) {
    HeadlessDriver d;
    d.Then([&] {
        frmMain& main = d.Main();
        QStringList log;
        Recorder view(QStringLiteral("view"), InputMode::ArchiveMaintenance, true, log);
        Recorder box(QStringLiteral("box"), InputMode::MessageBox, false, log);
        const int listMode = main.CurrentInputMode();

        main.PushKeyReceiver(&view);
        main.SetInputMode(InputMode::ArchiveMaintenance);
        main.OnKeyDown(Key(65));
        main.OnTextInput(QStringLiteral("a"));
        main.OnMouse(MouseEvent{MouseEvent::Press, 7, 1, MouseEvent::Left, 0, 0});
        EXPECT_EQ(log, (QStringList{"view down 65", "view text a", "view click 7"}));

        // A box over the view has the presses; the view keeps what belongs to the window.
        log.clear();
        main.PushKeyReceiver(&box);
        main.SetInputMode(InputMode::MessageBox);
        main.OnKeyDown(Key(66));
        main.OnKeyUp(Key(66));
        main.OnMouseMove(3, 2);
        main.OnDragStart(4, 2);
        EXPECT_EQ(main.OnDragOver(DragData{}), int(DropCopy));
        main.OnDrop(DragData{}, DropMove);
        main.OnActivate(false);
        EXPECT_EQ(log, (QStringList{"box down 66", "view up 66", "box up 66", "view move 3",
                                    "view drag 4", "view over", "view drop 2", "view up 0",
                                    "view inactive", "box inactive"}));

        // Popped, the entries hear nothing more: the file list has its events again.
        log.clear();
        main.PopKeyReceiver(&box);
        main.PopKeyReceiver(&view);
        main.SetInputMode(listMode);
        main.OnKeyUp(Key(67));
        main.OnMouseMove(5, 5);
        main.OnActivate(true);
        EXPECT_TRUE(log.isEmpty()) << log.join(u'|').toStdString();
    });
    ASSERT_TRUE(d.Start());
}
