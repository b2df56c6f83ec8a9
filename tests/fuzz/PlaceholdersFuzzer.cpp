// Placeholder expansion and quoting on any text: a macro line expanded with any values splits
// into as many arguments as with plain values, and any name quoted for a command line reads back
// as exactly that one name.
#include <QString>
#include <QStringList>

#include "FuzzSupport.h"
#include "boxes/CommandText.h"
#include "boxes/MacroLine.h"

namespace {

// Parts of the input between NUL bytes: the macro line first, then the values.
QStringList Parts(const uint8_t* data, size_t size) {
    QStringList parts;
    QByteArray part;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            parts << QString::fromUtf8(part);
            part.clear();
        } else {
            part += char(data[i]);
        }
    }
    parts << QString::fromUtf8(part);
    while (parts.size() < 5) parts << QString();
    return parts;
}

// A value without any character the argument rules care about; empty stays empty.
QString Plain(const QString& value) { return value.isEmpty() ? QString() : QStringLiteral("v"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList parts = Parts(data, size);
    MacroValues values;
    values.currentDir = parts[1];
    values.driveRoot = parts[2];
    values.cursorName = parts[3];
    values.cursorBase = parts[4];
    MacroValues plain;
    plain.currentDir = Plain(parts[1]);
    plain.driveRoot = Plain(parts[2]);
    plain.cursorName = Plain(parts[3]);
    plain.cursorBase = Plain(parts[4]);
    const CommandText expanded = MacroLine::Expand(parts[0], values);
    const CommandText expandedPlain = MacroLine::Expand(parts[0], plain);
    fuzz::Check(expanded.Arguments().size() == expandedPlain.Arguments().size(),
                "a value changed how many arguments a macro line has");
    (void)expanded.Text();
    (void)expanded.Divisions();

    for (const QString& name : parts) {
        const QString quoted = CommandText::QuoteArgument(name);
        const QStringList back = CommandText::SplitArguments(quoted);
        fuzz::Check(back == QStringList{name}, "a quoted name reads back as something else");
        // As a value inside typed text it stays one argument too.
        CommandText line(QStringLiteral("prog "));
        line.AddValue(name);
        if (!name.isEmpty())
            fuzz::Check(line.Arguments() == (QStringList{QStringLiteral("prog"), name}),
                        "a value split into several arguments");
    }
    return 0;
}
