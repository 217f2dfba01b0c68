/*
 * Builds the window's title from the file's name, a change mark and the program's title.
 */
#include "app/windowtitle.h"

#include <QFileInfo>

namespace oxa {

QString windowTitleFor(const QString &programTitle, const QString &filePath, bool unsavedChanges) {
    // Without a file, changes add no mark.
    if (filePath.isEmpty())
        return programTitle;
    return QFileInfo(filePath).fileName() + (unsavedChanges ? QStringLiteral("*") : QString()) +
           QStringLiteral(" \u2014 ") + programTitle;
}

} // namespace oxa
