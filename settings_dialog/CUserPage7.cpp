/*
 * Edits a table of 100 extension and program pairs through a single pair of line edits.
 * extensions_ and programs_ hold the table, current_ is the entry on screen, and changed_ records
 * whether the file needs writing. OnInitDialog fills the table from the file or with two defaults,
 * ShowEntry stores the edits and loads another entry, and OnOK stores the last one and writes what
 * Lines returns. Typed text reaches the table only through StoreCurrent.
 */
#include "settings_dialog/CUserPage7.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ListFile.h"
#include "settings_dialog/CSetting.h"
#include "settings_dialog/FileChooser.h"

namespace {
// Drops spaces and tabs from the end only; leading blanks stay, and a text of nothing but blanks
// becomes empty.
QString TrimRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.left(end);
}
}  // namespace

CUserPage7::CUserPage7(const OstrumPlace& place)
    : CUserPage(place, 6, QStringLiteral("拡張子連動")) {
    number_ = new QLabel;
    number_->setObjectName(QStringLiteral("entryNumber"));
    number_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    number_->setMinimumWidth(40);
    extension_ = new QLineEdit;
    extension_->setObjectName(QStringLiteral("extension"));
    // The file keeps eight characters for it; a longer one would run into the program.
    extension_->setMaxLength(8);
    program_ = new QLineEdit;
    program_->setObjectName(QStringLiteral("program"));
    browse_ = MakeBrowseButton(this);
    browse_->setObjectName(QStringLiteral("programBrowse"));
    previous_ = new QPushButton(QStringLiteral("前(&R)"));
    previous_->setObjectName(QStringLiteral("previous"));
    next_ = new QPushButton(QStringLiteral("次(&N)"));
    next_->setObjectName(QStringLiteral("next"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("番号：")), 0, 0);
    grid->addWidget(number_, 0, 1, Qt::AlignLeft);
    auto* extLabel = new QLabel(QStringLiteral("拡張子(&E)"));
    extLabel->setBuddy(extension_);
    grid->addWidget(extLabel, 1, 0);
    grid->addWidget(extension_, 1, 1);
    auto* progLabel =
        new QLabel(QStringLiteral("プログラム名(&P)（マクロコマンドも記述可能です）"));
    progLabel->setBuddy(program_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(progLabel);
    auto* programLine = new QHBoxLayout;
    programLine->addWidget(program_, 1);
    programLine->addWidget(browse_);
    layout->addLayout(programLine);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(previous_, &QPushButton::clicked, this, [this] {
        if (current_ > 0) ShowEntry(current_ - 1);
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        if (current_ < kEntries - 1) ShowEntry(current_ + 1);
    });
    // The chosen path changes just the edit; like typed text, it enters programs_ with the next
    // StoreCurrent.
    connect(browse_, &QToolButton::clicked, this,
            [this] { BrowseIntoEdit(this, program_, QStringLiteral("実行ファイル (*)")); });
}

void CUserPage7::SplitLine(const QString& raw, QString& extension, QString& program) {
    const QString line = TrimRight(raw);
    if (line.size() < 9) {
        extension.clear();
        program.clear();
        return;
    }
    // The extension is padded to eight characters and index 8 is the separator, so the program
    // starts at index 9. "S01", five spaces of padding, one separator and "abc" give "S01" and
    // "abc".
    extension = TrimRight(line.left(8));
    program = line.mid(9);
}

void CUserPage7::OnInitDialog() {
    const QString path = place_.ExtLinkPath();
    if (CSetting::IsFile(path)) {
        // An unreadable file reads like a short one: the missing entries are empty.
        const auto lines = ReadListFile(path);
        // Runs over all 100 entries even when the file has fewer lines, so every slot gets a
        // value.
        for (int i = 0; i < kEntries; ++i) {
            const QString line = lines && i < lines->size() ? lines->at(i) : QString();
            SplitLine(line, extensions_[i], programs_[i]);
        }
    } else {
        // The program's own defaults: the path-to-clipboard and trash-emptying tools.
        extensions_[0] = QStringLiteral("S01");
        programs_[0] = QStringLiteral("ﾊﾟｽ貼 , Snibbet $P");
        extensions_[1] = QStringLiteral("S10");
        programs_[1] = QStringLiteral("ごみ空, Rubbex /W=$W");
        // Marks the defaults as unsaved, so OK creates the file even if the user edits nothing.
        changed_ = true;
    }
    // current_ must equal the entry asked for here: ShowEntry would otherwise call StoreCurrent
    // first and copy the still empty edits over a loaded entry.
    current_ = 0;
    ShowEntry(0);
}

void CUserPage7::StoreCurrent() {
    const QString extension = TrimRight(extension_->text());
    const QString program = TrimRight(program_->text());
    // Both sides are compared without trailing blanks, so a difference in those alone does not set
    // changed_ or cause a rewrite.
    if (extension != TrimRight(extensions_[current_]) ||
        program != TrimRight(programs_[current_])) {
        extensions_[current_] = extension;
        programs_[current_] = program;
        changed_ = true;
    }
}

void CUserPage7::ShowEntry(int i) {
    if (i < 0 || i >= kEntries) return;
    // Has to come before current_ moves, since StoreCurrent files the edits under current_. An
    // index out of range has already returned above, leaving edits and table untouched.
    if (i != current_) StoreCurrent();
    current_ = i;
    // Entries count from 0 inside and from 1 on screen: entry 0 shows as 1, entry 99 as 100.
    number_->setText(QString::number(i + 1));
    previous_->setEnabled(i != 0);
    next_->setEnabled(i != kEntries - 1);
    extension_->setText(TrimRight(extensions_[i]));
    program_->setText(TrimRight(programs_[i]));
}

QStringList CUserPage7::Lines() const {
    QStringList lines;
    for (int i = 0; i < kEntries; ++i) {
        if (extensions_[i].isEmpty() && programs_[i].isEmpty()) {
            // An unused entry still takes up a line, because a line's position is its entry
            // number; skipping it would shift the later entries down by one when read back.
            lines << QString();
            continue;
        }
        // Builds the columns SplitLine expects: "S10" gets five spaces of padding and one
        // separator, which puts the program at index 9.
        QString line = extensions_[i].leftJustified(8, u' ') + u' ' + programs_[i];
        qsizetype start = 0;
        while (start < line.size() && line[start] == u' ') ++start;
        lines << line.mid(start);
    }
    return lines;
}

void CUserPage7::OnOK() {
    // Must precede the test of changed_: an edit to the entry on screen is not in the table yet,
    // and this call is what sets the flag for it.
    StoreCurrent();
    if (!changed_) return;
    // Written whole through a temporary file in the program's list-file form: a failed write
    // leaves the old file as it was, and the user is told that the links were not kept.
    if (auto written = WriteListFile(place_.ExtLinkPath(), Lines()); !written)
        QMessageBox::warning(this, windowTitle(), written.error().message);
}
