#pragma once
// The drive box: a drive letter chosen with the cursor keys, or at once with its letter or a
// digit (1 to 9 for A: to I:).
#include <QChar>
#include <QString>

#include "boxes/cBox.h"

class VolumeTable;

class cDriveBox : public cBox {
  public:
    // The last letter offered and the letter of a path come from `volumes` (C: when there are
    // none).
    cDriveBox(BoxHost& main, VolumeTable* volumes);

    // Starts on the drive of `defaultPath` ("D:..." or a path on a volume). Returns the drive
    // as a letter and a colon ("D:"), or an empty text after Esc.
    QString Show(const QString& title, const QString& prompt, const QString& defaultPath);

  protected:
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    void DrawLetter();
    void Step(int delta);
    void Answer(QChar letter);

    VolumeTable* volumes_;
    QChar last_ = u'C';
    QChar letter_ = u'C';
    int letterColumn_ = 0;
    QString answer_;
};
