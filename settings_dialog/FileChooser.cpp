/*
 * Makes the folder-icon button and runs the file dialog whose result lands in a line edit;
 * connecting the two is left to the caller.
 */
#include "settings_dialog/FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include "settings_dialog/CSetting.h"

QToolButton* MakeBrowseButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(QStringLiteral("ファイルの選択"));
    return button;
}

void BrowseIntoEdit(QWidget* parent, QLineEdit* edit, const QString& filter) {
    // An absolute path in the edit wins over the current directory: with /home/a current, "x.sh"
    // starts at /home/a/x.sh, "/bin/ls" at /bin/ls.
    const QString start =
        QDir(CSetting::CurrentDirectory()).absoluteFilePath(CSetting::Unquote(edit->text()));
    // Links are taken as they are, like the program names typed into the edit.
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QStringLiteral("ファイルの選択"), start, filter,
                                     nullptr, QFileDialog::DontResolveSymlinks);
    // Cancelling gives an empty string, and the edit keeps its text.
    if (!chosen.isEmpty()) edit->setText(QDir::toNativeSeparators(chosen));
}
