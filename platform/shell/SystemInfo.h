#pragma once
// What the About box tells about this system.
#include <QString>

struct SystemDescription {
    QString distribution;  // PRETTY_NAME of os-release, "Debian GNU/Linux 12 (bookworm)"
    QString kernel;        // "Linux 6.1.0-18-amd64 x86_64"
    QString processor;     // "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz × 8"
    QString memory;        // "15.5 GiB"
    QString display;       // "X11 (GNOME), :0"
};

class SystemInfo {
  public:
    virtual ~SystemInfo() = default;
    virtual SystemDescription Describe() = 0;
};

// Reads os-release, uname, /proc/cpuinfo, /proc/meminfo and the session's environment.
class LinuxSystemInfo : public SystemInfo {
  public:
    // root: "/" normally; a fixture tree holding etc/os-release and proc/ in tests.
    explicit LinuxSystemInfo(QString root = QStringLiteral("/"));
    SystemDescription Describe() override;

    // os-release's PRETTY_NAME (or NAME and VERSION) from the file's text.
    static QString DistributionFrom(const QByteArray& osRelease);
    static QString ProcessorFrom(const QByteArray& cpuinfo);
    static QString MemoryFrom(const QByteArray& meminfo);

  private:
    QByteArray Read(const QString& relative) const;
    QString root_;
};
