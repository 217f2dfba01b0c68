#pragma once

#include "app/progresswords.h"
#include "app/seams.h"
#include "app/upload_state.h"
#include "device/logclock.h"
#include "device/unitsession.h"
#include "memories/entries.h"
#include "params/codepagecodec.h"
#include "params/unitconfiguration.h"
#include "settings/settingsfiles.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QShortcut;
class QTimer;

namespace oxa {

class ConfigurationDocument;
class EntryTreeModel;
class ListedEntriesModel;
class PhoneBookModel;
class SettingsBinding;
class Monitor;
class PortLayer;
class RememberingDialogs;

// The main window: shows the unit's configuration (the model) and what the session with the unit does,
// and forwards the user's actions to them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `executablePath` brands the window and names its settings file.
    MainWindow(const Seams &seams, const QString &executablePath, QWidget *parent = nullptr);
    ~MainWindow() override;

    // A control by its component name; nullptr when there is none.
    QObject *control(const QString &name) const { return m_controls.value(name); }
    template <class T> T *ctl(const char *name) const {
        return qobject_cast<T *>(control(QLatin1String(name)));
    }

    // Runs the start-up sequence (before the window is first shown).
    void start() {
        runHandler([this] { startUp(); });
    }

    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);

    // The settings file saved at closing, with the backups folder beside it; and the one read at start-up,
    // which differs while the file beside the program cannot be saved and has no copy of the user's yet.
    QString settingsPath() const { return m_settingsPath; }
    QString settingsReadPath() const { return m_settingsReadPath; }
    QString deviceName() const { return m_deviceName; }
    QString languageName() const { return m_languageName; }
    int uploadPause() const { return m_uploadPause; }
    Monitor *monitor() const { return m_monitor; }
    // The code page of the unit's texts, the configuration files and the monitor (settings file, or the
    // user's language): bytes show as its characters, and the window's texts go back as its bytes.
    const CodePageCodec &codePage() const { return m_codePage; }
    QString shownText(QByteArrayView bytes) const { return m_codePage.decode(bytes); }
    // Throws UnencodableText (which ends the handler with its message) for a character the code page
    // cannot hold; the controls refuse such characters as they are typed.
    QByteArray unitBytes(const QString &text) const;
    // True while a handler runs (a dialog of it may be open).
    bool handlerRunning() const { return m_handlerDepth > 0; }

    // What the window shows of the unit, and the dialogue with it.
    UnitConfiguration &configuration() { return m_configuration; }
    const UnitConfiguration &configuration() const { return m_configuration; }
    UnitSession &session() { return *m_session; }
    const UnitSession &session() const { return *m_session; }
    // The memory whose entries the selection tree of that kind lists ("M12-"; empty: none chosen yet).
    QByteArray selectionPrefix(MemoryKind kind) const;
    void setSelectionPrefix(MemoryKind kind, const QByteArray &prefix);
    // The upload list's folder (relative names in it are taken from there).
    UploadSession upload;

    PortLayer *port() const { return m_seams.port; }
    const Seams &seams() const { return m_seams; }
    void log(const QString &line);
    void report(const QString &message);
    // Shows one of DeviceRun, DeviceStop, DeviceNic and hides the other two.
    void showStatus(const char *pictureName);
    // Traffic on the line: the indicator blinks, and goes out ReceiveIndicatorHoldMs after the last of it.
    void blinkLineIndicator();
    static constexpr int ReceiveIndicatorHoldMs = 2000;
    // Runs a handler: exceptions end it and go to the error report.
    void runHandler(const std::function<void()> &handler);

    // Across subsystems: what the receive parser and the device sequences hand over.
    // Settings pages and parameter strings: the strings held decode into the settings the pages show,
    // and the settings encode into the strings.
    void decodeSettings();
    void encodeSettings();
    // Phone-book grid, as (name, number) byte pairs. Cleared, it shows one empty row, which the first
    // row appended replaces; phoneBookRows() gives every row shown, that empty one included.
    void clearPhoneBook();
    void appendPhoneBookRow(const QByteArray &name, const QByteArray &number);
    QList<std::pair<QByteArray, QByteArray>> phoneBookRows() const;
    // Escape or the Cancel button: the long operation under way stops after its command in flight and
    // says what the unit holds.
    void cancelOperation();
    // Shows the unit's detect setting in the detect box without acting on it.
    void showDetectSetting(bool on);
    // Whether the window holds changes that are neither saved nor written; the file it names.
    ConfigurationDocument *document() const { return m_document; }
    // Before something replaces or drops such changes: asks Save / Discard / Cancel with `question`.
    // True when it may go on (nothing to lose, saved, or discarded).
    bool settleUnsavedChanges(const QString &question);
    // A change of one entry is followed by a read of the whole unit, which replaces what the window shows:
    // asks about changes that are neither saved nor written first. True when it may go on.
    bool mayReadTheUnitAgain();
    // Loads the configuration file at `path` (the PC column's Load once the file is chosen).
    void loadConfiguration(const QString &path);

public slots:
    // Application shell
    void startUp();
    void shutDown();
    // Serial line and monitor
    void saveMonitorLog();
    void receiveIndicatorTimedOut();
    // Device operations
    void runScript();
    void stopScript();
    void writeWholeUnit();
    void writeChangesOnly();
    void prepareWrite(QList<QByteArray> &keyValues, QList<WriteRow> &rows);
    void readUnit();
    void askSignal();
    void selectDefaultScript();
    void askSerialNumber();
    void advanceStateWait();
    // Upload
    void loadUploadList();
    void clearUploadList();
    void startUpload();
    // Configuration file
    void saveConfigurationFile();
    void loadConfigurationFile();
    // Phone book page
    void insertPhoneBookRow();
    void deletePhoneBookRow();
    void findPhoneBookName();
    // The grid's Down key on its last row (Insert and Ctrl+Delete act as the two buttons).
    void appendRowBelowLast();
    // Memory trees and editors
    void chooseButtonMemory();
    void editSelectedButtonEntry();
    void buttonPositionChanged();
    void buttonMemoryEdited();
    void buttonNumberEdited();
    void addButtonEntry();
    void writeButtonEntry();
    void deleteSelectedButtonEntry();
    void deleteButtonEntry();
    void chooseKeypadMemory();
    void editSelectedMemoEntry();
    void memoPositionChanged();
    void memoEdited();
    void memoNumberEdited();
    void addMemoEntry();
    void writeMemoEntry();
    void deleteSelectedMemoEntry();
    void deleteMemoEntry();
    void deleteCodeEntry();
    void addCodeEntry();
    void switchDetect();
    // Access-code modes
    void showSelectedCode();
    void codeEdited(int mode);
    void writeCodeEntry(int mode);

signals:
    // The port named by the settings file, for the port choice to preselect.
    void portPreferenceRead(const QString &port);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showModels();
    void registerControls();
    void bindHandlers();
    void connectSession();
    void connectConfiguration();
    void updateAccessibleNames();
    // What the window shows of the session's replies, operations and the configuration.
    void showReply(ReplyKind kind, const QByteArray &line);
    void showMode(UnitMode mode);
    void showBattery(const BatteryReading &reading);
    void showSignal(int level, bool confirmsRunning);
    void showListing(const QList<ReadEntry> &repeatedKeys);
    void operationStarted(UnitOperation operation);
    void operationProgress(UnitOperation operation, int done, int total);
    void operationStopped(UnitOperation operation);
    void operationFinished(UnitOperation operation, const QString &outcome);
    void hideReadProgress();
    void logReceivedLine(const QByteArray &line);
    // Keyboard shortcuts, Enter in the Find box, the menu of recent files; and, once the hints are
    // applied, the shortcuts named under them.
    void bindDesktopHabits();
    void describeShortcuts();
    void showFindResult(const QString &text);
    // The configuration shown as a Save would write it; false (and reported) when nothing was saved.
    bool saveConfiguration();
    // A close by a signal (SIGTERM) keeps changes that are neither saved nor written as a backup.
    void keepUnsavedChangesAsBackup();
    void portOpened(const QString &name, const QString &description);
    bool uploadRefuses(const char *what);
    void updateCancelButton();
    void setControlsLocked(bool locked);
    void lockDeviceButtons(bool locked);
    // Enables or disables Save, Load, Run or Stop of the device column.
    void setDeviceButtonEnabled(const char *name, bool enabled);

    Seams m_seams;
    std::unique_ptr<RememberingDialogs> m_rememberingDialogs;
    ConfigurationDocument *m_document = nullptr;
    QString m_executablePath;
    QString m_settingsPath;
    QString m_settingsReadPath;
    SettingsFiles m_settingsFiles;
    // The settings file was there at start-up but could not be read: closing leaves it alone.
    bool m_settingsUnreadable = false;
    QString m_deviceName = QStringLiteral("OXA");
    QString m_languageName = QStringLiteral("Eng");
    int m_uploadPause = 1000;
    QString m_preferredPort;
    // The port last opened, in this run or before; saved at closing for the next start's port choice.
    QString m_lastPort;
    QHash<QString, QObject *> m_controls;
    QList<QLabel *> m_panels;
    Monitor *m_monitor = nullptr;
    CodePageCodec m_codePage;
    LogClock m_logClock;
    QTimer *m_stateWaitTimer = nullptr;
    // The progress strip's words and the clock they are timed by.
    ProgressWords m_progressWords;
    QElapsedTimer m_operationClock;
    qint64 m_progressWordsShownMs = -1000;
    QTimer *m_receiveIndicatorTimer = nullptr;
    QShortcut *m_cancelShortcut = nullptr;
    UnitConfiguration m_configuration;
    std::unique_ptr<SessionQuestions> m_questions;
    UnitSession *m_session = nullptr;
    // The device buttons' enabled states before an upload locked them.
    QList<std::pair<const char *, bool>> m_lockedForUpload;
    // The item models of the grid and the five entry trees (indexed by EntryTree).
    PhoneBookModel *m_phoneBook = nullptr;
    SettingsBinding *m_settingsBinding = nullptr;
    ListedEntriesModel *m_listedEntries = nullptr;
    std::array<EntryTreeModel *, 5> m_entryTrees{};
    int m_handlerDepth = 0;
    bool m_closePending = false;
    bool m_closed = false;
};

} // namespace oxa
