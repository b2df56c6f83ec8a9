/*
 * Builds the viewer's composed texts: the key-help lines and the error box's message, both joined
 * from fixed strings and table messages.
 */
#include "viewer/ViewerTexts.h"

#include <iterator>

#include "config/MessageIds.h"

namespace {
// clang-format off
constexpr const char* kHelpLabels[] = {
    "Shift+Enter : ", "PgDn        : ", "PgUp        : ", "Home        : ", "Shift+Home  : ",
    "Tab         : ", "4, 8        : ", "J           : ", "F           : ", "B           : ",
    "L           : ", "H           : ", "Space       : ",
};
// clang-format on
}  // namespace

QStringList ViewerTexts::HelpLines() const {
    QStringList lines;
    for (int i = 0; i < static_cast<int>(std::size(kHelpLabels)); ++i) {
        // Label i takes message FirstHelpText + i, so the ids must be consecutive and in label
        // order: "PgUp", at index 2, gets FirstHelpText + 2.
        lines << QString::fromLatin1(kHelpLabels[i]) + Message(Msg::FirstHelpText + i);
    }
    return lines;
}

// Breaks are bare carriage returns, which cViewer::Warn turns into newlines.
QString ViewerTexts::ViewError(int number, const QString& description, const QString& path) const {
    return QString::number(number) + QStringLiteral(" : ") + description + QStringLiteral("\r\r") +
           Message(Msg::NotViewable) + QStringLiteral("\rFileName: ") + path;
}
