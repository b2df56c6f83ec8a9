#pragma once
// Finds web addresses (http and https) in a row of text, by the display cells they cover.
#include <unicode/regex.h>

#include <QString>
#include <memory>
#include <vector>

struct ViewerLink {
    int startColumn = 0;
    int endColumn = 0;  // last cell of the address
    int row = 0;        // screen row
    QString url;
};

class LinkFinder {
  public:
    LinkFinder();
    // False when the regular-expression engine could not be made: no links are found then.
    bool Available() const { return pattern_ != nullptr; }
    void Find(const QString& text, int screenRow, std::vector<ViewerLink>* links) const;

  private:
    std::unique_ptr<icu::RegexPattern> pattern_;
};
