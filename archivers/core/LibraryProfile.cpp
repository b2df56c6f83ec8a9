/*
 * Holds the fixed table that turns a LibraryId into the name, version, command syntax and backend
 * of that library. Each case sets either readFormats or program, which tells built-in reading from
 * an external archiver.
 */
#include "archivers/core/LibraryProfile.h"

#include "archivers/core/ArchiveReader.h"

namespace arc {

LibraryProfile ProfileFor(LibraryId id) {
    LibraryProfile p;
    p.id = id;
    // The values are commandWordFirst, responseForm and lhaEscapes, in the order CommandSyntax
    // declares them; responseLines is not given and stays false.
    CommandSyntax letter{true, TextForm::Utf8, false};
    CommandSyntax dashed{false, TextForm::Utf8, false};
    // There is no default case, so an id without its own case would return a profile with only the
    // id set.
    switch (id) {
        case LibraryId::UnLha32:
            p.name = "UnLHA32.DLL";
            p.version = 300;
            // The one library here with UTF-16 response files and the LHA rule for names that
            // start with a dash.
            p.syntax = {true, TextForm::Utf16Le, true};
            p.readFormats = kFormatLha;
            break;
        case LibraryId::UnZip32:
            p.name = "UnZip32.DLL";
            p.version = 600;
            p.syntax = dashed;
            p.readFormats = kFormatZip;
            break;
        case LibraryId::Zip32J:
            p.name = "Zip32J.DLL";
            p.version = 300;
            p.syntax = dashed;
            p.readFormats = kFormatZip;
            break;
        case LibraryId::SevenZip32:
            p.name = "7-zip32.dll";
            // Versions are times 100, so 1900 means 19.00.
            p.version = 1900;
            p.subVersion = 1;
            p.syntax = letter;
            p.readFormats = kFormat7z | kFormatZip;
            break;
        case LibraryId::Tar32:
            p.name = "Tar32.DLL";
            p.version = 300;
            p.syntax = dashed;
            // Changes this profile's copy only, after the shared dashed syntax was assigned.
            p.syntax.responseLines = true;  // a list names one file per line
            p.readFormats = kFormatTar;
            break;
        case LibraryId::Cab32:
            p.name = "Cab32.DLL";
            p.version = 100;
            p.syntax = dashed;
            p.readFormats = kFormatCab;
            break;
        case LibraryId::UnRar32:
            p.name = "UnRAR32.DLL";
            p.version = 50;
            p.syntax = dashed;
            p.readFormats = kFormatRar;
            break;
        case LibraryId::UnArj32J:
            p.name = "UnARJ32J.DLL";
            p.version = 200;
            p.syntax = letter;
            // Naming a program leaves readFormats at 0.
            p.program = "arj";
            break;
        case LibraryId::UnAceV2J:
            p.name = "UnAceV2J.DLL";
            p.version = 200;
            p.syntax = letter;
            p.program = "unace";
            break;
        case LibraryId::UnIso32:
            p.name = "UnIso32.dll";
            p.version = 500;
            p.syntax = letter;
            p.readFormats = kFormatIso;
            break;
    }
    return p;
}

}  // namespace arc
