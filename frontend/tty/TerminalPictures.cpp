#include "frontend/tty/TerminalPictures.h"

#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The numeric parameters of "CSI ? p;p;p <final>", or nothing when it is not one.
std::optional<std::vector<int>> PrivateParameters(std::string_view s, char final) {
    if (s.size() < 4 || s.substr(0, 3) != "\x1b[?" || s.back() != final) return std::nullopt;
    std::vector<int> values;
    int value = 0;
    bool any = false;
    for (char c : s.substr(3, s.size() - 4)) {
        if (c >= '0' && c <= '9') {
            value = std::min(value * 10 + (c - '0'), 1 << 20);
            any = true;
        } else if (c == ';') {
            values.push_back(value);
            value = 0;
        } else {
            return std::nullopt;
        }
    }
    if (any || !values.empty()) values.push_back(value);
    return values;
}

}  // namespace

std::string PictureProbe::Query(bool askKitty) {
    std::string out;
    // A 1x1 picture sent only to be checked (a=q): the terminal answers and shows nothing.
    if (askKitty) out += "\x1b_Gi=" + std::to_string(kQueryId) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
    out += "\x1b[?1;1;0S";  // how many sixel colour registers
    out += "\x1b[c";         // primary device attributes: every terminal answers these
    return out;
}

bool PictureProbe::Take(std::string_view s) {
    if (done_) return false;
    const std::string kittyStart = "\x1b_Gi=" + std::to_string(kQueryId) + ";";
    if (s.substr(0, kittyStart.size()) == kittyStart) {
        kitty_ = s.substr(kittyStart.size(), 2) == "OK";
        return true;
    }
    if (auto registers = PrivateParameters(s, 'S')) {
        // "CSI ? 1 ; status ; value S": status 0 is success.
        if (registers->size() == 3 && (*registers)[0] == 1 && (*registers)[1] == 0 && (*registers)[2] > 1)
            sixelColours_ = std::min((*registers)[2], 256);
        return true;
    }
    if (auto attributes = PrivateParameters(s, 'c')) {
        // The first value is the terminal's class; 4 among the rest is sixel graphics.
        for (size_t i = 1; i < attributes->size(); ++i)
            if ((*attributes)[i] == 4) sixel_ = true;
        done_ = true;
        return true;
    }
    return false;
}

PictureProtocol PictureProbe::Protocol() const {
    if (kitty_) return PictureProtocol::Kitty;
    if (sixel_) return PictureProtocol::Sixel;
    return PictureProtocol::None;
}

namespace TerminalPictures {

std::string Kitty(const QImage& image, int columns, int rows, int id) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray data = png.toBase64();
    constexpr qsizetype kChunk = 4096;  // the protocol's largest chunk
    std::string out;
    for (qsizetype at = 0; at < data.size(); at += kChunk) {
        out += "\x1b_G";
        if (at == 0) {
            out += "a=T,f=100,q=2,C=1,i=" + std::to_string(id) + ',';
            if (columns > 0 && rows > 0) out += "c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ',';
        }
        out += at + kChunk < data.size() ? "m=1;" : "m=0;";
        out.append(data.constData() + at, static_cast<size_t>(std::min(kChunk, data.size() - at)));
        out += "\x1b\\";
    }
    return out;
}

std::string KittyDelete(int id) { return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\"; }

std::string Sixel(const QImage& image, int colours) {
    if (image.isNull()) return {};
    // The largest colour cube the registers hold.
    int levels = 2;
    while ((levels + 1) * (levels + 1) * (levels + 1) <= std::clamp(colours, 8, 256)) ++levels;
    QList<QRgb> table;
    for (int r = 0; r < levels; ++r)
        for (int g = 0; g < levels; ++g)
            for (int b = 0; b < levels; ++b)
                table.push_back(qRgb(r * 255 / (levels - 1), g * 255 / (levels - 1), b * 255 / (levels - 1)));
    const QImage indexed =
        image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8, table, Qt::DiffuseDither);
    const int width = indexed.width(), height = indexed.height();

    std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
    std::vector<bool> used(static_cast<size_t>(table.size()));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) used[indexed.pixelIndex(x, y)] = true;
    for (int i = 0; i < table.size(); ++i) {
        if (!used[static_cast<size_t>(i)]) continue;
        // Registers take percentages.
        auto percent = [](int v) { return std::to_string((v * 100 + 127) / 255); };
        out += '#' + std::to_string(i) + ";2;" + percent(qRed(table[i])) + ';' + percent(qGreen(table[i])) + ';' +
               percent(qBlue(table[i]));
    }
    std::vector<unsigned char> bits(static_cast<size_t>(width));
    for (int top = 0; top < height; top += 6) {
        const int bandHeight = std::min(6, height - top);
        std::vector<bool> inBand(static_cast<size_t>(table.size()));
        for (int y = top; y < top + bandHeight; ++y)
            for (int x = 0; x < width; ++x) inBand[indexed.pixelIndex(x, y)] = true;
        bool firstColour = true;
        for (int c = 0; c < table.size(); ++c) {
            if (!inBand[static_cast<size_t>(c)]) continue;
            for (int x = 0; x < width; ++x) {
                unsigned char b = 0;
                for (int dy = 0; dy < bandHeight; ++dy)
                    if (indexed.pixelIndex(x, top + dy) == c) b |= static_cast<unsigned char>(1 << dy);
                bits[static_cast<size_t>(x)] = b;
            }
            if (!firstColour) out += '$';  // back to the band's start for the next colour
            firstColour = false;
            out += '#' + std::to_string(c);
            for (int x = 0; x < width;) {
                int run = 1;
                while (x + run < width && bits[static_cast<size_t>(x + run)] == bits[static_cast<size_t>(x)]) ++run;
                const char ch = static_cast<char>('?' + bits[static_cast<size_t>(x)]);
                if (run > 3)
                    out += '!' + std::to_string(run) + ch;
                else
                    out.append(static_cast<size_t>(run), ch);
                x += run;
            }
        }
        if (top + 6 < height) out += '-';
    }
    out += "\x1b\\";
    return out;
}

}  // namespace TerminalPictures
