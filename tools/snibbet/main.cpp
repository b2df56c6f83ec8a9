// Snibbet: puts its command line on the clipboard.
#include <cstdio>

#include "platform/NativePath.h"
#include "tools/snibbet/Snibbet.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << DecodePath(QByteArray(argv[i]));
    QString error;
    // At most the program name is counted in the argc passed on, so Qt does not take payload words
    // such as -style for its own options.
    if (!Snibbet::PlaceOnClipboard(Snibbet::Payload(arguments), &error, argc > 0 ? 1 : 0, argv)) {
        std::fprintf(stderr, "Snibbet: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
