#include "settings/settingsfiles.h"

#include "settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace oxa {

namespace {

// Whether a save as `path` would succeed: the save writes a temporary file in the folder and renames it
// over the file, and a file that is there but read-only is the owner's word that it stays as it is.
// Tried rather than looked up in the permission bits, so that what decides is what the save would meet
// (an administrator's folder, a read-only mount, access control lists).
bool canSaveAs(const QString &path) {
    const QFileInfo file(path);
    // Something that is no file (a folder, a device) is refused by the reading with a message and left
    // alone at closing; where the settings would go instead does not arise.
    if (file.exists() && !file.isFile())
        return true;
    QTemporaryFile probe(file.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(file.fileName())));
    if (!probe.open())
        return false;
    probe.close();
    if (!file.exists())
        return true;
    // Opened for appending and closed at once: nothing in it changes.
    QFile existing(path);
    return existing.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly);
}

} // namespace

SettingsFiles settingsFilesFor(const QString &executablePath, const QString &userFolder) {
    const QFileInfo exe(executablePath);
    const QString fileName = exe.completeBaseName() + QStringLiteral(".ini");
    const QString beside = exe.absoluteDir().filePath(fileName);
    if (userFolder.isEmpty() || (!isInstalledProgram(executablePath) && canSaveAs(beside)))
        return {beside, {}, beside};
    const QString own = QDir(userFolder).filePath(QStringLiteral("OXAset/") + fileName);
    if (!QFileInfo::exists(own))
        return {beside, {}, own};
    return {own, beside, own};
}

bool isInstalledProgram(const QString &executablePath) {
    const QFileInfo exe(executablePath);
    if (exe.absoluteDir().dirName() != QLatin1String("bin"))
        return false;
    const QDir manuals(exe.absoluteDir().filePath(QStringLiteral("../share/man/man1")));
    const QString page = exe.fileName() + QStringLiteral(".1");
    return manuals.exists(page) || manuals.exists(page + QStringLiteral(".gz"));
}

bool loadSettings(IniFile &ini, const SettingsFiles &files, QString *error) {
    if (!ini.load(files.read, error))
        return false;
    if (files.fallback.isEmpty())
        return true;
    // The file beside the program fills in what the user's own file does not give; one that cannot be
    // read gives nothing.
    IniFile beside;
    if (!beside.load(files.fallback))
        return true;
    for (const QString &section : beside.sections())
        for (const QString &key : beside.keys(section))
            if (!ini.hasKey(section, key))
                ini.writeString(section, key, beside.readString(section, key, {}));
    return true;
}

SettingsFiles settingsFilesFor(const QString &executablePath) {
    return settingsFilesFor(executablePath,
                            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

} // namespace oxa
