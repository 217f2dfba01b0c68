/*
 * Wraps another Dialogs and remembers a folder for each file kind. Opening or saving starts in the
 * folder remembered for the filter's kind unless a folder is given. A chosen file's folder is then
 * stored under that kind.
 */
#include "app/rememberingdialogs.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace oxa {

QString fileKindOf(const QString &filter) {
    // "Configurations (*.oxa)" gives "oxa"; a filter with no "*." pattern is keyed by its whole
    // text, trimmed and lowercased.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;)]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1).toLower() : filter.trimmed().toLower();
}

QString RememberingDialogs::openFileName(const QString &filter, const QString &folder) {
    return remember(filter, m_dialogs->openFileName(filter, startFolder(filter, folder)));
}

QString RememberingDialogs::saveFileName(const QString &filter, const QString &folder) {
    return remember(filter, m_dialogs->saveFileName(filter, startFolder(filter, folder)));
}

QString RememberingDialogs::startFolder(const QString &filter, const QString &folder) const {
    return folder.isEmpty() ? m_folders.value(fileKindOf(filter)) : folder;
}

QString RememberingDialogs::remember(const QString &filter, const QString &chosen) {
    // A cancelled dialog returns an empty name, which leaves the remembered folder unchanged.
    if (!chosen.isEmpty())
        m_folders.insert(fileKindOf(filter), QFileInfo(chosen).absolutePath());
    return chosen;
}

} // namespace oxa
