#include "app/configurationdocument.h"

#include "app/rememberedplaces.h"
#include "app/windowtitle.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QWidget>

namespace oxa {

ConfigurationDocument::ConfigurationDocument(QWidget *window, Snapshot snapshot)
    : QObject(window), m_window(window), m_snapshot(std::move(snapshot)), m_unchanged(m_snapshot()),
      m_programTitle(window->windowTitle()) {}

void ConfigurationDocument::setProgramTitle(const QString &title) {
    m_programTitle = title;
    updateTitle();
}

void ConfigurationDocument::watch(const QList<QObject *> &controls) {
    for (QObject *control : controls) {
        if (auto *box = qobject_cast<QLineEdit *>(control))
            connect(box, &QLineEdit::textChanged, this, &ConfigurationDocument::scheduleTitleUpdate);
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            connect(button, &QAbstractButton::toggled, this, &ConfigurationDocument::scheduleTitleUpdate);
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            connect(combo, &QComboBox::currentTextChanged, this, &ConfigurationDocument::scheduleTitleUpdate);
        else if (auto *slider = qobject_cast<QSlider *>(control))
            connect(slider, &QSlider::valueChanged, this, &ConfigurationDocument::scheduleTitleUpdate);
        else if (auto *grid = qobject_cast<QAbstractItemView *>(control)) {
            const QAbstractItemModel *rows = grid->model();
            connect(rows, &QAbstractItemModel::dataChanged, this,
                    &ConfigurationDocument::scheduleTitleUpdate);
            connect(rows, &QAbstractItemModel::rowsInserted, this,
                    &ConfigurationDocument::scheduleTitleUpdate);
            connect(rows, &QAbstractItemModel::rowsRemoved, this,
                    &ConfigurationDocument::scheduleTitleUpdate);
            connect(rows, &QAbstractItemModel::modelReset, this, &ConfigurationDocument::scheduleTitleUpdate);
        }
    }
}

void ConfigurationDocument::markUnchanged() {
    m_unchanged = m_snapshot();
    updateTitle();
}

void ConfigurationDocument::markFile(const QString &path) {
    m_filePath = path;
    m_recentFiles = withRecentFile(m_recentFiles, path);
    emit recentFilesChanged();
    markUnchanged();
}

bool ConfigurationDocument::hasUnsavedChanges() const {
    return !(m_snapshot() == m_unchanged);
}

void ConfigurationDocument::setRecentFiles(const QStringList &files) {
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
    if (std::exchange(m_titleUpdatePending, true))
        return;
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
