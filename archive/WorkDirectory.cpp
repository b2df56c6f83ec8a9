#include "archive/WorkDirectory.h"

#include <sys/stat.h>

#include <QFile>

#include "platform/FileSystem.h"
#include "platform/FileTransfer.h"

WorkDirectory::WorkDirectory(FileSystem& files, const QString& tempDir, const QString& exeBaseName)
    : files_(files) {
    if (tempDir.isEmpty()) return;
    for (int n = 0; n <= 999; ++n) {
        const QString candidate =
            tempDir + u'/' + exeBaseName + u'.' + QString::number(n).rightJustified(3, u'0');
        const QByteArray path = QFile::encodeName(candidate);
        struct stat st {};
        if (files_.Lstat(path.constData(), &st) == 0) continue;
        // mkdir fails when another process took the name meanwhile: try the next.
        if (files_.MakeDirectory(path.constData(), 0700) != 0) continue;
        path_ = candidate;
        return;
    }
}

WorkDirectory::~WorkDirectory() { Remove(); }

void WorkDirectory::Remove() {
    if (path_.isEmpty()) return;
    // What cannot be removed stays in the private temporary directory; nobody waits for it.
    (void)RemoveTree(files_, QFile::encodeName(path_));
    path_.clear();
}
