#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace oxa {

class IniFile;

inline constexpr int MaxRecentFiles = 5;

// What the program remembers from one run to the next, each in a section of its own in the settings
// file: the port last opened ([Port] Last), the folder each kind of file was last opened from or saved
// to ([Folders], by the file kind: oxa=..., mon=..., ifo=...), and the configuration files last loaded
// or saved ([Recent Files] File1 to File5, the newest first).
struct RememberedPlaces {
    QString lastPort;
    QMap<QString, QString> folders;
    QStringList recentFiles;
};

// Values that are empty, or too long to be a path, are left out.
RememberedPlaces readRememberedPlaces(const IniFile &ini);
// Writes what is known and leaves the sections out while there is nothing to keep.
void writeRememberedPlaces(IniFile &ini, const RememberedPlaces &places);

// `files` with `path` first, each file once, at most MaxRecentFiles.
QStringList withRecentFile(const QStringList &files, const QString &path);

} // namespace oxa
