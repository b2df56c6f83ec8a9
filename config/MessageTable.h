#pragma once

#include <QString>
#include <optional>

// What the fetch rule depends on: the language and the two names that may stand in for
// "Tarvik" and "Tarnub" in the texts.
struct MessageOptions {
    bool Japanese = true;
    QString Title = "Tarvik Filer";
    QString NubarTitle = "Tarvik Nubar";
};

// The numbered texts of the program: Japanese at 1001-1206 and 1301-1352, English at the same
// id + 1000.
class MessageTable {
  public:
    explicit MessageTable(MessageOptions options = {});

    void SetOptions(const MessageOptions& options);
    const MessageOptions& Options() const;

    // The text of message `id` (always the Japanese id) in the chosen language; `fullWidth`
    // widens half-width characters of Japanese texts (box titles are shown that way).
    // A missing id gives "**NoResource**" followed by the id.
    QString LoadMessage(int id, bool fullWidth = false) const;

    // The stored text of any id, Japanese or English; nullopt when there is none.
    static std::optional<QString> Raw(int id);

  private:
    MessageOptions options_;
};

// Half-width ASCII and half-width katakana turned into their full-width forms; a katakana
// followed by a half-width voiced or semi-voiced mark becomes the one voiced character.
QString ToFullWidth(const QString& text);

// The text followed by blanks, cut to exactly `cells` display cells; a full-width character
// that would be cut in half becomes a blank.
QString FitToCells(const QString& text, int cells);
