#pragma once
// The drive information box: asks for a drive, then shows its type, label, serial number,
// sizes, geometry and file-system abilities until Enter, Esc or a click.
#include <QString>
#include <QStringList>

#include "boxes/cBox.h"

class VolumeTable;
struct Volume;
struct DiskSpace;
struct VolumeDetails;

class cDriveInfoBox : public cBox {
  public:
    // The drives come from `volumes`; without a volume table the box shows nothing.
    cDriveInfoBox(BoxHost& main, VolumeTable* volumes);

    // `path` gives the drive the question starts on.
    void Show(const QString& path);

    // The value shown on each of rows 2 to 13; missing space or details leave their rows blank.
    static QStringList Values(const Volume& volume, const DiskSpace* space,
                              const VolumeDetails* details, bool japanese);

    static constexpr int kWidth = 57;
    static constexpr int kHeight = 16;

  protected:
    void OnKey(const KeyEvent& key) override;
    void OnMouse(const MouseEvent& event) override;

  private:
    VolumeTable* volumes_;
};
