#pragma once
#include <QString>

// The settings stamp of this release as a literal, for settings texts built at compile time;
// SettingsStamp() computes the same from the numbers below (a test holds them together).
#define TARVIK_SETTINGS_STAMP "069.402"

// This release: 0.69 build 402.
struct ProgramVersion {
    // The product's name, as captions show it.
    static inline const QString ProductTitle = QStringLiteral("Tarvik Filer");

    static constexpr int Major = 0;
    static constexpr int Minor = 69;
    static constexpr int Build = 402;

    // "0.69"
    static QString Display() { return QString::number(Major) + QLatin1Char('.') + QString::number(Minor); }
    // "0.69 [Build:402]"
    static QString DisplayWithBuild() {
        return Display() + QStringLiteral(" [Build:") + QString::number(Build) + QLatin1Char(']');
    }
    // The settings stamp: major and minor written one after the other, ".", the build as exactly
    // three digits, formatted "000.000" (0.69 build 402 gives 069.402).
    static QString SettingsStamp() { return Stamp(Major, Minor, Build); }
    static QString Stamp(int major, int minor, int build) {
        QString digits = QString::number(build).rightJustified(3, QLatin1Char('0')).right(3);
        double value = (QString::number(major) + QString::number(minor)).toDouble() + digits.toDouble() / 1000.0;
        QString whole = QString::number(static_cast<long long>(value)).rightJustified(3, QLatin1Char('0'));
        return whole + QLatin1Char('.') + digits;
    }
};
