#pragma once
// Sets a volume's name with the labelling tool of its file system (e2label, fatlabel,
// exfatlabel, ntfslabel, btrfs, xfs_io). A file system without such a tool, a missing tool or a
// tool that refuses (no permission on the device, a name too long) is an error that says why;
// nothing here pretends to have renamed a volume.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/Result.h"

struct LabelCommand {
    QString program;
    QStringList arguments;
    int maxBytes = 0;  // longest name the file system stores (0: the tool decides)
};

class VolumeLabeler {
  public:
    // Runs a program to its end: its exit code and its error output, or an error when it could
    // not be started.
    struct Run {
        int exitCode = 0;
        QString errorOutput;
    };
    using Runner = std::function<Result<Run>(const QString& program, const QStringList& args)>;

    // The default runner starts the program directly (no shell), found on PATH or in the
    // system directories where labelling tools live.
    explicit VolumeLabeler(Runner runner = {});

    // The command that names the volume; nullopt when its file system has no known tool.
    static std::optional<LabelCommand> CommandFor(const QString& fsType, const QString& device,
                                                  const QString& mountPoint, const QString& label);

    Result<void> SetLabel(const QString& fsType, const QString& device, const QString& mountPoint,
                          const QString& label);

  private:
    Runner runner_;
};
