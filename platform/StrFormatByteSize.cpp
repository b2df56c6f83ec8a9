#include "platform/StrFormatByteSize.h"

#include <cmath>

QString StrFormatByteSize(int64_t bytes) {
    if (bytes < 1024) return QStringLiteral("%1 bytes").arg(bytes);
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    // Dividing by powers of two is exact, so the cut below never loses a digit.
    long double value = static_cast<long double>(bytes) / 1024.0L;
    int unit = 0;
    while (value >= 1000.0L && unit < 5) {
        value /= 1024.0L;
        ++unit;
    }
    int decimals = value < 10.0L ? 2 : value < 100.0L ? 1 : 0;
    long double scale = decimals == 2 ? 100.0L : decimals == 1 ? 10.0L : 1.0L;
    long double cut = std::floor(value * scale) / scale;
    return QStringLiteral("%1 %2")
        .arg(QString::number(static_cast<double>(cut), 'f', decimals))
        .arg(QLatin1String(units[unit]));
}
