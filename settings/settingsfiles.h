#pragma once

#include <QString>

namespace oxa {

// Where the settings are read from and saved to. The file is named after the executable (a copy or
// link under another name has its own) and lies beside it. Where it cannot be saved there (a read-only
// folder or file), and for an installed program (whose folder is the system's, even to an administrator
// who could write there), the saving goes to the user's configuration folder under the same name; a
// start then reads that file first if it exists, then the one beside the executable for every key the
// user's file does not give: the texts and service keys put beside the program are read all the same,
// and carried into the user's file at its saving.
struct SettingsFiles {
    QString read;     // read first
    QString fallback; // read for the keys `read` does not give; empty when there is no second file
    QString save;
};

// `userFolder` is the user's configuration folder (~/.config); empty keeps everything beside the
// executable.
SettingsFiles settingsFilesFor(const QString &executablePath, const QString &userFolder);

// The same with the user's configuration folder of this machine.
SettingsFiles settingsFilesFor(const QString &executablePath);

// Whether the executable is an installed program: its manual page lies where installing puts it
// (PREFIX/share/man/man1 beside PREFIX/bin), as for the package's programs.
bool isInstalledProgram(const QString &executablePath);

class IniFile;
// Reads `files` into `ini`: the file read first, then the fallback's keys that it lacks. False (with
// `error`) when the file read first is there but cannot be read; `ini` then holds the built-in
// settings, nothing of either file.
bool loadSettings(IniFile &ini, const SettingsFiles &files, QString *error);

} // namespace oxa
