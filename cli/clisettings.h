#pragma once

#include "params/codepagecodec.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace oxa::cli {

// What the command-line program takes from OXAset's settings file: the code page of the unit's entries
// and files, the pause before an upload's ASEND: step, and the backup folder beside the file the window
// saves its settings to.
struct CliSettings {
    CodePageCodec codePage;
    int uploadPause = 1000;
    QString backupFolder;
    // Settings that could not be followed, one sentence each (standard error says them).
    QStringList problems;
};

// The window's settings file for a program installed in `programFolder`: OXAset.ini beside it, or in
// the user's configuration folder (`userFolder`/OXAset/) where the window cannot save beside it and
// keeps its own copy there. `readPath` is the file read, `savePath` the one the backups lie beside.
struct SettingsLocation {
    QString readPath;
    QString savePath;
};
SettingsLocation windowSettingsLocation(const QString &programFolder, const QString &userFolder);

// Reads the settings at `location`; a missing file gives the built-in settings.
CliSettings readCliSettings(const SettingsLocation &location, const QLocale &locale);

} // namespace oxa::cli
