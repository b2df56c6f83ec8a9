#pragma once
// The archiver page's translation between stored option strings and the lists and boxes that
// stand for them, one archiver at a time.
#include <QMap>
#include <QString>
#include <QStringList>

namespace ArchiverOptions {

enum Arc { LHA = 0, ZIP, CAB, TAR, BGA, YZ1, SevenZ, RK, GCA, HKI, Count };

// Boxes an archiver can show.
enum Box { Encrypt = 1, Use7Zip = 2, PublicKey = 4, Solid = 8, GcaEncrypt = 16 };

struct Layout {
    QString label1, label2, label3;
    QStringList items1, items2, items3;
    int boxes = 0;
};

// What the controls show: selected items (-1 for none) and box states.
struct State {
    int list1 = -1, list2 = -1, list3 = -1;
    int boxes = 0;  // Box flags that are checked
};

// The option strings by key ("LzhPackExOption", ...).
using Strings = QMap<QString, QString>;

QString ItemText(int arc, bool use7Zip);
// The library whose presence enables the archiver's controls.
QString LibraryOf(int arc, bool use7Zip);
// rkNormal: the RK library is newer than version 104 and has the normal-mode entries.
Layout LayoutOf(int arc, bool use7Zip, bool rkNormal);
State Parse(int arc, bool use7Zip, bool rkNormal, const Strings& strings);
void Build(int arc, bool use7Zip, bool rkNormal, const State& state, Strings& strings);
// The second list of CAB and TAR is in use only for some choices of the first.
bool SecondListEnabled(int arc, const State& state);

}  // namespace ArchiverOptions
