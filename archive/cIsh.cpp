/*
 * Converts ish text by calling entry points of libraries loaded at run time: a command line goes
 * in and a text buffer comes back. SetCommandLine picks the library and entry from ArchiveDLL and
 * hands them to Run, which leaves the text in output_ and returns the code. Decode is the whole
 * sequence in one call: it tests that the libraries are present, that they are not busy and that
 * the file is accepted, in that order, before it runs the conversion.
 */
#include "archive/cIsh.h"

#include <QDir>
#include <vector>

#include "archive/ArcErrorText.h"
#include "archive/ArchiveTypes.h"
#include "archive/ArchiverLibraries.h"
#include "archive/ArchiverWrapper.h"
#include "config/MessageIds.h"

namespace {

using CommandFn = int (*)(void*, const char*, char*, std::uint32_t);
using CommandNoWindowFn = int (*)(const char*, char*, std::uint32_t);
using IntFn = int (*)();
using VersionFn = std::uint16_t (*)();

// Runs `work` with the process's current directory switched to `dir` (failures ignored).
template <typename F>
void InDirectory(const QString& dir, F work) {
    // The current directory belongs to the whole process, so relative paths used by other threads
    // are affected too while `work` runs.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir);
    work();
    QDir::setCurrent(before);
}

// The switch character of each option changed; on this system "/" also begins paths, so only a
// token with no further "/" counts as a switch.
QString SwitchChars(const QString& line, QChar from, QChar to) {
    // From "/" to "-", the token "/F=out" becomes "-F=out", while "/tmp/a.ish" has a second slash
    // and stays as it is. The split keeps empty tokens, so the join restores runs of spaces.
    QStringList tokens = line.split(u' ');
    for (QString& token : tokens)
        if (token.startsWith(from) && (from == u'-' || token.count(u'/') == 1)) token[0] = to;
    return tokens.join(u' ');
}

}  // namespace

cIsh::cIsh(const ArchiverLibraries& libraries, int archiveDll)
    : ArchiveDLL(archiveDll),
      ish_(libraries.Load(ArchiverLib::Ish32)),
      aish_(libraries.Load(ArchiverLib::Aish32)),
      aishmv_(libraries.Load(ArchiverLib::AishMV32)) {}

int cIsh::Run(const char* entry, const std::shared_ptr<ArchiverLibrary>& library,
              const QString& line, bool withWindow) {
    if (!library) return kLibraryMissing;
    // With the default MaxFileCount this is 256 * 81 + 324 = 21060 bytes.
    std::vector<char> buffer(std::size_t(MaxFileCount * 81 + 324), '\0');
    // This value stays when the library is loaded but lacks the entry, so callers see the same
    // code as for a missing library.
    int code = kLibraryMissing;
    const QByteArray text = line.toUtf8();
    if (withWindow) {
        if (auto command = library->Entry<CommandFn>(entry))
            code = command(hwnd, text.constData(), buffer.data(), std::uint32_t(buffer.size()));
    } else if (auto command = library->Entry<CommandNoWindowFn>(entry)) {
        code = command(text.constData(), buffer.data(), std::uint32_t(buffer.size()));
    }
    if (code != 0) {
        output_.clear();
        return code;
    }
    // The scan is bounded by the buffer, so text that fills it without a terminator is still read
    // within its limits and then marked as cut off.
    std::size_t length = 0;
    while (length < buffer.size() && buffer[length] != '\0') ++length;
    output_ = QString::fromUtf8(buffer.data(), qsizetype(length));
    if (length == buffer.size()) output_ += QStringLiteral("\n[More...]");
    return code;
}

void cIsh::SetCommandLine(const QString& line) {
    commandLine_ = line;
    output_.clear();
    QString command = line;
    if (ArchiveDLL == 1) {
        // The switches are changed before the test for "-m", so a line written with "/m" also goes
        // to AishMV32.
        command = SwitchChars(command, u'/', u'-');
        returnCode_ = command.contains(QStringLiteral("-m")) ? Run("Aishmv", aishmv_, command, true)
                                                             : Run("Aish", aish_, command, true);
    } else if (ArchiveDLL == 0) {
        command = SwitchChars(command, u'-', u'/');
        returnCode_ = Run("IshEx", ish_, command, false);
    } else {
        returnCode_ = 0;
    }
}

QString cIsh::OutPut() const {
    QString text = output_;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

bool cIsh::Running() const {
    // A missing library or a missing entry counts as not running.
    auto running = [](const std::shared_ptr<ArchiverLibrary>& library, const char* entry) {
        auto get = library ? library->Entry<IntFn>(entry) : nullptr;
        return get && get() != 0;
    };
    if (ArchiveDLL == 0) return running(ish_, "IshGetRunning");
    return running(aish_, "AishGetRunning") && running(aishmv_, "AishmvGetRunning");
}

int cIsh::Version() const {
    const auto& library = ArchiveDLL == 0 ? ish_ : aish_;
    auto get = library
                   ? library->Entry<VersionFn>(ArchiveDLL == 0 ? "IshGetVersion" : "AishGetVersion")
                   : nullptr;
    return get ? get() : 0;
}

int cIsh::Version2() const {
    // With ArchiveDLL 0 a single library does all the work, so this gives the same number as
    // Version; otherwise it reports the second library of the pair.
    const auto& library = ArchiveDLL == 0 ? ish_ : aishmv_;
    auto get =
        library ? library->Entry<VersionFn>(ArchiveDLL == 0 ? "IshGetVersion" : "AishmvGetVersion")
                : nullptr;
    return get ? get() : 0;
}

bool cIsh::CheckArchive(const QString& file) {
    if (ArchiveDLL == 0) {
        using ListFn = int (*)(const char*, char*, std::uint32_t);
        // The list entry is called directly instead of through Run, so output_ keeps its text on
        // this path, while the Aish path below replaces it.
        auto list = ish_ ? ish_->Entry<ListFn>("IshFileList") : nullptr;
        if (!list) return false;
        std::vector<char> buffer(std::size_t(MaxFileCount * 81 + 324), '\0');
        return list(file.toUtf8().constData(), buffer.data(), std::uint32_t(buffer.size())) == 0;
    }
    const int code = Run("Aish", aish_, QStringLiteral("-l ") + file, true);
    // A zero code without any listing text still counts as a refusal.
    return code == 0 && !output_.isEmpty();
}

bool cIsh::SetFound(const ArchiverLibraries& libraries, int ishMode) {
    // Set 1 needs both libraries, because SetCommandLine sends its commands to one or the other.
    if (ishMode == 1)
        return libraries.IsFound(ArchiverLib::Aish32) && libraries.IsFound(ArchiverLib::AishMV32);
    return libraries.IsFound(ArchiverLib::Ish32);
}

QString cIsh::SetName(int ishMode) {
    return ishMode == 1 ? QStringLiteral("Aish32.DLL, AishMV32.DLL") : ArchiverLib::Ish32;
}

QString cIsh::Decode(const ArchiverLibraries& libraries, int ishMode, const QString& file,
                     const QString& destination, const std::function<QString(int)>& message) {
    if ((ishMode == 0 || ishMode == 1) && !SetFound(libraries, ishMode))
        return SetName(ishMode) + message(Msg::NotFoundSuffix);
    cIsh ish(libraries, ishMode == 1 ? 1 : 0);
    if (ish.Running()) return SetName(ishMode) + message(Msg::Busy);
    if (!ish.CheckArchive(file)) return file + QStringLiteral("\r\n") + message(Msg::NotIsh);
    if (ish.ArchiveDLL == 0) {
        // Here the folder travels in the command line and must end in a slash: "/tmp/out" is sent
        // as "/F=/tmp/out/".
        QString dest = destination;
        if (!dest.endsWith(u'/')) dest += u'/';
        ish.SetCommandLine(file + QStringLiteral(" /F=") + dest);
    } else {
        // This command line names no folder, so the current directory carries the destination; the
        // quotes keep a path with spaces together.
        InDirectory(destination, [&] { ish.SetCommandLine(u'"' + file + u'"'); });
    }
    if (ish.ReturnCode() != 0)
        return ish.OutPut() + u'\n' +
               ArcErrorText(ish.ReturnCode(), ArchiverLib::Ish32, QStringLiteral("ISH"));
    return ish.OutPut();
}
