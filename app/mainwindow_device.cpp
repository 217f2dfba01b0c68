// The device column and the signal strip: the user's operations on the unit go to the session, and what
// the session does and hears shows here.
#include "app/mainwindow.h"
#include "app/statuspanels.h"

#include "app/configurationdocument.h"
#include "app/entrytreemodels.h"
#include "app/meterreadings.h"
#include "app/monitor.h"
#include "device/portlayer.h"
#include "device/replies.h"
#include "params/keyentries.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

namespace oxa {

namespace {

// How long the status bar shows what an operation did before its panels return.
constexpr int OutcomeShownMs = 15000;

// What a whole-device write locks, so nothing changes under it.
constexpr const char *LockedDuringWrite[] = {"SaveOXA",   "LoadOXA", "RunOXA",  "StopOXA",
                                             "Save",      "Load",    "signal",  "Buttons",
                                             "PhoneBook", "seting",  "service", "KeyBoardParams"};

// The device buttons wait while an upload runs: a read, write, run or stop would put its commands
// between the upload's.
constexpr const char *LockedDuringUpload[] = {"SaveOXA", "LoadOXA", "RunOXA", "StopOXA"};

} // namespace

void MainWindow::connectSession() {
    UnitSession *session = m_session;
    connect(session, &UnitSession::dataArrived, this, &MainWindow::blinkLineIndicator);
    connect(session, &UnitSession::lineReceived, this, &MainWindow::logReceivedLine);
    connect(session, &UnitSession::note, this, &MainWindow::log);
    connect(session, &UnitSession::failed, this, &MainWindow::report);
    connect(session, &UnitSession::replyHandled, this, &MainWindow::showReply);
    connect(session, &UnitSession::modeChanged, this, &MainWindow::showMode);
    connect(session, &UnitSession::operatorNamed, this,
            [this](const QByteArray &name) { setPanelText(0, operatorPanelText(shownText(name))); });
    connect(session, &UnitSession::simSizeReported, this,
            [this](int size) { setPanelText(2, simPanelText(size)); });
    connect(session, &UnitSession::batteryReported, this, &MainWindow::showBattery);
    connect(session, &UnitSession::signalReported, this, &MainWindow::showSignal);
    connect(session, &UnitSession::started, this, &MainWindow::operationStarted);
    connect(session, &UnitSession::progress, this, &MainWindow::operationProgress);
    connect(session, &UnitSession::stopped, this, &MainWindow::operationStopped);
    connect(session, &UnitSession::finished, this, &MainWindow::operationFinished);
    connect(session, &UnitSession::detectRestored, this, &MainWindow::showDetectSetting);
    connect(session, &UnitSession::busyChanged, this, &MainWindow::updateCancelButton);
}

void MainWindow::logReceivedLine(const QByteArray &line) {
    log(QLatin1Char('[') + m_logClock.now() + QStringLiteral("]   ") + shownText(line));
}

void MainWindow::showMode(UnitMode mode) {
    switch (mode) {
    case UnitMode::Running:
        showStatus("DeviceRun");
        break;
    case UnitMode::Programming:
        showStatus("DeviceStop");
        break;
    case UnitMode::Waiting:
        showStatus("DeviceNic");
        break;
    }
}

// The displays each reply moves, after the session has acted on it.
void MainWindow::showReply(ReplyKind kind, const QByteArray &) {
    switch (kind) {
    case ReplyKind::StopReport:
    case ReplyKind::SledReport:
        // The script has stopped: the wait is over, and the unit can be read, written and run.
        m_stateWaitTimer->stop();
        ctl<QWidget>("Prubeh")->hide();
        for (const char *button : {"SaveOXA", "RunOXA", "LoadOXA"})
            setDeviceButtonEnabled(button, true);
        break;
    case ReplyKind::Telit:
        setDeviceButtonEnabled("LoadOXA", true);
        break;
    case ReplyKind::Battery:
        m_stateWaitTimer->stop();
        ctl<QWidget>("Prubeh")->hide();
        break;
    case ReplyKind::Cops:
        setDeviceButtonEnabled("LoadOXA", false);
        setDeviceButtonEnabled("SaveOXA", false);
        break;
    default:
        break;
    }
}

void MainWindow::showBattery(const BatteryReading &reading) {
    setPanelText(1, batteryPanelText(reading));
    auto *bar = ctl<QProgressBar>("BVoltage");
    bar->setValue(std::clamp(reading.value, bar->minimum(), bar->maximum()));
    ctl<QLabel>("Voltage")->setText(voltageCaption(reading));
    describeBattery(ctl<QWidget>("Battery"), bar, voltageCaption(reading));
}

void MainWindow::showSignal(int level, bool confirmsRunning) {
    auto *meter = ctl<QProgressBar>("Smeter");
    const QColor colour = QColor(QRgb(signalRgb(level)));
    meter->setStyleSheet(QStringLiteral("QProgressBar { background: #808080; border: 1px solid #5a5a5a; }"
                                        "QProgressBar::chunk { background: %1; }")
                             .arg(colour.name()));
    meter->setProperty("barColor", colour);
    meter->setValue(signalMeterValue(level));
    describeSignalMeter(meter, level);
    if (confirmsRunning) {
        setDeviceButtonEnabled("LoadOXA", false);
        setDeviceButtonEnabled("SaveOXA", false);
    }
}

void MainWindow::operationStarted(UnitOperation operation) {
    statusBar()->clearMessage(); // the panels return while the unit works
    auto *progress = ctl<QProgressBar>("Prubeh");
    progress->setFormat(asProgressFormat(progressVerb(operation)));
    progress->setTextVisible(true);
    switch (operation) {
    case UnitOperation::Read:
        progress->setValue(0);
        setDeviceButtonEnabled("SaveOXA", true);
        break;
    case UnitOperation::WholeWrite:
    case UnitOperation::ChangeWrite:
        setControlsLocked(true);
        progress->setMaximum(std::max(m_session->simSize(), 1));
        progress->setValue(0);
        progress->show();
        break;
    case UnitOperation::Upload:
        lockDeviceButtons(true);
        progress->show();
        break;
    }
    updateCancelButton();
}

void MainWindow::operationProgress(UnitOperation operation, int done, int total) {
    auto *progress = ctl<QProgressBar>("Prubeh");
    if (!m_operationClock.isValid())
        m_operationClock.start();
    const qint64 now = m_operationClock.elapsed();
    // A listing brings hundreds of entries a second: there the strip follows at most every 100 ms, and at
    // the first and the last step, so that it costs the receive path nothing to speak of.
    const bool sameSteps = progress->maximum() == std::max(total, 1) && done >= progress->value();
    if (operation == UnitOperation::Read && sameSteps && done > 0 && done < total &&
        now - m_progressWordsShownMs < 100)
        return;
    m_progressWordsShownMs = now;
    const QString words = m_progressWords.update(operation, done, total, now);
    progress->setRange(0, std::max(total, 1));
    progress->setValue(done);
    progress->setFormat(asProgressFormat(words));
    progress->setTextVisible(true);
    progress->setAccessibleDescription(words);
    // A read shows how far its listing has come, on its own as within a write.
    if (operation == UnitOperation::Read && progress->isHidden()) {
        progress->show();
        updateCancelButton();
    }
}

// A read's strip goes once nothing else uses it.
void MainWindow::hideReadProgress() {
    if (m_session->longOperationRunning() || m_stateWaitTimer->isActive())
        return;
    ctl<QWidget>("Prubeh")->hide();
    updateCancelButton();
}

void MainWindow::operationStopped(UnitOperation operation) {
    switch (operation) {
    case UnitOperation::Read:
        hideReadProgress();
        break;
    case UnitOperation::WholeWrite:
    case UnitOperation::ChangeWrite:
        ctl<QWidget>("Prubeh")->hide();
        setControlsLocked(false);
        break;
    case UnitOperation::Upload:
        ctl<QWidget>("Prubeh")->hide();
        lockDeviceButtons(false);
        break;
    }
    updateCancelButton();
}

// What was done, in one line: on the monitor and, for a while, on the status bar.
void MainWindow::operationFinished(UnitOperation operation, const QString &outcome) {
    log(outcome);
    statusBar()->showMessage(outcome, OutcomeShownMs);
    // After a whole upload the bar stays at its last position until another operation hides it; its
    // words say what was done, no longer what is left.
    if (operation == UnitOperation::Upload) {
        auto *progress = ctl<QProgressBar>("Prubeh");
        progress->setFormat(asProgressFormat(outcome));
        progress->setAccessibleDescription(outcome);
        progress->show();
    } else
        hideReadProgress(); // a write's read-back showed it
    updateCancelButton();
}

// A whole listing: the trees, the detect box, the version and a message naming keys listed twice.
void MainWindow::showListing(const QList<ReadEntry> &repeatedKeys) {
    const std::optional<Listing> &listing = m_configuration.listing();
    m_listedEntries->setEntries(listing ? listing->entries : QList<ReadEntry>());
    bool parameters = false;
    if (listing) {
        for (const ReadEntry &entry : listing->entries) {
            parameters = parameters || keyKind(entry.name) == KeyKind::Parameter;
            // The detect entry is named on the monitor; the box shows the configuration's.
            if (isDetectEntry(entry.name, entry.number))
                log(shownText(detectEntryText(entry.indexText)));
        }
    }
    // The settings pages show the parameter strings the unit holds.
    if (parameters)
        decodeSettings();
    showDetectSetting(!m_configuration.detectEntry().isEmpty());
    if (!m_configuration.version().isEmpty()) {
        if (versionDisablesTones(m_configuration.version()))
            for (const char *tone : {"TonBeep", "TonRing", "TonVoice"})
                ctl<QWidget>(tone)->setEnabled(false);
        setPanelText(4, versionPanelText(panelText(4), shownText(m_configuration.version())));
    }
    // The window shows what the unit holds: nothing unsaved.
    m_document->markUnchanged();
    if (repeatedKeys.isEmpty())
        return;
    QStringList repeated;
    for (const ReadEntry &entry : repeatedKeys)
        repeated
            << tr("- %1 at SIM index %2").arg(shownText(entry.name), QString::fromLatin1(entry.indexText));
    report(
        tr("The unit holds some keys more than once. The first entry of each key fills its box or setting; "
           "these later ones are shown in the phone book as rows, and a write to the unit stores them again "
           "as they are:\n%1\nDelete those rows from the phone book and write to the unit if it should hold "
           "each key once.")
            .arg(repeated.join(QLatin1Char('\n'))));
}

// Run, Stop and Load would put their commands between an upload's: they wait until it has ended.
bool MainWindow::uploadRefuses(const char *what) {
    if (!m_session->uploading())
        return false;
    report(tr("%1 waits: an upload to the unit is under way.").arg(QLatin1String(what)));
    return true;
}

void MainWindow::stopScript() {
    if (uploadRefuses("Stop"))
        return;
    // Once stopped, the unit is read, and what it holds replaces what the window shows.
    if (!settleUnsavedChanges(tr("The configuration shown has changes that are neither saved to a file nor "
                                 "written to the unit. Stopping the unit reads it, which replaces them. Save "
                                 "them first?")))
        return;
    m_session->stop();
    auto *progress = ctl<QProgressBar>("Prubeh");
    progress->setMaximum(250);
    progress->setValue(0);
    m_stateWaitTimer->start();
}

void MainWindow::runScript() {
    if (uploadRefuses("Run"))
        return;
    m_session->run();
    auto *progress = ctl<QProgressBar>("Prubeh");
    progress->setMaximum(250);
    progress->setValue(0);
    m_stateWaitTimer->start();
    setDeviceButtonEnabled("LoadOXA", false);
    setDeviceButtonEnabled("SaveOXA", false);
}

void MainWindow::readUnit() {
    if (uploadRefuses("Load"))
        return;
    if (m_session->mode() == UnitMode::Programming &&
        !settleUnsavedChanges(tr("The configuration shown has changes that are neither saved to a file nor "
                                 "written to the unit. Reading the unit replaces them. Save them first?")))
        return;
    if (m_session->mode() == UnitMode::Waiting) {
        setDeviceButtonEnabled("LoadOXA", false);
        setDeviceButtonEnabled("SaveOXA", false);
    }
    m_session->read();
}

void MainWindow::askSignal() {
    m_session->askSignal();
}

void MainWindow::askSerialNumber() {
    m_session->askSerialNumber();
}

void MainWindow::selectDefaultScript() {
    m_session->selectDefaultScript();
}

void MainWindow::advanceStateWait() {
    auto *progress = ctl<QProgressBar>("Prubeh");
    progress->setValue(progress->value() + 1);
    const QString words = tr("Waiting for the unit to report its state: %1 / %2 s")
                              .arg(progress->value())
                              .arg(progress->maximum());
    progress->setFormat(asProgressFormat(words));
    progress->setTextVisible(true);
    progress->setAccessibleDescription(words);
    progress->show();
    if (progress->value() < progress->maximum())
        return;
    // The bar is full and the unit has said nothing: the wait ends, with what to check.
    m_stateWaitTimer->stop();
    progress->hide();
    for (const char *button : {"StopOXA", "RunOXA", "LoadOXA"})
        setDeviceButtonEnabled(button, true);
    const QString portName = port()->portName().isEmpty() ? tr("the serial port") : port()->portName();
    const QString what = port()->dtr() ? tr("that its script stopped") : tr("that its script runs again");
    report(tr("The unit did not report %1 within %2 s. Check the cable to %3, the unit's power supply, "
              "and that %3 is the port the unit is connected to; then press Stop (or Run) again. Load asks "
              "the unit directly whether it takes commands.")
               .arg(what)
               .arg(progress->maximum())
               .arg(portName));
    updateCancelButton();
}

void MainWindow::setControlsLocked(bool locked) {
    for (const char *name : LockedDuringWrite)
        ctl<QWidget>(name)->setEnabled(!locked);
}

void MainWindow::setDeviceButtonEnabled(const char *name, bool enabled) {
    // While an upload holds the device buttons, what the unit's replies say of them waits for its end.
    for (auto &[locked, enabledAfter] : m_lockedForUpload)
        if (qstrcmp(locked, name) == 0) {
            enabledAfter = enabled;
            return;
        }
    ctl<QWidget>(name)->setEnabled(enabled);
}

void MainWindow::lockDeviceButtons(bool locked) {
    if (locked) {
        if (!m_lockedForUpload.isEmpty())
            return; // locked already (Upgrade pressed again)
        for (const char *name : LockedDuringUpload) {
            m_lockedForUpload.append({name, ctl<QWidget>(name)->isEnabled()});
            ctl<QWidget>(name)->setEnabled(false);
        }
        return;
    }
    for (const auto &[name, enabled] : std::exchange(m_lockedForUpload, {}))
        ctl<QWidget>(name)->setEnabled(enabled);
}

// What a write sends: the key entries of the pages and the grid's rows.
void MainWindow::prepareWrite(QList<QByteArray> &keyValues, QList<WriteRow> &rows) {
    if (m_session->lteModule()) {
        ctl<QWidget>("TonBeep")->setEnabled(true);
        ctl<QWidget>("TonRing")->setEnabled(false);
        ctl<QWidget>("TonVoice")->setEnabled(true);
    }
    encodeSettings();
    for (const PhoneBookRow &row : m_configuration.rows())
        rows << WriteRow{row.name, row.phone};
    // An empty phone book still shows its one empty row, which the write passes with an "AT".
    if (rows.isEmpty())
        rows << WriteRow{};
    keyValues = m_configuration.writeKeyValues();
}

void MainWindow::writeWholeUnit() {
    QList<QByteArray> keyValues;
    QList<WriteRow> rows;
    prepareWrite(keyValues, rows);
    m_session->writeWhole(keyValues, rows);
}

// The same write, but only the entries that differ from what the unit lists are sent.
void MainWindow::writeChangesOnly() {
    if (!ctl<QWidget>("SaveOXA")->isEnabled()) {
        log(tr("Write changes only: not now; the Save button is not available."));
        return;
    }
    QList<QByteArray> keyValues;
    QList<WriteRow> rows;
    prepareWrite(keyValues, rows);
    m_session->writeChanges(keyValues, rows);
}

void MainWindow::cancelOperation() {
    if (m_session->longOperationRunning()) {
        m_session->cancel();
    } else if (m_stateWaitTimer->isActive()) {
        m_stateWaitTimer->stop();
        ctl<QWidget>("Prubeh")->hide();
        for (const char *button : {"StopOXA", "RunOXA", "LoadOXA"})
            setDeviceButtonEnabled(button, true);
        log(tr("Cancel: the program no longer waits for the unit to report its state."));
    }
    updateCancelButton();
}

// Cancel is there exactly while something long runs; the progress strip makes room for it.
void MainWindow::updateCancelButton() {
    auto *cancel = ctl<QWidget>("CancelOperation");
    const bool running = (m_session && m_session->longOperationRunning()) || m_stateWaitTimer->isActive();
    if (cancel->isHidden() != running)
        return;
    cancel->setVisible(running);
    m_cancelShortcut->setEnabled(running);
    auto *progress = ctl<QWidget>("Prubeh");
    QRect strip = progress->geometry();
    strip.setRight(running ? cancel->geometry().left() - 4 : cancel->geometry().right() - 2);
    progress->setGeometry(strip);
}

} // namespace oxa
