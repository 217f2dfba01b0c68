// Around the pages: keyboard shortcuts, Find's answer, the menu of recent files, the question about
// changes that are neither saved nor written, and the port in use.
#include "app/mainwindow.h"

#include "app/configurationdocument.h"
#include "app/hintdetail.h"
#include "app/recentfilesmenu.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>

namespace oxa {

namespace {

// The keys are kept here so that the shortcuts and the hints that name them use the same
// sequences.
const QKeySequence OpenKeys(Qt::CTRL | Qt::Key_O);
const QKeySequence SaveKeys(Qt::CTRL | Qt::Key_S);
const QKeySequence ReadKeys(Qt::Key_F5);
const QKeySequence FindKeys(Qt::CTRL | Qt::Key_F);

// NativeText gives the platform's own spelling of the keys, as the user sees them in menus.
QString keysText(const QKeySequence &keys) {
    return keys.toString(QKeySequence::NativeText);
}

} // namespace

void MainWindow::bindDesktopHabits() {
    const auto onKeys = [this](const QKeySequence &keys, auto act) {
        // Each shortcut is a child of the window, so it lives as long as the window.
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, act);
    };
    auto *load = ctl<QPushButton>("Load");
    // Ctrl+O opens a file as the button does, also while the button offers its recent files.
    onKeys(OpenKeys, [this, load] {
        // Checked here because the shortcut calls the handler directly, not through the button,
        // which would ignore a click while disabled.
        if (load->isEnabled())
            runHandler([this] { loadConfigurationFile(); });
    });
    // A button that is locked (during a write, before the unit is stopped) takes no key either.
    onKeys(SaveKeys, [this] { ctl<QPushButton>("Save")->click(); });
    // Clicking the button runs readUnit through the button's own binding, with its upload and
    // unsaved-change checks.
    onKeys(ReadKeys, [this] { ctl<QPushButton>("LoadOXA")->click(); });
    onKeys(FindKeys, [this] {
        auto *find = ctl<QLineEdit>("FindN");
        auto *pages = ctl<QTabWidget>("PageControl1");
        // The Find box sits on the phone book page, which is made current first so the box can
        // take focus.
        pages->setCurrentWidget(ctl<QWidget>("PhoneBook"));
        find->setFocus(Qt::ShortcutFocusReason);
        find->selectAll();
    });

    auto *find = ctl<QLineEdit>("FindN");
    connect(find, &QLineEdit::returnPressed, this, [this] { runHandler([this] { findPhoneBookName(); }); });
    // textEdited fires only for the user's typing, so an old answer goes as soon as the search
    // text changes, but not when code sets the text.
    connect(find, &QLineEdit::textEdited, this, [this] { showFindResult({}); });
    ctl<QLabel>("FindResult")->setWordWrap(true);

    attachRecentFilesMenu(
        load, tr("Open…"), [this] { runHandler([this] { loadConfigurationFile(); }); },
        [this] { return m_document->recentFiles(); },
        [this](const QString &path) {
            runHandler([this, path] {
                // A recent file that has vanished is dropped from the list instead of being
                // opened.
                if (!QFileInfo::exists(path)) {
                    m_document->forgetRecentFile(path);
                    report(tr("%1 is no longer there; it is taken off the list of recent files.")
                               .arg(QDir::toNativeSeparators(path)));
                    return;
                }
                if (settleUnsavedChanges(tr("The configuration shown has changes that are neither saved to a "
                                            "file nor written to the unit. Save them before loading another "
                                            "file?")))
                    loadConfiguration(path);
            });
        });
}

// Under each hint, for the pointer and for screen readers.
void MainWindow::describeShortcuts() {
    setHintDetail(ctl<QWidget>("Load"),
                  tr("Keyboard: %1. The menu key (or the right mouse button) on it lists the last files.")
                      .arg(keysText(OpenKeys)));
    setHintDetail(ctl<QWidget>("Save"), tr("Keyboard: %1").arg(keysText(SaveKeys)));
    setHintDetail(ctl<QWidget>("LoadOXA"), tr("Keyboard: %1").arg(keysText(ReadKeys)));
    // Only the key is named here; the hint text says what it offers.
    setHintDetail(ctl<QWidget>("SaveOXA"),
                  tr("The menu key (or the right mouse button) on it offers Write changes only (%1).")
                      .arg(keysText(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W))));
    for (const char *name : {"FindN", "Find"})
        setHintDetail(ctl<QWidget>(name),
                      tr("Keyboard: %1 goes to the Find box; Enter finds.").arg(keysText(FindKeys)));
}

// Empty text hides the label, so no answer takes no room.
void MainWindow::showFindResult(const QString &text) {
    auto *result = ctl<QLabel>("FindResult");
    result->setText(text);
    result->setVisible(!text.isEmpty());
}

// Returns whether the caller may go on: true at once when nothing is unsaved, otherwise by the
// user's choice.
bool MainWindow::settleUnsavedChanges(const QString &question) {
    if (!m_document->hasUnsavedChanges())
        return true;
    // Stays false for Cancel, and for Save when saving fails, so the caller then does nothing.
    bool goOn = false;
    // The question waits for the user: data and ticks that arrive meanwhile wait for it.
    runHandler([this, &question, &goOn] {
        switch (m_seams.dialogs->askAboutUnsavedChanges(question)) {
        case UnsavedChoice::Save:
            goOn = saveConfiguration();
            break;
        case UnsavedChoice::Discard:
            goOn = true;
            break;
        case UnsavedChoice::Cancel:
            break;
        }
    });
    return goOn;
}

void MainWindow::portOpened(const QString &name, const QString &description) {
    m_lastPort = name;
    // With a description the port reads, for example, "COM3 (USB serial)"; without one, only
    // "COM3".
    const QString port = description.isEmpty() ? name : tr("%1 (%2)").arg(name, description);
    log(tr("Serial port %1 opened.").arg(port));
    statusBar()->setToolTip(tr("Serial port in use: %1").arg(port));
}

} // namespace oxa
