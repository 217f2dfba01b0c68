#include "cli/clisettings.h"

#include "params/codepagechoice.h"
#include "params/regularfile.h"
#include "params/settingsfiles.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace oxa::cli {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("oxaset-cli", text);
}

constexpr qint64 MaxSettingsFileSize = 4 * 1024 * 1024;
constexpr int MaxUploadPauseMs = 60000;

// A value as Windows reads it: one pair of matching quotes around it is not part of it; of a key given
// twice the first line counts; sections and keys in any letter case.
class SettingsValues {
public:
    explicit SettingsValues(const QByteArray &bytes) : m_ini(false, true, false) {
        const qsizetype nul = bytes.indexOf('\0');
        const QByteArray text = nul < 0 ? bytes : bytes.left(nul);
        m_utf8 = QString::fromUtf8(text).toUtf8() == text;
        m_ini.LoadData(text.constData(), size_t(text.size()));
    }
    std::optional<QString> value(const char *section, const char *key) const {
        const CSimpleIniA::TKeyVal *keys = m_ini.GetSection(section);
        if (!keys)
            return std::nullopt;
        const auto [first, last] = keys->equal_range(CSimpleIniA::Entry(key));
        if (first == last)
            return std::nullopt;
        // Lines of one key keep the order they were read in.
        const char *stored = first->second;
        QString text = m_utf8 ? QString::fromUtf8(stored) : QString::fromLatin1(stored);
        if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
            text = text.mid(1, text.size() - 2);
        return text;
    }

private:
    CSimpleIniA m_ini;
    bool m_utf8 = true;
};

} // namespace

SettingsLocation windowSettingsLocation(const QString &programFolder, const QString &userFolder) {
    // The window's own rule, for the program named OXAset in that folder.
    const SettingsFiles files =
        settingsFilesFor(QDir(programFolder).filePath(QStringLiteral("OXAset")), userFolder);
    return {files.read, files.save};
}

CliSettings readCliSettings(const SettingsLocation &location, const QLocale &locale) {
    CliSettings settings;
    settings.backupFolder = QFileInfo(location.savePath).absoluteDir().filePath(QStringLiteral("backups"));
    const RegularFileContent file = readRegularFile(location.readPath, MaxSettingsFileSize);
    QByteArray bytes;
    if (file.ok())
        bytes = file.bytes;
    else if (file.refusal != FileRefusal::Missing)
        settings.problems << tr("The settings file %1 cannot be read (%2); the built-in settings are used.")
                                 .arg(location.readPath, file.error);
    const SettingsValues values(bytes);

    const CodePageChoice codePage =
        chooseCodePage(values.value("CodePage", "Name").value_or(QString()), locale);
    settings.codePage = codePage.codec;
    if (!codePage.problem.isEmpty())
        settings.problems << codePage.problem;

    if (const std::optional<QString> pause = values.value("Form", "WaitSer")) {
        bool number = false;
        const QString text = pause->trimmed();
        int ms = text.toInt(&number, 10);
        if (!number && text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            ms = text.mid(2).toInt(&number, 16);
        if (number) {
            settings.uploadPause = std::clamp(ms, 0, MaxUploadPauseMs);
            if (settings.uploadPause != ms)
                settings.problems << tr("Settings: WaitSer=%1 is outside 0 to %2 ms; uploads pause %3 ms.")
                                         .arg(ms)
                                         .arg(MaxUploadPauseMs)
                                         .arg(settings.uploadPause);
        }
    }
    return settings;
}

} // namespace oxa::cli
