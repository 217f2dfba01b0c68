#pragma once

#include "params/codepagecodec.h"
#include "settings/settingsfiles.h"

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

// The window's settings files for a program installed in `programFolder`: OXAset.ini beside it, or in
// the user's configuration folder (`userFolder`/OXAset/) where the window keeps its own copy (see
// settingsFilesFor). The backups lie beside the file saved.
SettingsFiles windowSettingsFiles(const QString &programFolder, const QString &userFolder);

// Reads the settings as the window does; a missing file gives the built-in settings.
CliSettings readCliSettings(const SettingsFiles &files, const QLocale &locale);

} // namespace oxa::cli
