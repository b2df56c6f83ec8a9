#pragma once
// The message for an archiver library's error code. These texts exist in Japanese only and are
// shown whatever the message language.
#include <QString>

// `library` is the library's name as the user knows it ("UnLHA32.DLL"), `label` the archive
// type's label ("Lzh"). Code 0 gives an empty text.
QString ArcErrorText(int code, const QString& library, const QString& label);
