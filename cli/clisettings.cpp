/*
 * Takes the command-line program's settings from the same files the window uses.
 * windowSettingsFiles locates them by the window's rule. readCliSettings loads them with the
 * window's loader and derives the code page and upload pause. Every setting it cannot follow is
 * collected as a sentence in problems rather than stopping the run.
 */
#include "cli/clisettings.h"

#include "params/codepagechoice.h"
#include "settings/formsettings.h"
#include "settings/inifile.h"
#include "settings/settingsfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace oxa::cli {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("oxaset-cli", text);
}

} // namespace

SettingsFiles windowSettingsFiles(const QString &programFolder, const QString &userFolder) {
    // The window's own rule, for the program named OXAset in that folder.
    return settingsFilesFor(QDir(programFolder).filePath(QStringLiteral("OXAset")), userFolder);
}

CliSettings readCliSettings(const SettingsFiles &files, const QLocale &locale) {
    CliSettings settings;
    // Computed from the file saved before anything is loaded, so the backup folder is set even
    // when loading fails.
    settings.backupFolder = QFileInfo(files.save).absoluteDir().filePath(QStringLiteral("backups"));
    // The window's own reading: the same file, values and bounds.
    IniFile ini;
    QString error;
    // A load failure is only recorded: the code page and upload pause below are still taken from
    // whatever ini holds.
    if (!loadSettings(ini, files, &error))
        settings.problems << tr("The settings file %1 cannot be read (%2); the built-in settings are used.")
                                 .arg(files.read, error);
    const CodePageChoice codePage = chooseCodePage(codePageSetting(ini), locale);
    settings.codePage = codePage.codec;
    if (!codePage.problem.isEmpty())
        settings.problems << codePage.problem;
    settings.uploadPause = readUploadPause(ini, settings.problems);
    return settings;
}

} // namespace oxa::cli
