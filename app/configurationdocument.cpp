/*
 * Tracks whether the shown configuration differs from a baseline snapshot taken at the last load,
 * save, read or write, and keeps the window title and recent-file list in step with it. Every
 * configuration signal funnels into one queued title update per burst of changes. markUnchanged
 * and markFile retake the baseline and refresh the title at once.
 */
#include "app/configurationdocument.h"

#include "app/rememberedplaces.h"
#include "app/windowtitle.h"
#include "params/unitconfiguration.h"

#include <QTimer>
#include <QWidget>

namespace oxa {

// m_unchanged calls m_snapshot in its initialiser, which works only because m_snapshot is declared
// before it.
ConfigurationDocument::ConfigurationDocument(QWidget *window, Snapshot snapshot)
    : QObject(window), m_window(window), m_snapshot(std::move(snapshot)), m_unchanged(m_snapshot()),
      m_programTitle(window->windowTitle()) {}

void ConfigurationDocument::setProgramTitle(const QString &title) {
    m_programTitle = title;
    updateTitle();
}

void ConfigurationDocument::watch(const UnitConfiguration &configuration) {
    const auto changed = &ConfigurationDocument::scheduleTitleUpdate;
    connect(&configuration, &UnitConfiguration::keyValueChanged, this, changed);
    connect(&configuration, &UnitConfiguration::settingsChanged, this, changed);
    connect(&configuration, &UnitConfiguration::stringsChanged, this, changed);
    connect(&configuration, &UnitConfiguration::rowsReset, this, changed);
    connect(&configuration, &UnitConfiguration::rowInserted, this, changed);
    connect(&configuration, &UnitConfiguration::rowRemoved, this, changed);
    connect(&configuration, &UnitConfiguration::rowChanged, this, changed);
}

void ConfigurationDocument::markUnchanged() {
    m_unchanged = m_snapshot();
    updateTitle();
}

void ConfigurationDocument::markFile(const QString &path) {
    m_filePath = path;
    // The file joins the recent list and listeners hear of it before the baseline is retaken.
    m_recentFiles = withRecentFile(m_recentFiles, path);
    emit recentFilesChanged();
    markUnchanged();
}

bool ConfigurationDocument::hasUnsavedChanges() const {
    return !(m_snapshot() == m_unchanged);
}

void ConfigurationDocument::setRecentFiles(const QStringList &files) {
    // The given list is newest first, so it is fed from its end: the oldest passes through
    // withRecentFile first and the newest last, the order in which markFile would have added them.
    m_recentFiles.clear();
    for (auto file = files.crbegin(); file != files.crend(); ++file)
        m_recentFiles = withRecentFile(m_recentFiles, *file);
    emit recentFilesChanged();
}

void ConfigurationDocument::forgetRecentFile(const QString &path) {
    m_recentFiles.removeAll(path);
    emit recentFilesChanged();
}

// A read or a file fills many controls at once: the title is worked out once they are all done.
void ConfigurationDocument::scheduleTitleUpdate() {
    // std::exchange sets the flag and returns its previous value, so a second signal in the same
    // burst finds it set and schedules nothing more.
    if (std::exchange(m_titleUpdatePending, true))
        return;
    // A zero-delay timer runs once control returns to the event loop. With this object as context,
    // it is dropped if the document is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_titleUpdatePending = false;
        updateTitle();
    });
}

void ConfigurationDocument::updateTitle() {
    // Until a file is named the title says nothing of changes, and costs no comparison.
    const bool unsaved = !m_filePath.isEmpty() && hasUnsavedChanges();
    m_window->setWindowTitle(windowTitleFor(m_programTitle, m_filePath, unsaved));
}

} // namespace oxa
