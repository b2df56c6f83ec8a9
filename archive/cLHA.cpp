/*
 * Builds pack, move and extract command lines and runs them through the library's wide-character
 * entry points. SetCommandLine starts each command, while RunEntry makes the actual call and
 * collects the output text.
 */
#include "archive/cLHA.h"

#include <vector>

#include "archive/ArchiveTypes.h"

cLHA::cLHA(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::UnLha32), "Unlha", notifier) {}

int cLHA::RunEntry(const QString& line, QString& output) {
    using CommandWFn = int (*)(void*, const char16_t*, char16_t*, std::uint32_t);
    auto command = Entry<CommandWFn>("W");
    if (!command) return kLibraryMissing;
    // The size counts UTF-16 units, not bytes, and the same count is passed to the library as its
    // limit. The buffer starts as zeros and goes to TakeOutput at full length, unused tail
    // included.
    std::vector<char16_t> buffer(std::size_t(MaxFileCount * bufferPerFile_ + bufferExtra_), u'\0');
    const std::u16string text = line.toStdU16String();
    SetUnicodeMode(true);
    const int code = command(hwnd, text.c_str(), buffer.data(), std::uint32_t(buffer.size()));
    SetUnicodeMode(false);
    output = TakeOutput(
        QString(reinterpret_cast<const QChar*>(buffer.data()), qsizetype(buffer.size())));
    return code;
}

bool cLHA::CheckArchive(const QString& file) {
    using CheckWFn = int (*)(const char16_t*, int);
    auto check = Entry<CheckWFn>("CheckArchiveW");
    const std::u16string text = file.toStdU16String();
    // A missing entry point gives false, just like a file that does not pass the check.
    return check && check(text.c_str(), CheckMode) != 0;
}

void cLHA::Pack(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    SetCommandLine(ArcCommand::LhaPack(o, x, a, s, f));
}

void cLHA::Move(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    SetCommandLine(ArcCommand::LhaMove(o, x, a, s, f));
}

void cLHA::Extract(const QString& a, const QString& d, const QString& f, int o) {
    SetCommandLine(ArcCommand::LhaExtract(o, a, d, f));
}
