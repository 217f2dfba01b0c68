/*
 * Holds the seams' production implementations: a pause run by an event-loop timer, an error report
 * in a message box, and the platform's file dialogs with the port choice. A process-wide flag,
 * once set, turns the report into a warning log line. It also makes the port choice, confirm and
 * unsaved-changes questions return their declining answers without showing anything.
 */
#include "app/productionseams.h"

#include "app/portdialog.h"

#include <QApplication>
#include <QDebug>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace oxa {

namespace {
// setTerminating sets this flag, and no code here clears it.
bool terminationRequested = false;
} // namespace

void setTerminating() {
    terminationRequested = true;
}
bool terminating() {
    return terminationRequested;
}

void EventLoopPause::after(int milliseconds, std::function<void()> then) {
    // A negative delay becomes zero. Binding the callback to m_context means a pause destroyed
    // before its timer fires never runs the callback.
    QTimer::singleShot(std::max(milliseconds, 0), Qt::PreciseTimer, &m_context, std::move(then));
}

void MessageBoxReport::report(const QString &message) {
    if (terminating()) {
        qWarning().noquote() << message;
        return;
    }
    QMessageBox::critical(m_parent, QApplication::applicationDisplayName(), message);
}

std::optional<QString> PlatformDialogs::choosePort(const QList<PortEntry> &ports, const QString &preselect) {
    if (terminating())
        return std::nullopt;
    PortDialog dialog(ports, preselect, m_parent);
    // The dialog refreshes through the lister stored here; without one, its timer stays stopped.
    dialog.setPortLister(m_portLister);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenPort();
}

QString PlatformDialogs::openFileName(const QString &filter, const QString &folder) {
    return QFileDialog::getOpenFileName(m_parent, QString(), folder, filter);
}

QString PlatformDialogs::saveFileName(const QString &filter, const QString &folder) {
    // Confirmation of an existing name is left out: the name is replaced, as the user chose it.
    return QFileDialog::getSaveFileName(m_parent, QString(), folder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool PlatformDialogs::confirm(const QString &question) {
    if (terminating())
        return false;
    // No is the default button, so pressing Enter without choosing declines.
    return QMessageBox::question(m_parent, QApplication::applicationDisplayName(), question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

UnsavedChoice PlatformDialogs::askAboutUnsavedChanges(const QString &question) {
    // Asked to end, the program keeps the changes itself and asks nobody.
    if (terminating())
        return UnsavedChoice::Cancel;
    // Cancel is the default button, and any answer other than Save or Discard maps to
    // UnsavedChoice::Cancel.
    const auto answer = QMessageBox::warning(m_parent, QApplication::applicationDisplayName(), question,
                                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                             QMessageBox::Cancel);
    if (answer == QMessageBox::Save)
        return UnsavedChoice::Save;
    return answer == QMessageBox::Discard ? UnsavedChoice::Discard : UnsavedChoice::Cancel;
}

} // namespace oxa
