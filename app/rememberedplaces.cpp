/*
 * Reads and writes RememberedPlaces in the settings file. Every value read must pass usable,
 * folder kinds are lowercased, and the recent list is rebuilt with withRecentFile, which drops
 * repeated paths and caps the length.
 */
#include "app/rememberedplaces.h"

#include "settings/inifile.h"

#include <QDir>

namespace oxa {

namespace {

const QString PortSection = QStringLiteral("Port");
const QString FoldersSection = QStringLiteral("Folders");
const QString RecentSection = QStringLiteral("Recent Files");
const QString LastPortKey = QStringLiteral("Last");

// Longer than any path a system takes: a hand-edited value of this size is something else.
constexpr qsizetype MaxPathLength = 4096;

// Whitespace-only or overlong values are rejected; only the port is trimmed, while folders and
// files are kept as written.
bool usable(const QString &value) {
    return !value.trimmed().isEmpty() && value.size() <= MaxPathLength;
}

QString recentKey(int number) {
    return QStringLiteral("File%1").arg(number);
}

// After cleaning, "/a/b/../c" equals "/a/c"; on Windows case is ignored, elsewhere it counts.
bool samePath(const QString &a, const QString &b) {
    return QDir::cleanPath(a).compare(QDir::cleanPath(b),
#ifdef Q_OS_WIN
                                      Qt::CaseInsensitive
#else
                                      Qt::CaseSensitive
#endif
                                      ) == 0;
}

} // namespace

RememberedPlaces readRememberedPlaces(const IniFile &ini) {
    RememberedPlaces places;
    if (const QString port = ini.readString(PortSection, LastPortKey, {}); usable(port))
        places.lastPort = port.trimmed();
    for (const QString &kind : ini.keys(FoldersSection))
        if (const QString folder = ini.readString(FoldersSection, kind, {}); usable(folder))
            places.folders.insert(kind.toLower(), folder);
    // Reading runs from File5 down to File1, each put in front, so File1 ends first. If File1 and
    // File3 name the same path, File1's place wins.
    for (int number = MaxRecentFiles; number >= 1; --number)
        if (const QString file = ini.readString(RecentSection, recentKey(number), {}); usable(file))
            places.recentFiles = withRecentFile(places.recentFiles, file);
    return places;
}

void writeRememberedPlaces(IniFile &ini, const RememberedPlaces &places) {
    if (!places.lastPort.isEmpty())
        ini.writeString(PortSection, LastPortKey, places.lastPort);
    for (auto folder = places.folders.cbegin(); folder != places.folders.cend(); ++folder)
        ini.writeString(FoldersSection, folder.key(), folder.value());
    // A list that became shorter empties the keys beyond it, so that a removed file does not come back.
    if (places.recentFiles.isEmpty() && !ini.sections().contains(RecentSection, Qt::CaseInsensitive))
        return;
    for (int number = 1; number <= MaxRecentFiles; ++number)
        ini.writeString(RecentSection, recentKey(number), places.recentFiles.value(number - 1));
}

QStringList withRecentFile(const QStringList &files, const QString &path) {
    QStringList result{path};
    for (const QString &file : files)
        if (!samePath(file, path) && result.size() < MaxRecentFiles)
            result << file;
    return result;
}

} // namespace oxa
