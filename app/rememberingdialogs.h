#pragma once

#include "app/seams.h"

#include <QMap>

namespace oxa {

// The kind of file a dialog filter asks for, by its first pattern: "OXA files (*.oxa)" is "oxa".
QString fileKindOf(const QString &filter);

// The window's dialogs: each file dialog opens in the folder that its kind of file was last opened
// from or saved to, in this run or, through the settings file, an earlier one. Everything else is
// asked of the dialogs it wraps.
class RememberingDialogs : public Dialogs {
public:
    explicit RememberingDialogs(Dialogs *dialogs) : m_dialogs(dialogs) {}

    // Folders by file kind.
    const QMap<QString, QString> &folders() const { return m_folders; }
    void setFolders(const QMap<QString, QString> &folders) { m_folders = folders; }

    std::optional<QString> choosePort(const QList<PortEntry> &ports, const QString &preselect) override {
        return m_dialogs->choosePort(ports, preselect);
    }
    QString openFileName(const QString &filter, const QString &folder = {}) override;
    QString saveFileName(const QString &filter, const QString &folder = {}) override;
    bool confirm(const QString &question) override { return m_dialogs->confirm(question); }
    UnsavedChoice askAboutUnsavedChanges(const QString &question) override {
        return m_dialogs->askAboutUnsavedChanges(question);
    }

private:
    QString startFolder(const QString &filter, const QString &folder) const;
    QString remember(const QString &filter, const QString &chosen);

    Dialogs *m_dialogs;
    QMap<QString, QString> m_folders;
};

} // namespace oxa
