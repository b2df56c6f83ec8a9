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

// Each pixel as its nearest entry of a `levels`-step colour cube, the error carried on to the
// pixels right and below (Floyd-Steinberg), so that gradients do not turn into bands.
QImage Quantized(const QImage& source, int levels) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    QImage out(width, height, QImage::Format_Indexed8);
    const int step = 255 / (levels - 1);
    // The error of this row and of the next, per channel, with a cell of room at both ends.
    std::vector<int> error(static_cast<size_t>(width + 2) * 3 * 2);
    for (int y = 0; y < height; ++y) {
        int* here = error.data() + static_cast<size_t>(y % 2) * (width + 2) * 3;
        int* below = error.data() + static_cast<size_t>((y + 1) % 2) * (width + 2) * 3;
        std::fill(below, below + (width + 2) * 3, 0);
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* indices = out.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int channel[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            int index = 0;
            for (int c = 0; c < 3; ++c) {
                const int at = (x + 1) * 3 + c;
                const int wanted = std::clamp(channel[c] + here[at] / 16, 0, 255);
                const int level = (wanted + step / 2) / step;
                const int miss = wanted - level * step;
                here[at + 3] += miss * 7;
                below[at - 3] += miss * 3;
                below[at] += miss * 5;
                below[at + 3] += miss;
                index = index * levels + level;
            }
            indices[x] = static_cast<uchar>(index);
        }
    }
    return out;
}

}  // namespace

std::string PictureProbe::Query(bool askKitty) {
    std::string out;
    // A 1x1 picture sent only to be checked (a=q): the terminal answers and shows nothing.
    if (askKitty) out += "\x1b_Gi=" + std::to_string(kQueryId) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
    out += "\x1b[?1;1;0S";  // how many sixel colour registers
    out += "\x1b[c";        // primary device attributes: every terminal answers these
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
        if (registers->size() == 3 && (*registers)[0] == 1 && (*registers)[1] == 0 &&
            (*registers)[2] > 1)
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
            if (columns > 0 && rows > 0)
                out += "c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ',';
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
    // The largest colour cube the registers hold (its steps 255 / (levels - 1) apart).
    int levels = 2;
    while ((levels + 1) * (levels + 1) * (levels + 1) <= std::clamp(colours, 8, 256)) ++levels;
    QList<QRgb> table;
    for (int r = 0; r < levels; ++r)
        for (int g = 0; g < levels; ++g)
            for (int b = 0; b < levels; ++b)
                table.push_back(
                    qRgb(r * 255 / (levels - 1), g * 255 / (levels - 1), b * 255 / (levels - 1)));
    const QImage indexed = Quantized(image, levels);
    const int width = indexed.width(), height = indexed.height();

    std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
    const size_t colourCount = static_cast<size_t>(table.size());
    auto row = [&indexed](int y) { return indexed.constScanLine(y); };
    std::vector<bool> used(colourCount);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) used[row(y)[x]] = true;
    for (size_t i = 0; i < colourCount; ++i) {
        if (!used[i]) continue;
        // Registers take percentages.
        auto percent = [](int v) { return std::to_string((v * 100 + 127) / 255); };
        const QRgb rgb = table[static_cast<qsizetype>(i)];
        out += '#' + std::to_string(i) + ";2;" + percent(qRed(rgb)) + ';' + percent(qGreen(rgb)) +
               ';' + percent(qBlue(rgb));
    }
    // One pass over a band's pixels gives each colour in it its six-pixel columns.
    std::vector<std::vector<unsigned char>> bits(colourCount);
    for (int top = 0; top < height; top += 6) {
        const int bandHeight = std::min(6, height - top);
        std::vector<size_t> inBand;
        for (int dy = 0; dy < bandHeight; ++dy) {
            const uchar* line = row(top + dy);
            for (int x = 0; x < width; ++x) {
                std::vector<unsigned char>& colour = bits[line[x]];
                if (colour.empty()) {
                    colour.assign(static_cast<size_t>(width), 0);
                    inBand.push_back(line[x]);
                }
                colour[static_cast<size_t>(x)] |= static_cast<unsigned char>(1 << dy);
            }
        }
        std::sort(inBand.begin(), inBand.end());
        bool firstColour = true;
        for (size_t c : inBand) {
            const std::vector<unsigned char>& columns = bits[c];
            if (!firstColour) out += '$';  // back to the band's start for the next colour
            firstColour = false;
            out += '#' + std::to_string(c);
            for (int x = 0; x < width;) {
                int run = 1;
                while (x + run < width &&
                       columns[static_cast<size_t>(x + run)] == columns[static_cast<size_t>(x)])
                    ++run;
                const char ch = static_cast<char>('?' + columns[static_cast<size_t>(x)]);
                if (run > 3)
                    out += '!' + std::to_string(run) + ch;
                else
                    out.append(static_cast<size_t>(run), ch);
                x += run;
            }
            bits[c].clear();
        }
        if (top + 6 < height) out += '-';
    }
    out += "\x1b\\";
    return out;
}

}  // namespace TerminalPictures
