/*
 * Collects the distribution, kernel, processor, memory and display session as short texts.
 * Describe reads the system files through Read, which places them under root_, and hands their
 * bytes to static parsers that work on text alone. The kernel and session come from uname and the
 * environment, so they describe the running process whatever the root is. A source that cannot be
 * read leaves its field empty or at a fallback such as "Linux" or "-".
 */
#include "platform/shell/SystemInfo.h"

#include <sys/utsname.h>

#include <QFile>
#include <QHash>
#include <QList>

namespace {
QString Unquote(QString value) {
    value = value.trimmed();
    // The length test keeps a lone quote mark from being taken as both the opening and the closing
    // one.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.replace(QStringLiteral("\\\""), QStringLiteral("\""))
        .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}
}  // namespace

LinuxSystemInfo::LinuxSystemInfo(QString root) : root_(std::move(root)) {}

QByteArray LinuxSystemInfo::Read(const QString& relative) const {
    QFile file(root_ + (root_.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
               relative);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Reads at most 1 MiB (1 << 20 bytes); anything beyond that is not seen by the parsers.
    return file.read(1 << 20);
}

QString LinuxSystemInfo::DistributionFrom(const QByteArray& osRelease) {
    QHash<QString, QString> values;
    for (const QByteArray& raw : osRelease.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips comments, lines without "=" and lines with nothing before it. If a key is
        // repeated, the later value replaces the earlier one.
        if (line.startsWith(QLatin1Char('#')) || eq <= 0) continue;
        values.insert(line.left(eq), Unquote(line.mid(eq + 1)));
    }
    if (!values.value(QStringLiteral("PRETTY_NAME")).isEmpty())
        return values.value(QStringLiteral("PRETTY_NAME"));
    // Without PRETTY_NAME, a NAME of Foo and a VERSION of 1.2 give "Foo 1.2". Empty input gives
    // "Linux".
    QString name = values.value(QStringLiteral("NAME"), QStringLiteral("Linux"));
    if (!values.value(QStringLiteral("VERSION")).isEmpty())
        name += QLatin1Char(' ') + values.value(QStringLiteral("VERSION"));
    return name;
}

QString LinuxSystemInfo::ProcessorFrom(const QByteArray& cpuinfo) {
    QString model;
    int count = 0;
    for (const QByteArray& raw : cpuinfo.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QString key = line.section(QLatin1Char(':'), 0, 0).trimmed();
        // Takes everything after the first colon, so a value may contain colons itself.
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (key == QStringLiteral("processor")) ++count;
        // The first non-empty model is kept, as the line is usually repeated for each CPU. The
        // comparison is case-sensitive, so the numeric "model" line on x86 is not mistaken for
        // "Model".
        if (model.isEmpty() &&
            (key == QStringLiteral("model name") || key == QStringLiteral("Model") ||
             key == QStringLiteral("cpu model") || key == QStringLiteral("Hardware")))
            model = value;
    }
    // Four processors without a model give "4 CPU"; with a model they give the model followed by
    // "× 4". A count of one is not shown beside a model.
    if (model.isEmpty())
        return count > 0 ? QString::number(count) + QStringLiteral(" CPU") : QString();
    return count > 1 ? model + QStringLiteral(" × ") + QString::number(count) : model;
}

QString LinuxSystemInfo::MemoryFrom(const QByteArray& meminfo) {
    for (const QByteArray& raw : meminfo.split('\n')) {
        if (!raw.startsWith("MemTotal:")) continue;
        // The text after the nine characters of "MemTotal:" is a number in KiB and its unit:
        // 16262392 kB divided by 1048576 gives "15.5 GiB".
        const QList<QByteArray> parts = raw.mid(9).simplified().split(' ');
        bool ok = false;
        const double kib = parts.value(0).toDouble(&ok);
        if (!ok) return {};
        return QString::number(kib / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" GiB");
    }
    return {};
}

SystemDescription LinuxSystemInfo::Describe() {
    SystemDescription d;
    QByteArray osRelease = Read(QStringLiteral("etc/os-release"));
    if (osRelease.isEmpty()) osRelease = Read(QStringLiteral("usr/lib/os-release"));
    d.distribution = DistributionFrom(osRelease);
    struct utsname names {};
    if (uname(&names) == 0)
        d.kernel = QString::fromUtf8(names.sysname) + QLatin1Char(' ') +
                   QString::fromUtf8(names.release) + QLatin1Char(' ') +
                   QString::fromUtf8(names.machine);
    d.processor = ProcessorFrom(Read(QStringLiteral("proc/cpuinfo")));
    d.memory = MemoryFrom(Read(QStringLiteral("proc/meminfo")));
    // The session as the desktop announces it.
    QString session = qEnvironmentVariable("XDG_SESSION_TYPE");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY"),
                  x11 = qEnvironmentVariable("DISPLAY");
    // Wayland is tested first because DISPLAY is often set there too, for X11 programs.
    if (session.isEmpty())
        session = !wayland.isEmpty() ? QStringLiteral("wayland")
                  : !x11.isEmpty()   ? QStringLiteral("x11")
                                     : QString();
    QString display = session == QStringLiteral("wayland") ? QStringLiteral("Wayland")
                      : session == QStringLiteral("x11")   ? QStringLiteral("X11")
                                                           : session;
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    if (!desktop.isEmpty()) display += QStringLiteral(" (") + desktop + QLatin1Char(')');
    // The name shown must belong to the session type, so a Wayland session gives "Wayland (GNOME),
    // wayland-0" even when DISPLAY is set.
    const QString name = session == QStringLiteral("wayland") ? wayland : x11;
    if (!name.isEmpty()) display += QStringLiteral(", ") + name;
    d.display = display.trimmed().isEmpty() ? QStringLiteral("-") : display.trimmed();
    return d;
}
