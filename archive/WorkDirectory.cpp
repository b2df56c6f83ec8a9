/*
 * Claims a free numbered directory name and deletes the whole tree on Remove or destruction. path_
 * is set only after mkdir succeeds, so a directory that was already there is not removed.
 */
#include "archive/WorkDirectory.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>

WorkDirectory::WorkDirectory(const QString& tempDir, const QString& exeBaseName) {
    if (tempDir.isEmpty()) return;
    for (int n = 0; n <= 999; ++n) {
        const QString candidate =
            tempDir + u'/' + exeBaseName + u'.' + QString::number(n).rightJustified(3, u'0');
        // The existence test follows links and misses a dangling one, hence the second test.
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink()) continue;
        // mkdir fails when another process took the name meanwhile: try the next.
        if (::mkdir(QFile::encodeName(candidate).constData(), 0700) != 0) continue;
        path_ = candidate;
        return;
    }
}

WorkDirectory::~WorkDirectory() { Remove(); }

void WorkDirectory::Remove() {
    if (path_.isEmpty()) return;
    QDir(path_).removeRecursively();
    path_.clear();
}
