#pragma once
// Pictures in the terminal's own cells: the kitty graphics protocol or sixel, whichever the
// terminal says it has when asked at the start (never guessed from TERM). A terminal that
// answers neither gets no picture bytes at all.
#include <QImage>
#include <optional>
#include <string>
#include <string_view>

enum class PictureProtocol { None, Kitty, Sixel };

// The answers to the start-up question: kitty's graphics query, the number of sixel colour
// registers (XTSMGRAPHICS) and the primary device attributes, which always come last.
class PictureProbe {
  public:
    // Sent once: the kitty query only where it cannot show up as text (not on the Linux
    // console, whose parser does not know APC strings).
    static std::string Query(bool askKitty);
    // Takes one input sequence; true when it was an answer to the query (it is then no key).
    bool Take(std::string_view sequence);
    // The primary device attributes came: nothing more will answer.
    bool Done() const { return done_; }
    PictureProtocol Protocol() const;
    // Colour registers a sixel picture may use.
    int SixelColours() const { return sixelColours_; }

    static constexpr int kQueryId = 31;

  private:
    bool kitty_ = false;
    bool sixel_ = false;
    bool done_ = false;
    int sixelColours_ = 16;  // a VT340's, where the terminal does not say
};

namespace TerminalPictures {
// The kitty graphics protocol: `image` as PNG in chunks from the cursor, which stays where it
// is; scaled by the terminal into `columns` x `rows` cells where they are given, else at its
// own pixel size. Replaces image `id`.
std::string Kitty(const QImage& image, int columns, int rows, int id);
std::string KittyDelete(int id);
// Sixel: `image` at its own pixel size from the cursor, in at most `colours` registers
// (a colour cube, the error diffused).
std::string Sixel(const QImage& image, int colours);
}  // namespace TerminalPictures
