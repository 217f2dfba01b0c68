/*
 * Finds the path of the running program as it was invoked. It falls back to Qt's
 * applicationFilePath when argv0 is null, empty or not found.
 */
#include "app/executablepath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace oxa {

QString invokedExecutablePath(const char *argv0) {
    const QString invoked = QString::fromLocal8Bit(argv0 ? argv0 : "");
    // A name with a separator is resolved against the current directory and cleaned lexically;
    // e.g. "bin/../app" from "/work" gives "/work/app". Links are not followed.
    if (invoked.contains(QLatin1Char('/')) || invoked.contains(QLatin1Char('\\')))
        return QDir::cleanPath(QDir::current().absoluteFilePath(invoked));
    if (!invoked.isEmpty()) {
        // A bare name is looked up on the system's executable search path.
        const QString found = QStandardPaths::findExecutable(invoked);
        if (!found.isEmpty())
            return found;
    }
    return QCoreApplication::applicationFilePath();
}

} // namespace oxa
