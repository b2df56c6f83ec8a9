// The clipboard's and drags' file lists, as other programs put them there: whatever the bytes,
// what is taken for a file list holds only absolute local paths that say exactly which file they
// name, and any list of names the program writes reads back as the same names.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "FuzzSupport.h"
#include "platform/ClipboardFormats.h"
#include "platform/NativePath.h"

namespace {

using namespace ClipboardFormats;

// Parts of the input between NUL bytes.
QList<QByteArray> Parts(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
}

void CheckParsed(const std::optional<FileList>& list) {
    if (!list) return;
    fuzz::Check(!list->paths.isEmpty(), "a file list without files");
    for (const QString& path : list->paths) {
        fuzz::Check(path.startsWith(u'/'), "a file list entry that is no absolute path");
        // A NUL would end the name the system is given before the name that is shown.
        fuzz::Check(!EncodePath(path).contains('\0'), "a file list entry holding a NUL");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = Parts(data, size);

    // Each part as what another program put under one of the formats.
    static const QString kFormats[] = {kGnomeCopiedFiles, kUriList, kPlainTextUtf8, kPlainText};
    Formats all;
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        Formats one;
        one.insert(kFormats[i], parts[i]);
        CheckParsed(Parse(one));
        CheckParsed(Parse(one, QStringLiteral("thishost")));
        all.insert(kFormats[i], parts[i]);
    }
    // The whole input as a plain text that Nautilus marked as its file list.
    Formats marked;
    marked.insert(kPlainText, "x-special/nautilus-clipboard\ncopy\n" +
                                  QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    CheckParsed(Parse(marked));
    CheckParsed(Parse(all));

    // The parts as names below "/": what the program writes reads back as itself.
    QStringList paths;
    for (const QByteArray& part : parts) paths << DecodePath("/" + part);
    const bool cut = size > 0 && (data[0] & 1);
    const Formats built = Build(paths, cut);
    for (const QString& format : {kGnomeCopiedFiles, kUriList}) {
        Formats one;
        one.insert(format, built.value(format));
        const std::optional<FileList> back = Parse(one);
        fuzz::Check(back.has_value(), "a written file list is not read back");
        fuzz::Check(back->paths == paths, "a written file list reads back as other names");
        if (format == kGnomeCopiedFiles)
            fuzz::Check(back->cut == cut, "a written cut reads back as a copy, or the other way");
    }
    return 0;
}
