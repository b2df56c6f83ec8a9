/*
 * Translates between the option strings kept for the archivers and the choices on a settings page.
 * LayoutOf() supplies the labels, list items and check boxes, Parse() turns the stored switches
 * into list positions and box flags, and Build() turns those back into switches. The three are
 * tied together by position alone, so an item that is added or moved must change in all of them.
 * They must also be given the same use7Zip and rkNormal, which decide what a position means.
 * Switches that Parse() does not recognize are not carried over into the string that Build()
 * writes.
 */
#include "settings_dialog/ArchiverOptions.h"

namespace ArchiverOptions {
namespace {

// The character after the first occurrence of the token; a null character when none.
QChar After(const QString& text, const QString& token, int offset = 0) {
    // The search is case-sensitive and takes the first match anywhere in the text, even inside a
    // longer switch. `offset` skips further characters: with the token "-m" and offset 1, "-mx2"
    // gives "2".
    const qsizetype at = text.indexOf(token);
    if (at < 0) return {};
    const qsizetype i = at + token.size() + offset;
    return i < text.size() ? text[i] : QChar();
}

// Accepts the ASCII digits from `low` to `high`; a null character, another character or a digit
// out of range gives `otherwise`. So Digit('7', 0, 4, 2) is 2.
int Digit(QChar c, int low, int high, int otherwise) {
    if (c.isNull() || c.unicode() < u'0' || c.unicode() > u'9') return otherwise;
    const int d = c.unicode() - u'0';
    return d >= low && d <= high ? d : otherwise;
}

// Both ends are included: Numbers(15, 21) has seven items.
QStringList Numbers(int from, int to) {
    QStringList items;
    for (int i = from; i <= to; ++i) items << QString::number(i);
    return items;
}

QString Key7ZZip() { return QStringLiteral("7ZZipPackExOption"); }

// Indexed by the position in the SFX list of LayoutOf(). The first form is the one without a
// switch, hence the empty string.
const QStringList kLhaSfx{QString(), QStringLiteral("-jw1"), QStringLiteral("-jw3"),
                          QStringLiteral("-gw1"), QStringLiteral("-gw3")};
// In the order of the LHA format list in LayoutOf(). For the first five, the digit after "-jm" is
// also the position, which Parse() makes use of.
const QStringList kLhaFormats{QStringLiteral("-h2 -jm0"), QStringLiteral("-h0 -jm1"),
                              QStringLiteral("-h2 -jm2"), QStringLiteral("-h2 -jm3"),
                              QStringLiteral("-h2 -jm4"), QStringLiteral("-h2 -jma")};
// The level behind each position of the 7Z level list; Parse() holds the same mapping in reverse.
const int k7zLevels[] = {0, 1, 5, 7, 9};
}  // namespace

// Any number without a case of its own gets the HKI text, as the other switches here also treat it
// as HKI.
QString ItemText(int arc, bool use7Zip) {
    switch (arc) {
        case LHA:
            return QStringLiteral("LHA (UnLHA32.DLLが必要)");
        case ZIP:
            return use7Zip ? QStringLiteral("ZIP (7-zip32.DLLが必要)")
                           : QStringLiteral(
                                 "ZIP (UnZip32.DLL, Zip32J.DLL, IZip32J.DLL Or Zip32.DLLが必要)");
        case CAB:
            return QStringLiteral("CAB (Cab32.DLLが必要)");
        case TAR:
            return QStringLiteral("TAR (Tar32.DLLが必要)");
        case BGA:
            return QStringLiteral("BGA (Bga32.DLLが必要)");
        case YZ1:
            return QStringLiteral("YZ1 (Yz1.DLLが必要)");
        case SevenZ:
            return QStringLiteral("7Z (7-zip32.DLLが必要)");
        case RK:
            return QStringLiteral("RK (RK.EXEが必要)");
        case GCA:
            return QStringLiteral("GCA (GCAC.EXEが必要)");
        default:
            return QStringLiteral("HKI (UnHki32.DLLが必要)");
    }
}

QString LibraryOf(int arc, bool use7Zip) {
    // Indexed by the archiver number, so the order must follow the archiver constants. A number
    // out of range gets the first name.
    static const char* const names[] = {"UnLHA32.DLL", "Zip32J.DLL", "Cab32.DLL",   "Tar32.DLL",
                                        "Bga32.DLL",   "Yz1.DLL",    "7-zip32.DLL", "Rk32.DLL",
                                        "UnGCA32.DLL", "UnHki32.DLL"};
    if (arc == ZIP && use7Zip) return QStringLiteral("7-zip32.DLL");
    return QString::fromLatin1(names[arc < 0 || arc >= Count ? 0 : arc]);
}

// What a case does not set keeps the initial value of Layout, such as the missing lists of YZ1 and
// GCA.
Layout LayoutOf(int arc, bool use7Zip, bool rkNormal) {
    Layout l;
    switch (arc) {
        case LHA:
            l.label1 = QStringLiteral("書庫形式(&O)");
            l.items1 = {
                QStringLiteral("無圧縮(lh0)"),           QStringLiteral("LHarc 互換(lh1)"),
                QStringLiteral("LHA Ver 2.13互換(lh5)"), QStringLiteral("LHA Ver 2.6x互換(lh6)"),
                QStringLiteral("LHA Ver 2.6x互換(lh7)"), QStringLiteral("可変圧縮(lh0～lh7)")};
            l.label2 = QStringLiteral("SFXファイル形式(&S)");
            l.items2 = {QStringLiteral("DosSFX"), QStringLiteral("WinSFX"),
                        QStringLiteral("WinSFXM"), QStringLiteral("WinSFX32"),
                        QStringLiteral("WinSFX32M")};
            break;
        case ZIP:
            l.label1 = QStringLiteral("圧縮率・スピード(&R)");
            // The level list has three positions with 7-Zip and ten without, so position 1 is
            // level 5 in one and level 1 in the other. The method list exists only with 7-Zip.
            if (use7Zip) {
                l.items1 = {QStringLiteral("0:圧縮しない"), QStringLiteral("5:デフォルト"),
                            QStringLiteral("9:一番遅い(圧縮率最大)")};
                l.label3 = QStringLiteral("圧縮メソッド(&M)");
                l.items3 = {QStringLiteral("Copy"), QStringLiteral("Deflate(デフォルト)"),
                            QStringLiteral("Deflate64"), QStringLiteral("BZip2")};
            } else {
                l.items1 = {QStringLiteral("0:圧縮しない"),
                            QStringLiteral("1:一番速い(圧縮率最小)"),
                            QStringLiteral("2"),
                            QStringLiteral("3"),
                            QStringLiteral("4"),
                            QStringLiteral("5"),
                            QStringLiteral("6:デフォルト"),
                            QStringLiteral("7"),
                            QStringLiteral("8"),
                            QStringLiteral("9:一番遅い(圧縮率最大)")};
            }
            l.label2 = QStringLiteral("SFXファイル形式(&S)");
            l.items2 = {QStringLiteral("WIN32/GUI"), QStringLiteral("16bit用自己解凍書庫")};
            // The Use7Zip box is part of both forms, so the user can switch back from either.
            l.boxes = Encrypt | Use7Zip;
            break;
        case CAB:
            l.label1 = QStringLiteral("圧縮方式(&M)");
            l.items1 = {QStringLiteral("MSZIP形式"), QStringLiteral("LZX形式")};
            l.label2 = QStringLiteral("圧縮レベル(&L)");
            // Position 0 is level 15; Parse() and Build() subtract and add that 15.
            l.items2 = Numbers(15, 21);
            break;
        case TAR:
            l.label1 = QStringLiteral("圧縮形式(&M)");
            l.items1 = {QStringLiteral("tar 形式"), QStringLiteral("tar + gzip 形式"),
                        QStringLiteral("tar + bzip2 形式"), QStringLiteral("tar + xz 形式"),
                        QStringLiteral("tar + lzma 形式")};
            l.label2 = QStringLiteral("圧縮レベル(&L)");
            // Position 0 is level 1, so the stored digit is one higher than the position.
            l.items2 = Numbers(1, 9);
            break;
        case BGA:
            l.label1 = QStringLiteral("圧縮方式(&M)");
            l.items1 = {QStringLiteral("GZip形式"), QStringLiteral("BZip2形式")};
            l.label2 = QStringLiteral("圧縮レベル(&L)");
            l.items2 = Numbers(1, 9);
            break;
        case YZ1:
            l.boxes = Encrypt | PublicKey;
            break;
        case SevenZ:
            l.label1 = QStringLiteral("圧縮レベル(&L)");
            l.items1 = {QStringLiteral("0 無圧縮"), QStringLiteral("1 高速圧縮"),
                        QStringLiteral("5 標準圧縮"), QStringLiteral("7 最高圧縮"),
                        QStringLiteral("9 超高圧縮")};
            l.label2 = QStringLiteral("書庫形式(&O)");
            l.items2 = {QStringLiteral("ソリッド書庫"), QStringLiteral("非ソリッド書庫")};
            l.boxes = Encrypt;
            break;
        case RK:
            l.label1 = QStringLiteral("圧縮形式(&M)");
            for (const char* mode : {"fast", "normal", "max"}) {
                // Leaving out "normal" moves the three "max" items from positions 6 to 8 down to 3
                // to 5. Parse() and Build() shift by the same three.
                if (QLatin1String(mode) == QLatin1String("normal") && !rkNormal) continue;
                for (int n = 1; n <= 3; ++n)
                    l.items1
                        << QStringLiteral("The %1 mode level%2").arg(QLatin1String(mode)).arg(n);
            }
            break;
        case GCA:
            l.boxes = Solid | GcaEncrypt;
            break;
        default:
            l.label1 = QStringLiteral("圧縮レベル(&L)");
            l.items1 = {QStringLiteral("0 無圧縮"), QStringLiteral("1 高速圧縮"),
                        QStringLiteral("2 通常圧縮"), QStringLiteral("3 高圧縮")};
            l.label2 = QStringLiteral("圧縮モード(&M)");
            l.items2 = {QStringLiteral("0 (無圧縮)"), QStringLiteral("1"),
                        QStringLiteral("2"),          QStringLiteral("3"),
                        QStringLiteral("4"),          QStringLiteral("5"),
                        QStringLiteral("6"),          QStringLiteral("7 (デフォルト)"),
                        QStringLiteral("8"),          QStringLiteral("9 (最大)")};
            l.label3 = QStringLiteral("暗号アルゴリズム(&E)");
            l.items3 = {QStringLiteral("0 暗号化なし"),
                        QStringLiteral("1 Rijndael 128Bit key"),
                        QStringLiteral("2 Rijndael 256Bit key"),
                        QStringLiteral("3 Single DES"),
                        QStringLiteral("4 Triple DES"),
                        QStringLiteral("5 Blowfish 448Bit key"),
                        QStringLiteral("6 Twofish 128Bit key"),
                        QStringLiteral("7 Twofish 256Bit key"),
                        QStringLiteral("8 Square")};
            break;
    }
    return l;
}

// Reads only the strings of the given archiver. A missing string is empty, so it yields the same
// defaults as one without known switches.
State Parse(int arc, bool use7Zip, bool rkNormal, const Strings& s) {
    State st;
    switch (arc) {
        case LHA: {
            const QString t = s.value(QStringLiteral("LzhPackExOption"));
            // The "-o" form is tested first and wins over "-jm". Build() does not write it: "-o0"
            // becomes position 3 and is stored as "-h2 -jm3" the next time.
            if (t.contains(QStringLiteral("-o"))) {
                const QChar c = After(t, QStringLiteral("-o"));
                st.list1 = c == u'0' ? 3 : c == u'1' ? 1 : 2;
            } else if (t.contains(QStringLiteral("-jm"))) {
                const QChar c = After(t, QStringLiteral("-jm"));
                // "-jm3" gives position 3 and "-jma" the last one, 5. Anything else falls back to
                // 2, the position also used when there is no format switch.
                st.list1 = c == u'a' ? 5 : Digit(c, 0, 4, 2);
            } else {
                st.list1 = 2;
            }
            const QString x = s.value(QStringLiteral("LzhSfxExOption"));
            st.list2 = x.contains(QStringLiteral("-gw3"))   ? 4
                       : x.contains(QStringLiteral("-gw1")) ? 3
                       : x.contains(QStringLiteral("-jw3")) ? 2
                       : x.contains(QStringLiteral("-jw1")) ? 1
                                                            : 0;
            break;
        }
        case ZIP: {
            if (use7Zip) {
                const QString t = s.value(Key7ZZip());
                const QChar c = After(t, QStringLiteral("-mx="));
                // The list offers just 0, 5 and 9, so any other level, or none, lands on the
                // middle item and is written back as 5.
                st.list1 = c == u'0' ? 0 : c == u'9' ? 2 : 1;
                // "Deflate64" has a test of its own, while plain "Deflate" and a missing method
                // share the last branch. PPMd and LZMA are not in the list; -1 selects nothing,
                // and Build() then writes no method switch.
                if (t.contains(QStringLiteral("-mm=Copy")))
                    st.list3 = 0;
                else if (t.contains(QStringLiteral("-mm=Deflate64")))
                    st.list3 = 2;
                else if (t.contains(QStringLiteral("-mm=BZip2")))
                    st.list3 = 3;
                else if (t.contains(QStringLiteral("-mm=PPMd")) ||
                         t.contains(QStringLiteral("-mm=LZMA")))
                    st.list3 = -1;
                else
                    st.list3 = 1;
                if (t.contains(QStringLiteral("-p"))) st.boxes |= Encrypt;
            } else {
                const QString t = s.value(QStringLiteral("ZipPackExOption"));
                // The level is the character after the first "-", so it has to be the first
                // switch, as Build() writes it: "-9 -e" gives 9, but "-e -9" gives the default 6.
                st.list1 = Digit(After(t, QStringLiteral("-")), 0, 9, 6);
                if (t.contains(QStringLiteral("-e"))) st.boxes |= Encrypt;
            }
            // This box follows the parameter, not a stored switch.
            if (use7Zip) st.boxes |= Use7Zip;
            // Compared without regard to case, since Build() writes the name in lower case.
            st.list2 = s.value(QStringLiteral("ZipSfxExOption"))
                               .contains(QStringLiteral("SFX16.DAT"), Qt::CaseInsensitive)
                           ? 1
                           : 0;
            break;
        }
        case CAB: {
            const QString t = s.value(QStringLiteral("CabPackExOption"));
            st.list1 = t.contains(QStringLiteral("-mz")) ? 0 : 1;
            const qsizetype at = t.indexOf(QStringLiteral("-ml:"));
            // Takes two characters after "-ml:" and drops blanks, so "-ml:21" gives 21 and
            // position 6. Levels outside 15 to 21, or no level at all, give position 0.
            const int level = at < 0 ? 0 : t.mid(at + 4, 2).remove(u' ').toInt();
            st.list2 = level >= 15 && level <= 21 ? level - 15 : 0;
            break;
        }
        case TAR: {
            const QString t = s.value(QStringLiteral("TarPackExOption"));
            const QString tokens[] = {QStringLiteral("--bzip2="), QStringLiteral("-z"),
                                      QStringLiteral("--xz="), QStringLiteral("--lzma=")};
            // The list position of the token at the same index; the two arrays must be kept in
            // step.
            const int items[] = {2, 1, 3, 4};
            st.list1 = 0;
            for (int i = 0; i < 4; ++i) {
                if (!t.contains(tokens[i])) continue;
                st.list1 = items[i];
                // "-z6" gives position 5. A switch without a usable digit gives -1, no level
                // chosen, for which Build() writes 6.
                const int level = Digit(After(t, tokens[i]), 1, 9, 0);
                st.list2 = level > 0 ? level - 1 : -1;
                break;
            }
            break;
        }
        case BGA: {
            const QString t = s.value(QStringLiteral("BgaPackExOption"));
            st.list1 = t.contains(QStringLiteral("-m1")) ? 0 : 1;
            // "-l9" gives position 8; without a usable level it is position 0, level 1.
            st.list2 = Digit(After(t, QStringLiteral("-l")), 1, 9, 1) - 1;
            break;
        }
        case YZ1: {
            const QString t = s.value(QStringLiteral("Yz1PackExOption"));
            // The case of the letter matters: "-P" stands for encryption with the public key box,
            // "-p" for encryption alone.
            if (t.contains(QStringLiteral("-P")))
                st.boxes = Encrypt | PublicKey;
            else if (t.contains(QStringLiteral("-p")))
                st.boxes = Encrypt;
            break;
        }
        case SevenZ: {
            const QString t = s.value(QStringLiteral("7ZipPackExOption"));
            const QChar c = After(t, QStringLiteral("-mx="));
            // The reverse of k7zLevels. Levels that are not in the list, and a missing switch,
            // become position 2, level 5.
            st.list1 = c == u'0' ? 0 : c == u'1' ? 1 : c == u'7' ? 3 : c == u'9' ? 4 : 2;
            // Solid only when it is switched on explicitly; a string without "-ms=" reads as
            // non-solid.
            st.list2 = t.contains(QStringLiteral("-ms=on")) ? 0 : 1;
            if (t.contains(QStringLiteral("-p"))) st.boxes |= Encrypt;
            break;
        }
        case RK: {
            const QString t = s.value(QStringLiteral("RKPackExOption"));
            // The letter after "-m" is the mode and the digit behind it the level within that
            // mode. "-mx2" gives position 7 with the normal mode in the list and 4 without it.
            const QChar mode = After(t, QStringLiteral("-m"));
            const int level = Digit(After(t, QStringLiteral("-m"), 1), 1, 3, 0);
            // Position 0 remains for a missing or unknown mode or level, and for "-mn" while the
            // normal mode is not offered.
            st.list1 = 0;
            if (level > 0) {
                if (mode == u'f')
                    st.list1 = level - 1;
                else if (mode == u'n' && rkNormal)
                    st.list1 = 3 + level - 1;
                else if (mode == u'x')
                    st.list1 = (rkNormal ? 6 : 3) + level - 1;
            }
            break;
        }
        case GCA: {
            const QString t = s.value(QStringLiteral("GCAPackExOption"));
            // Build() starts the string with "s" or "a", and its other part, " -p", has no "s" in
            // it.
            if (t.contains(u's')) st.boxes |= Solid;
            if (t.contains(QStringLiteral("-p"))) st.boxes |= GcaEncrypt;
            break;
        }
        default: {
            const QString t = s.value(QStringLiteral("HkiPackExOption"));
            // The digits are the list positions themselves, so nothing is shifted. An empty string
            // gives 1, 7 and 0.
            st.list1 = Digit(After(t, QStringLiteral("-ml")), 0, 3, 1);
            st.list2 = Digit(After(t, QStringLiteral("-mm")), 0, 9, 7);
            st.list3 = Digit(After(t, QStringLiteral("-me")), 0, 9, 0);
            break;
        }
    }
    return st;
}

// The counterpart of Parse(): replaces the strings of this archiver and leaves those of the others
// in `s` as they are. A list position of -1 means that nothing is selected and is turned into a
// valid switch or left out.
void Build(int arc, bool use7Zip, bool rkNormal, const State& st, Strings& s) {
    const bool encrypt = st.boxes & Encrypt;
    switch (arc) {
        case LHA:
            // A position outside the table, -1 included, stores the format at position 2; for the
            // SFX form it stores an empty string.
            s[QStringLiteral("LzhPackExOption")] = kLhaFormats.value(st.list1, kLhaFormats[2]);
            s[QStringLiteral("LzhSfxExOption")] = kLhaSfx.value(st.list2);
            break;
        case ZIP:
            if (use7Zip) {
                static const char* const levels[] = {"-mx=0", "-mx=5", "-mx=9"};
                static const char* const methods[] = {" -mm=Copy", " -mm=Deflate", " -mm=Deflate64",
                                                      " -mm=BZip2"};
                QString t =
                    QString::fromLatin1(levels[st.list1 >= 0 && st.list1 < 3 ? st.list1 : 1]);
                // Without a selected method no switch is added, and the next Parse() then shows
                // Deflate.
                if (st.list3 >= 0 && st.list3 < 4) t += QString::fromLatin1(methods[st.list3]);
                if (encrypt) t += QStringLiteral(" -p");
                s[Key7ZZip()] = t;
            } else {
                // The position is the level itself; no selection gives 6, the item marked as
                // default. The level must stay first, because Parse() looks only behind the first
                // "-".
                QString t = QStringLiteral("-%1").arg(st.list1 >= 0 ? st.list1 : 6);
                if (encrypt) t += QStringLiteral(" -e");
                s[QStringLiteral("ZipPackExOption")] = t;
            }
            s[QStringLiteral("ZipSfxExOption")] =
                st.list2 == 1 ? QStringLiteral("sfx16.dat") : QStringLiteral("sfx32gui.dat");
            break;
        case CAB:
            // "-mz" carries no level. For LZX, position 6 gives "-ml:21" and no selection gives
            // "-ml:15".
            s[QStringLiteral("CabPackExOption")] =
                st.list1 == 0 ? QStringLiteral("-mz")
                              : QStringLiteral("-ml:%1").arg(15 + std::max(st.list2, 0));
            break;
        case TAR: {
            // Indexed by the position in the TAR format list. The first element is a placeholder,
            // as plain tar stores an empty string.
            static const char* const forms[] = {"", "-z%1", "--bzip2=%1", "--xz=%1", "--lzma=%1"};
            const int form = st.list1 >= 0 && st.list1 < 5 ? st.list1 : 0;
            s[QStringLiteral("TarPackExOption")] =
                form == 0 ? QString()
                          : QString::fromLatin1(forms[form]).arg(st.list2 >= 0 ? st.list2 + 1 : 6);
            break;
        }
        case BGA:
            // Position 1 with level position 8 gives "-m2 -l9"; an unselected level is written as
            // 1.
            s[QStringLiteral("BgaPackExOption")] =
                QStringLiteral("%1 -l%2")
                    .arg(st.list1 == 0 ? QStringLiteral("-m1") : QStringLiteral("-m2"))
                    .arg(std::max(st.list2, 0) + 1);
            break;
        case YZ1:
            // The public key box has an effect only together with Encrypt; alone it stores an
            // empty string.
            s[QStringLiteral("Yz1PackExOption")] = !encrypt                 ? QString()
                                                   : (st.boxes & PublicKey) ? QStringLiteral("-P")
                                                                            : QStringLiteral("-p");
            break;
        case SevenZ: {
            // The check keeps the index inside k7zLevels; no selection gives "-mx=5".
            QString t = QStringLiteral("-mx=%1").arg(
                k7zLevels[st.list1 >= 0 && st.list1 < 5 ? st.list1 : 2]);
            t += st.list2 == 0 ? QStringLiteral(" -ms=on") : QStringLiteral(" -ms=off");
            if (encrypt) t += QStringLiteral(" -p");
            s[QStringLiteral("7ZipPackExOption")] = t;
            break;
        }
        case RK: {
            const int i = std::max(st.list1, 0);
            QString t;
            // Positions 0 to 2 are the fast mode. Position 4 gives "-mn2" when the normal mode is
            // listed and "-mx2" when it is not; position 7 gives "-mx2". These are the positions
            // Parse() assigns.
            if (i < 3)
                t = QStringLiteral("-mf%1").arg(i + 1);
            else if (i < 6)
                t = (rkNormal ? QStringLiteral("-mn%1") : QStringLiteral("-mx%1")).arg(i - 2);
            else
                t = QStringLiteral("-mx%1").arg(i - 5);
            s[QStringLiteral("RKPackExOption")] = t;
            break;
        }
        case GCA:
            s[QStringLiteral("GCAPackExOption")] =
                QString((st.boxes & Solid) ? QStringLiteral("s") : QStringLiteral("a")) +
                ((st.boxes & GcaEncrypt) ? QStringLiteral(" -p") : QString());
            break;
        default:
            // An unselected list is written as 0, so all three switches are present in the string.
            s[QStringLiteral("HkiPackExOption")] = QStringLiteral("-ml%1 -mm%2 -me%3")
                                                       .arg(std::max(st.list1, 0))
                                                       .arg(std::max(st.list2, 0))
                                                       .arg(std::max(st.list3, 0));
            break;
    }
}

// Tells whether the second list matters for the chosen first item: the level counts for CAB only
// with LZX and for TAR with any form but plain tar. In the excluded cases Build() writes no level,
// whatever the list shows.
bool SecondListEnabled(int arc, const State& state) {
    if (arc == CAB) return state.list1 == 1;
    if (arc == TAR) return state.list1 != 0;
    return true;
}

}  // namespace ArchiverOptions
