#pragma once

#include "app/shownconfiguration.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace oxa {

class UnitConfiguration;

// Whether the window holds changes that are neither saved nor written: the configuration it shows is
// compared with what it showed when it was last loaded from or saved to a file, or read from or written
// to the unit. It keeps the window's title naming the file and marking such changes, and the list of
// configuration files last loaded or saved.
class ConfigurationDocument : public QObject {
    Q_OBJECT
public:
    using Snapshot = std::function<ShownConfiguration()>;

    // The configuration shown now is the unchanged one.
    ConfigurationDocument(QWidget *window, Snapshot snapshot);

    // The program's own title (after branding), shown alone until a file is loaded or saved.
    void setProgramTitle(const QString &title);
    // Every change of the configuration may change what is shown; the title follows once the change is
    // done.
    void watch(const UnitConfiguration &configuration);

    // The window shows what the unit holds (read, or written and read back).
    void markUnchanged();
    // The window shows what the file at `path` holds (loaded or saved).
    void markFile(const QString &path);
    bool hasUnsavedChanges() const;
    QString filePath() const { return m_filePath; }

    // Newest first.
    const QStringList &recentFiles() const { return m_recentFiles; }
    void setRecentFiles(const QStringList &files);
    void forgetRecentFile(const QString &path);

signals:
    void recentFilesChanged();

private:
    void scheduleTitleUpdate();
    void updateTitle();

    QWidget *m_window;
    Snapshot m_snapshot;
    ShownConfiguration m_unchanged;
    QString m_programTitle;
    QString m_filePath;
    QStringList m_recentFiles;
    bool m_titleUpdatePending = false;
};

} // namespace oxa
