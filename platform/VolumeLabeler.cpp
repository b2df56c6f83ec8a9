/*
 * Builds the labelling command line for a file system, checks that the request fits it and runs
 * it. SetLabel gets the program, arguments and byte limit from CommandFor, turns down unsuitable
 * devices and overlong names before anything starts, and then hands the command to runner_.
 * RunProgram is the runner used when the constructor was given none. Failures come back as an
 * Error with a message for the user and an errno value.
 */
#include "platform/VolumeLabeler.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Blocks the calling thread until the tool ends. A nonzero exit code is still a successful Run
// here; SetLabel turns it into an error.
Result<VolumeLabeler::Run> RunProgram(const QString& program, const QStringList& args) {
    QString path = QStandardPaths::findExecutable(program);
    // PATH goes first; the fixed list catches tools in the sbin directories, which an ordinary
    // user's PATH often leaves out.
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(program, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
    if (path.isEmpty())
        return Error{QStringLiteral("The labelling tool \"%1\" is not installed").arg(program),
                     ENOENT};
    QProcess process;
    process.setProgram(path);
    process.setArguments(args);
    // With the null device as input, a tool that asks a question reads end of file. Otherwise it
    // could wait for an answer forever, as the waits below have no time limit.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1) ||
        process.exitStatus() != QProcess::NormalExit)
        return Error{QStringLiteral("%1: %2").arg(program, process.errorString()), EIO};
    return VolumeLabeler::Run{process.exitCode(),
                              QString::fromLocal8Bit(process.readAllStandardError()).trimmed()};
}

}  // namespace

// An empty std::function tests false, so the default argument selects RunProgram.
VolumeLabeler::VolumeLabeler(Runner runner)
    : runner_(runner ? std::move(runner) : Runner(RunProgram)) {}

std::optional<LabelCommand> VolumeLabeler::CommandFor(const QString& fsType, const QString& device,
                                                      const QString& mountPoint,
                                                      const QString& label) {
    const QString fs = fsType.toLower();
    if (fs == "ext2" || fs == "ext3" || fs == "ext4")
        return LabelCommand{"e2label", {device, label}, 16};
    if (fs == "vfat" || fs == "msdos" || fs == "fat") {
        // An empty name means removing the label, which fatlabel does through its reset option
        // rather than an empty argument.
        if (label.isEmpty()) return LabelCommand{"fatlabel", {"-r", device}, 11};
        return LabelCommand{"fatlabel", {device, label}, 11};
    }
    if (fs == "exfat") return LabelCommand{"exfatlabel", {device, label}, 0};
    if (fs == "ntfs" || fs == "ntfs3" || fs == "fuseblk")
        return LabelCommand{"ntfslabel", {device, label}, 0};
    // btrfs gets the mount point instead of the device, and so does xfs_io below; SetLabel's
    // device check relies on this.
    if (fs == "btrfs")
        return LabelCommand{"btrfs", {"filesystem", "label", mountPoint, label}, 255};
    if (fs == "xfs") {
        if (label.isEmpty()) return LabelCommand{"xfs_io", {"-c", "label -c", mountPoint}, 12};
        return LabelCommand{"xfs_io", {"-c", "label -s " + label, mountPoint}, 12};
    }
    return std::nullopt;
}

Result<void> VolumeLabeler::SetLabel(const QString& fsType, const QString& device,
                                     const QString& mountPoint, const QString& label) {
    auto command = CommandFor(fsType, device, mountPoint, label);
    if (!command)
        return Error{QStringLiteral("The volume name of a %1 file system (%2) cannot be changed")
                         .arg(fsType, mountPoint),
                     ENOTSUP};
    // The other tools open the device itself, so a source such as "tmpfs" or "//nas/share" is
    // refused here before it reaches their command line.
    if (command->program != "btrfs" && command->program != "xfs_io" &&
        !device.startsWith(QLatin1String("/dev/")))
        return Error{
            QStringLiteral("%1 is not a device whose volume name can be changed").arg(device),
            ENOTSUP};
    // The limit counts UTF-8 bytes, not characters: four kana take 12 bytes and are refused on
    // vfat, which allows 11. A limit of 0 skips the check.
    if (command->maxBytes && label.toUtf8().size() > command->maxBytes)
        return Error{
            QStringLiteral("The volume name is too long: a %1 file system keeps at most %2 "
                           "bytes")
                .arg(fsType)
                .arg(command->maxBytes),
            ENAMETOOLONG};
    auto run = runner_(command->program, command->arguments);
    if (!run) return run.error();
    if (run->exitCode != 0) {
        QString why =
            run->errorOutput.isEmpty()
                ? QStringLiteral("%1 ended with code %2").arg(command->program).arg(run->exitCode)
                : run->errorOutput;
        return Error{why, EIO};
    }
    return {};
}
