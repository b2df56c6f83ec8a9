/*
 * Turns path lists into clipboard data and back, comparing both directions with literal bytes. One
 * shared list of paths, from plain to awkward, feeds the building and round-trip tests, while the
 * tables further down hold text as other programs write it and text that must not be taken for
 * files. Parse answers with an optional holding the paths and a cut flag, so a refusal is an empty
 * optional and not an empty list.
 */
#include <gtest/gtest.h>

#include "platform/ClipboardFormats.h"
#include "platform/NativePath.h"
#include "support/QtPrinters.h"

namespace {

using namespace ClipboardFormats;

// The order matters: the building test takes the first three entries with mid(0, 3) and the last
// one as kPaths[4]. The byte E9 in the last name is not valid UTF-8 on its own, so DecodePath has
// to keep it in a form that turns back into the same byte.
const QStringList kPaths = {
    QStringLiteral("/home/u/plain.txt"),
    QStringLiteral("/home/u/with blank.txt"),
    QStringLiteral("/home/u/a,b"),
    QString::fromUtf8("/home/u/日本語 ファイル"),
    DecodePath(QByteArray("/home/u/caf\xE9%#?.txt")),
};

TEST(ClipboardFormats, BuildWritesTheDesktopForms) {
    const Formats f = Build(kPaths.mid(0, 3), false);
    // CRLF follows each URI here, the last one included, while the GNOME form below separates with
    // a bare LF and ends without one.
    EXPECT_EQ(f.value(kUriList),
              QByteArray("file:///home/u/plain.txt\r\nfile:///home/u/with%20blank.txt\r\n"
                         "file:///home/u/a%2Cb\r\n"));
    EXPECT_EQ(f.value(kGnomeCopiedFiles),
              QByteArray("copy\nfile:///home/u/plain.txt\nfile:///home/u/with%20blank.txt\n"
                         "file:///home/u/a%2Cb"));
    // Only names with a blank or a comma are put in quotes.
    EXPECT_EQ(f.value(kPlainText),
              QByteArray("/home/u/plain.txt\r\n\"/home/u/with blank.txt\"\r\n\"/home/u/a,b\"\r\n"));
    EXPECT_TRUE(Build(kPaths, true).value(kGnomeCopiedFiles).startsWith("cut\n"));
    // The single byte E9 must come out as %E9; going through Unicode would give %C3%A9, which
    // names another file. Escaping %, # and ? keeps them from being read as an escape, a query or
    // a fragment.
    EXPECT_EQ(FileUri(kPaths[4]), QByteArray("file:///home/u/caf%E9%25%23%3F.txt"));
}

TEST(ClipboardFormats, EveryFormRoundTripsAwkwardNames) {
    for (bool cut : {false, true}) {
        const Formats all = Build(kPaths, cut);
        // Each form is parsed alone, so that a correct one cannot cover for the other.
        for (const QString& only : {kGnomeCopiedFiles, kUriList}) {
            Formats one;
            one.insert(only, all.value(only));
            auto parsed = Parse(one);
            ASSERT_TRUE(parsed.has_value()) << only.toStdString();
            EXPECT_EQ(parsed->paths, kPaths) << only.toStdString();
            // A bare URI list has no place for the cut mark, so only the GNOME form is held to it.
            if (only == kGnomeCopiedFiles) {
                EXPECT_EQ(parsed->cut, cut);
            }
        }
        auto parsed = Parse(all);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->cut, cut);
    }
}

TEST(ClipboardFormats, PastesWhatOtherProgramsWrite) {
    struct Case {
        QString format;
        QByteArray data;
        QStringList paths;
        bool cut;
    };
    const Case cases[] = {
        // KDE: LF endings, a comment, the cut marker beside it.
        {kUriList,
         "# from dolphin\nfile:///tmp/a%20b\nfile://localhost/tmp/c\n",
         {"/tmp/a b", "/tmp/c"},
         false},
        // GNOME with a trailing line end and reserved characters left unescaped.
        {kGnomeCopiedFiles, "cut\nfile:///tmp/x(1)&y\n", {"/tmp/x(1)&y"}, true},
        // Nautilus puts its own header into plain text.
        {kPlainTextUtf8,
         "x-special/nautilus-clipboard\ncopy\nfile:///tmp/n%C3%A4me\n",
         {QString::fromUtf8("/tmp/näme")},
         false},
        {kUriList, "file:/tmp/kde-style", {"/tmp/kde-style"}, false},
        {kUriList, "FILE:///tmp/upper", {"/tmp/upper"}, false},
    };
    for (const Case& c : cases) {
        Formats f;
        f.insert(c.format, c.data);
        auto parsed = Parse(f);
        ASSERT_TRUE(parsed.has_value()) << c.data.toStdString();
        EXPECT_EQ(parsed->paths, c.paths) << c.data.toStdString();
        EXPECT_EQ(parsed->cut, c.cut) << c.data.toStdString();
    }
    // The URI list itself cannot say "cut"; the "1" in the format beside it does.
    Formats kde;
    kde.insert(kUriList, "file:///tmp/moved\n");
    kde.insert(kKdeCutSelection, "1");
    EXPECT_TRUE(Parse(kde)->cut);
}

TEST(ClipboardFormats, TextThatIsNoFileListIsRefused) {
    const QByteArray refused[] = {
        "hello world",
        // Paths in plain text, as a terminal selection or our own text form gives them.
        "/tmp/one\r\n\"/tmp/two words\"\r\n",
        "file:/tmp/kde-style",
        "/tmp/a\nnot a path",
        "relative/path",
        "http://example.org/file",
        "file://otherhost/tmp/a",
        "file:///tmp/bad%zz",
        "file:///tmp/nul%00byte",
        "",
    };
    for (const QByteArray& text : refused) {
        Formats f;
        f.insert(kPlainText, text);
        EXPECT_FALSE(Parse(f).has_value()) << text.toStdString();
    }
    for (const QByteArray& text : refused) {
        // The skips go by position, so a new entry belongs after these two.
        if (text == refused[1] || text == refused[2]) continue;  // a list as URI lists go
        Formats f;
        f.insert(kUriList, text);
        EXPECT_FALSE(Parse(f).has_value()) << text.toStdString();
    }
    EXPECT_FALSE(Parse({}).has_value());
    // Our own text form alone is text, not a list.
    Formats ours;
    ours.insert(kPlainText, Build(kPaths).value(kPlainText));
    EXPECT_FALSE(Parse(ours).has_value());
    // A host in the URI is accepted when it equals the name given as the second argument;
    // "otherhost" above is refused.
    EXPECT_EQ(PathFromUri("file://myhost/tmp/a", QStringLiteral("myhost")),
              QStringLiteral("/tmp/a"));
    // A NUL inside a name in Nautilus' text would make the system act on a shorter name than
    // the one shown.
    Formats nul;
    // The length is given because a plain literal would end at the NUL: 29 bytes of header line, 5
    // of "copy" line, 11 of path, the NUL and 5 more make 51.
    nul.insert(kPlainText,
               QByteArray("x-special/nautilus-clipboard\ncopy\n/etc/passwd\0.txt\n", 51));
    EXPECT_FALSE(Parse(nul).has_value());
}

}  // namespace
