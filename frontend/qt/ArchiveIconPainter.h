#pragma once
// The program's icons, drawn rather than shipped: 0 is the program's own (a character-cell
// screen), 111 to 116 the archive icons the desktop shows for archive types the program opens.
#include <QByteArray>
#include <QImage>

class ArchiveIconPainter {
  public:
    static QImage Paint(int icon, int size);
    // PNG data, empty for an icon number we do not have.
    static QByteArray Png(int icon, int size);
};
