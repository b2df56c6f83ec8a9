/*
 * Checks the box that asks for a drive letter: what it answers to keys and mouse, and how it draws
 * the range of drives, the prompt and the current letter. The volumes have to be given to the fake
 * host before the box opens, because they set the last letter of the range. The helper queues the
 * step that shows the box, then the test's own steps, and runs them; Show returns inside its step
 * once a letter is answered or the box is cancelled.
 */
#include <gtest/gtest.h>

#include "boxes/BoxChecks.h"
#include "boxes/cDriveBox.h"
#include "grid/Vk.h"
#include "support/FakeBoxHost.h"
#include "support/QtPrinters.h"

namespace {

// C: to F:.
void FourVolumes(FakeBoxHost& d) {
    // No letter is set here. The volumes get theirs in list order starting at C:, so "/media/e"
    // becomes E:.
    QList<Volume> volumes;
    for (const char* mount : {"/", "/media/d", "/media/e", "/media/f"}) {
        Volume v;
        v.mountPoint = QString::fromLatin1(mount);
        volumes << v;
    }
    d.Volumes().SetVolumes(volumes);
}

const QString kPrompt = QStringLiteral("ドライブ名を指定して下さい.");

// Shows the box over the four volumes and returns its answer, or an empty string for a cancel. The
// initial text stays if Show never returned.
QString Answer(const QString& defaultPath, const std::function<void(FakeBoxHost&)>& steps) {
    FakeBoxHost d;
    FourVolumes(d);
    QString answer = QStringLiteral("<not shown>");
    d.Then([&] {
        answer = cDriveBox(d.Main(), &d.Volumes())
                     .Show(QStringLiteral("装置の変更"), kPrompt, defaultPath);
        EXPECT_EQ(d.Main().CurrentInputMode(), 0);
    });
    steps(d);
    EXPECT_TRUE(d.Run());
    return answer;
}

// Arrows move through every letter from A to the last drive, F here, including A and B, which have
// no volume. Letters and digits answer at once and may name a drive that doesn't exist; digit n
// stands for the nth letter, so 3 is C: and 9 is I:. A start beyond the range is brought back by
// the first arrow: from Z, Right gives A and Left gives F. A start path takes its nearest volume,
// so "/media/e/work" is E: although "/" holds it too.
TEST(cDriveBox, KeysWrapAndAnswerAtOnce) {
    struct Case {
        const char* name;
        QString start;
        std::vector<std::pair<int, int>> keys;
        QString answer;
    };
    const Case cases[] = {
        {"Enter on the default", QStringLiteral("D:"), {{Vk::Return, 0}}, QStringLiteral("D:")},
        {"a path on a volume starts there",
         QStringLiteral("/media/e/work"),
         {{Vk::Return, 0}},
         QStringLiteral("E:")},
        {"a path on the root volume",
         QStringLiteral("/home/user"),
         {{Vk::Return, 0}},
         QStringLiteral("C:")},
        {"Left on A selects F",
         QStringLiteral("A:\\"),
         {{Vk::Left, 0}, {Vk::Return, 0}},
         QStringLiteral("F:")},
        {"Up on A selects F",
         QStringLiteral("A"),
         {{Vk::Up, 0}, {Vk::Return, 0}},
         QStringLiteral("F:")},
        {"Right on F selects A",
         QStringLiteral("F:"),
         {{Vk::Right, 0}, {Vk::Return, 0}},
         QStringLiteral("A:")},
        {"Down steps to the next letter",
         QStringLiteral("C:"),
         {{Vk::Down, 0}, {Vk::Down, 0}, {Vk::Return, 0}},
         QStringLiteral("E:")},
        {"letters that name no drive are not skipped",
         QStringLiteral("C:"),
         {{Vk::Left, 0}, {Vk::Return, 0}},
         QStringLiteral("B:")},
        {"3 answers C:", QStringLiteral("E:"), {{'3', 0}}, QStringLiteral("C:")},
        {"keypad 9 answers I:", QStringLiteral("E:"), {{0x69, 0}}, QStringLiteral("I:")},
        {"1 answers A:", QStringLiteral("E:"), {{'1', 0}}, QStringLiteral("A:")},
        {"0 does nothing",
         QStringLiteral("E:"),
         {{'0', 0}, {0x60, 0}, {Vk::Return, 0}},
         QStringLiteral("E:")},
        {"Q answers Q:", QStringLiteral("E:"), {{'Q', 0}}, QStringLiteral("Q:")},
        {"Esc", QStringLiteral("E:"), {{Vk::Right, 0}, {Vk::Escape, 0}}, QString()},
        {"Shift+Q is ignored",
         QStringLiteral("E:"),
         {{'Q', 1}, {Vk::Return, 0}},
         QStringLiteral("E:")},
        {"Ctrl+S is Left", QStringLiteral("E:"), {{'S', 2}, {Vk::Return, 0}}, QStringLiteral("D:")},
        {"Right from a letter past the last drive wraps",
         QStringLiteral("Z:"),
         {{Vk::Right, 0}, {Vk::Return, 0}},
         QStringLiteral("A:")},
        {"Left from a letter past the last drive",
         QStringLiteral("Z:"),
         {{Vk::Left, 0}, {Vk::Return, 0}},
         QStringLiteral("F:")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answer(c.start,
                         [&](FakeBoxHost& d) {
                             for (auto [vk, shift] : c.keys) d.Vk(vk, shift);
                         }),
                  c.answer)
            << c.name;
    }
}

TEST(cDriveBox, DrawsTheRangeThePromptAndTheLetter) {
    Answer(QStringLiteral("D:"), [](FakeBoxHost& d) {
        d.Then([&d] {
            EXPECT_EQ(d.Main().CurrentInputMode(), 2);
            Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
            // Row 2 has 5 cells before the prompt and 10 after it: four blanks, the letter, four
            // blanks and the border. The width thus follows the prompt, here 42.
            const int width = 27 + 15;  // the prompt takes 27 cells
            EXPECT_EQ(area.Columns(), width);
            EXPECT_EQ(area.Rows(), 7);
            EXPECT_EQ(area.Left(), (80 - width) / 2);
            EXPECT_EQ(area.Top(), 9);
            // Corner, title and range take 28 cells and the right corner one, so 42 - 29 = 13 line
            // characters fill the rest.
            EXPECT_EQ(area.RowText(0), QStringLiteral("╭── 装置の変更  < A: - F: > ") +
                                           QString(width - 29, QChar(0x2500)) +
                                           QStringLiteral("╮"));
            // Title and range differ in colour: the title starts at column 4, and its ten cells
            // and two blanks put the range at 16.
            EXPECT_EQ(area.At(4, 0).fore, Colors::Yellow);
            EXPECT_EQ(area.At(16, 0).fore, Colors::White);
            EXPECT_EQ(area.RowText(2),
                      QStringLiteral("│    ") + kPrompt + QStringLiteral("    D    │"));
            // The cell is found by column, 5 + 27 + 4 = 36. In the row's text the letter stands
            // further left, because the prompt's wide characters count once there. It is drawn
            // inverted, in the box's background colour on white.
            const Cell& letter = area.At(5 + 27 + 4, 2);
            EXPECT_EQ(letter.ch, U'D');
            EXPECT_EQ(letter.back, Colors::White);
            EXPECT_EQ(letter.fore, kBoxBack);
            EXPECT_EQ(area.RowText(4).indexOf(QStringLiteral("ESC:中断")), 15);
        });
        d.Vk(Vk::Right).Then(
            [&d] { EXPECT_EQ(BoxArea(d, QStringLiteral("picMessageBox")).At(36, 2).ch, U'E'); });
        d.Vk(Vk::Escape);
    });
}

TEST(cDriveBox, TheAnsweredLetterIsDrawnBeforeTheBoxCloses) {
    FakeBoxHost d;
    FourVolumes(d);
    d.Then([&] {
        EXPECT_EQ(cDriveBox(d.Main(), &d.Volumes())
                      .Show(QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("C:")),
                  QStringLiteral("Q:"));
        // Read after Show has returned: the area is hidden by then but still holds the last
        // drawing. The one-cell prompt puts the letter at column 10.
        Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
        EXPECT_FALSE(area.Visible());
        EXPECT_EQ(area.At(5 + 1 + 4, 2).ch, U'Q');
    });
    d.Vk('Q');
    ASSERT_TRUE(d.Run());
}

TEST(cDriveBox, EnglishHintStandsOneColumnLeft) {
    FakeBoxHost d;
    d.WriteSettings(SettingsWith(QStringLiteral("Japanese=False\r\n")));
    d.Then([&] {
        cDriveBox(d.Main(), &d.Volumes())
            .Show(QStringLiteral("Log disk"), QStringLiteral("Specify the drive name."),
                  QStringLiteral("C:"));
    });
    // No volumes are set in this test, which is why the range ends at C:.
    d.Then([&] {
        Surface& area = BoxArea(d, QStringLiteral("picMessageBox"));
        EXPECT_EQ(area.RowText(4).indexOf(QStringLiteral("Esc:Cancel")), 14);
        // Without other volumes C: is the last drive.
        EXPECT_TRUE(area.RowText(0).contains(QStringLiteral("Log disk  < A: - C: >")));
    });
    d.Vk(Vk::Escape);
    ASSERT_TRUE(d.Run());
}

// Positions are the box origin plus the box cell: (25, 11) is cell (6, 2), on the prompt. There a
// single left click does nothing, a double click confirms and a right click cancels. Two wheel
// notches down go from D to F.
TEST(cDriveBox, MouseCancelsConfirmsAndTurns) {
    struct Case {
        const char* name;
        std::function<void(FakeBoxHost&)> play;
        QString answer;
    };
    // The box is 42 by 7 at column 19, row 9.
    const Case cases[] = {
        {"a click on the Esc hint", [](FakeBoxHost& d) { d.Click(19 + 16, 9 + 4); }, QString()},
        {"a right click", [](FakeBoxHost& d) { d.Click(25, 11, MouseEvent::Right); }, QString()},
        {"a double click", [](FakeBoxHost& d) { d.DoubleClick(25, 11); }, QStringLiteral("D:")},
        {"the wheel",
         [](FakeBoxHost& d) { d.Wheel(25, 11, -120).Wheel(25, 11, -120).Vk(Vk::Return); },
         QStringLiteral("F:")},
        {"a left click elsewhere does nothing",
         [](FakeBoxHost& d) { d.Click(25, 11).Vk(Vk::Return); }, QStringLiteral("D:")},
    };
    for (const Case& c : cases) EXPECT_EQ(Answer(QStringLiteral("D:"), c.play), c.answer) << c.name;
}

}  // namespace
