// The session with the unit: the whole write of the configuration, with its backup and read-back.
#include "device/unitsession.h"

#include "device/backup.h"
#include "device/devicecommands.h"
#include "device/portlayer.h"
#include "device/progressreport.h"
#include "params/unitconfiguration.h"

#include <QDateTime>
#include <QTimer>

namespace oxa {

void UnitSession::writeWhole(const QList<QByteArray> &keyValues, const QList<WriteRow> &rows) {
    whenFree([this, keyValues, rows] {
        if (const std::optional<QString> busy = whyBusy()) {
            fail(tr("Nothing was written: %1. Try again when it has finished.").arg(*busy));
            return;
        }
        // The write empties every index it does not fill: it needs the size of a SIM read whole, and a
        // read that was cut off must not be taken for what the unit holds.
        const std::optional<Listing> &listing = m_configuration.listing();
        if (!listing || !m_configuration.writeBlocked().isEmpty()) {
            const QString why = m_configuration.writeBlocked().isEmpty()
                                    ? tr("the unit has not been read yet")
                                    : m_configuration.writeBlocked();
            fail(tr("Nothing was written: %1. Read the unit (Load) first, so that the write knows its SIM "
                    "and a "
                    "backup of it can be kept. To keep the configuration shown now, save it to a file (PC "
                    "Save) "
                    "before reading, and load it again afterwards.")
                     .arg(why));
            return;
        }
        const SimGeometry sim = listing->sim;
        // Everything the unit would refuse, or that would not fit, is found before the first command.
        if (const QList<WriteProblem> problems = checkWholeWrite(keyValues, rows, sim); !problems.isEmpty()) {
            fail(tr("Nothing was written, because the unit could not store all of it:\n%1\nCorrect these "
                    "entries "
                    "and write again.")
                     .arg(describeWriteProblems(problems, sim, m_codePage)));
            return;
        }
        auto sequence = std::make_unique<WriteSequence>(keyValues, rows, sim.size);
        if (!keepBackupOf(*listing))
            return;
        m_write = std::move(sequence);
        m_writeCancelled = false;
        m_readBackPending = false;
        // The write's OKs are its own, and its read-back is the read a delete without a node asked for:
        // that read, started by the first OK, would go out between the write's commands.
        m_refreshAfterOk = false;
        const WriteAction start = m_write->start();
        emit started(UnitOperation::WholeWrite);
        if (!send(start.command, [this] {
                m_write.reset();
                emit stopped(UnitOperation::WholeWrite);
            }))
            return;
        m_writeCommandEpoch = m_epochs.commandsSent();
        // From the first command on, the unit's SIM is no longer the one last read.
        m_configuration.markListingStale(tr("a write to the unit did not finish"));
        m_writeTimeout->start();
    });
}

// One step per "OK" from the unit, so exactly one command is outstanding.
void UnitSession::advanceWrite() {
    if (m_changeWrite && m_changeWrite->phase == ChangeWrite::Phase::Sending) {
        m_writeTimeout->stop();
        if (std::exchange(m_writeCancelled, false)) {
            endCancelledWrite();
            return;
        }
        emit progress(UnitOperation::ChangeWrite, m_changeWrite->sent, int(m_changeWrite->actions.size()));
        sendNextChange();
        return;
    }
    if (!m_write)
        return;
    if (std::exchange(m_writeCancelled, false)) {
        endCancelledWrite();
        return;
    }
    const WriteAction action = m_write->next();
    emit progress(UnitOperation::WholeWrite, std::min(m_write->simWriteIndex(), m_write->simSize()),
                  std::max(m_write->simSize(), 1));
    if (action.kind == WriteAction::Kind::Finish) {
        m_writeTimeout->stop();
        const int simSize = m_write->simSize();
        m_write.reset();
        emit stopped(UnitOperation::WholeWrite);
        prepareRead();
        if (m_port.portNumber() != 0) {
            if (!send(action.command))
                return;
            // The read-back: its listing's "OK" is the only final reply still to come.
            const SimGeometry sim =
                m_configuration.listing() ? m_configuration.listing()->sim : SimGeometry{simSize};
            m_read.listingAsked(sim, 1);
            m_readEpoch = m_epochs.commandsSent();
            m_readBackPending = true;
        } else {
            m_read.fail(tr("the line to the unit was lost before the read-back"));
            readEndedWithoutListing();
        }
        return;
    }
    m_writeTimeout->stop();
    pauseThen(action.pauseBeforeMs, [this, action] {
        if (!m_write)
            return; // ended meanwhile (the line was lost)
        if (std::exchange(m_writeCancelled, false)) {
            endCancelledWrite(false);
            return;
        }
        if (!action.log.isEmpty())
            emit note(action.log);
        sendWriteCommand(action.command);
    });
}

// A refusal during the write names the command it answered: one that arrived before the current command
// went out answered the one before it.
void UnitSession::writeRefused(const QByteArray &line, quint64 epoch) {
    const QString why = tr("the unit answered \"%1\"").arg(m_codePage.decode(line));
    failWrite(why, epoch < m_writeCommandEpoch ? RefusalOf::PreviousCommand : RefusalOf::CurrentCommand);
}

// Ends a write the unit refused or left unanswered: the configuration stays for a retry.
void UnitSession::failWrite(const QString &why, RefusalOf which) {
    QString entry;
    if (m_changeWrite && m_changeWrite->phase == ChangeWrite::Phase::Sending) {
        const int at = m_changeWrite->sent - (which == RefusalOf::PreviousCommand ? 2 : 1);
        const ChangeAction failed = m_changeWrite->actions.value(std::max(at, 0));
        entry = failed.deletes
                    ? tr("emptying SIM index %1").arg(failed.index)
                    : tr("writing %1 to SIM index %2").arg(m_codePage.decode(failed.name)).arg(failed.index);
        m_writeTimeout->stop();
        endChangeWrite();
    } else if (m_write) {
        const WriteAction failed =
            which == RefusalOf::PreviousCommand ? m_write->previous() : m_write->current();
        m_writeTimeout->stop();
        m_write.reset();
        emit stopped(UnitOperation::WholeWrite);
        if (failed.kind == WriteAction::Kind::Write)
            entry = tr("writing %1 to SIM index %2").arg(m_codePage.decode(failed.name)).arg(failed.simIndex);
        else if (failed.kind == WriteAction::Kind::Delete)
            entry = tr("emptying SIM index %1").arg(failed.simIndex);
        else
            entry = tr("step %1 of the write").arg(failed.writeStep);
    } else {
        return;
    }
    // A reason that is a sentence of its own (a lost port) brings its own full stop.
    QString reason = why;
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    m_configuration.markListingStale(tr("the write to the unit stopped at %1").arg(entry));
    QString message =
        tr("The write to the unit stopped at %1: %2. The window still holds the whole configuration; write "
           "it "
           "again when the unit is ready (read it first: it holds part of the new configuration).")
            .arg(entry, reason);
    if (!m_lastBackup.isEmpty())
        message +=
            QLatin1Char(' ') + tr("What the unit held before this write is kept in %1.").arg(m_lastBackup);
    fail(message);
}

// The command in flight was answered; nothing after it goes out. The unit holds the new configuration up
// to the last index written and what it held before after it.
void UnitSession::endCancelledWrite(bool inFlightAnswered) {
    QString where;
    m_writeTimeout->stop();
    if (m_changeWrite) {
        const int sent = m_changeWrite->sent;
        if (sent > 0)
            where = tr("SIM index %1").arg(m_changeWrite->actions.at(sent - 1).index);
        endChangeWrite();
    } else {
        const WriteAction last = inFlightAnswered ? m_write->current() : m_write->previous();
        m_write.reset();
        emit stopped(UnitOperation::WholeWrite);
        if (last.writeStep > 0)
            where =
                last.simIndex > 0 ? tr("SIM index %1").arg(last.simIndex) : tr("step %1").arg(last.writeStep);
    }
    QString message;
    if (where.isEmpty()) {
        // Nothing of the configuration went out: the unit's SIM is as it was listed.
        message = tr("The write was cancelled before it wrote anything: the unit holds what it held before.");
    } else {
        m_configuration.markListingStale(tr("the write to the unit was cancelled at %1").arg(where));
        message =
            tr("The write was cancelled after %1: the unit holds the new configuration up to there and "
               "what it held before after it. Write again, or read the unit (Load) to see what it holds.")
                .arg(where);
    }
    if (!m_lastBackup.isEmpty())
        message +=
            QLatin1Char(' ') + tr("What the unit held before this write is kept in %1.").arg(m_lastBackup);
    emit note(message);
    fail(message);
}

// The configuration last read whole from the unit, kept before a write changes it and read back before
// the write starts. Without a backup the user decides whether to go on.
bool UnitSession::keepBackupOf(const Listing &listing) {
    m_lastBackup.clear();
    UnitEntries entries;
    for (const ReadEntry &entry : listing.entries)
        entries.append({entry.name, entry.number});
    QString error;
    const QString label = m_backupLabel.isEmpty() ? backupLabelOf(m_port.portName()) : m_backupLabel;
    m_lastBackup =
        writeBackup(m_backupFolder, entries, QDateTime::currentDateTime(), BackupsKept, &error, label);
    if (!m_lastBackup.isEmpty()) {
        emit note(tr("Backup of the unit's configuration before this write: %1").arg(m_lastBackup));
        return true;
    }
    emit note(tr("No backup could be made before this write: %1").arg(error));
    const bool goOn = m_questions.confirm(
        tr("No backup of what the unit holds now could be made (%1).\n\nWrite to the unit without a backup?")
            .arg(error));
    if (goOn)
        emit note(tr("Writing without a backup, as chosen."));
    return goOn;
}

// --- The change-only write

void UnitSession::writeChanges(const QList<QByteArray> &keyValues, const QList<WriteRow> &rows,
                               ChangeWriteStart start) {
    whenFree([this, keyValues, rows, start] {
        if (const std::optional<QString> busy = whyBusy()) {
            fail(tr("Nothing was written: %1. Try again when it has finished.").arg(*busy));
            return;
        }
        if (m_mode != UnitMode::Programming) {
            fail(tr("Nothing was written: the unit's script runs. Stop it (Stop) first, so that the module "
                    "takes commands, then write the changes again."));
            return;
        }
        m_changeWrite = ChangeWrite{};
        m_changeWrite->keyValues = keyValues;
        m_changeWrite->rows = rows;
        m_writeCancelled = false;
        // Its OKs are its own, and it reads the unit back itself (see writeWhole).
        m_refreshAfterOk = false;
        emit started(UnitOperation::ChangeWrite);
        // Only a listing that still stands for the unit may stand in for the read (nothing has been
        // sent, run or lost since it was applied).
        if (start == ChangeWriteStart::FromCurrentListing && m_configuration.listing() &&
            m_configuration.listingStale().isEmpty()) {
            emit note(tr("Writing the changes only, against the unit's listing just read."));
            const Listing listing = *m_configuration.listing();
            changeWriteListed(listing);
            return;
        }
        emit note(tr("Writing the changes only: the unit is read first."));
        // The unit may have changed since it was last read: what differs is found from a fresh listing.
        if (!send(at::operatorName(), [this] { endChangeWrite(); }))
            return;
        startReadChain();
    });
}

// The unit's listing before the change-only write: it decides what is sent, and is kept as the backup.
// The window keeps the configuration being written; the listing is applied after the read-back.
void UnitSession::changeWriteListed(const Listing &listing) {
    ChangeWrite &write = *m_changeWrite;
    if (const QList<WriteProblem> problems = checkWholeWrite(write.keyValues, write.rows, listing.sim);
        !problems.isEmpty()) {
        endChangeWrite();
        fail(tr("Nothing was written, because the unit could not store all of it:\n%1\nCorrect these "
                "entries and write again.")
                 .arg(describeWriteProblems(problems, listing.sim, m_codePage)));
        return;
    }
    write.sim = listing.sim;
    write.layout = wholeWriteLayout(write.keyValues, write.rows, listing.sim.size);
    write.actions = planChangedWrite(write.layout, listing);
    if (write.actions.isEmpty()) {
        m_configuration.applyListing(listing);
        const WriteVerification verification = verifyWrite(write.layout, listing);
        endChangeWrite();
        emit finished(UnitOperation::ChangeWrite, describeVerification(verification, 0));
        return;
    }
    if (!keepBackupOf(listing)) {
        endChangeWrite();
        return;
    }
    write.phase = ChangeWrite::Phase::Sending;
    // The listing's own "OK" is not an answer to the first change.
    m_writeCommandEpoch = m_epochs.commandsSent() + 1;
    m_configuration.markListingStale(tr("a write to the unit did not finish"));
    emit progress(UnitOperation::ChangeWrite, 0, int(write.actions.size()));
    sendNextChange();
}

// The next changed index, after the pause the unit needs between phone-book commands; after the last one
// the read-back.
void UnitSession::sendNextChange() {
    ChangeWrite &write = *m_changeWrite;
    if (write.sent == write.actions.size()) {
        write.phase = ChangeWrite::Phase::ReadingBack;
        const SimGeometry sim = write.sim;
        startReadChain();
        if (!send(at::readEntries(sim.size)))
            return;
        m_read.listingAsked(sim, 1);
        m_readEpoch = m_epochs.commandsSent();
        return;
    }
    const ChangeAction action = write.actions.at(write.sent);
    pauseThen(200, [this, action] {
        if (!m_changeWrite || m_changeWrite->phase != ChangeWrite::Phase::Sending)
            return; // ended meanwhile (the line was lost)
        if (std::exchange(m_writeCancelled, false)) {
            endCancelledWrite(false);
            return;
        }
        emit note(action.log);
        ++m_changeWrite->sent;
        sendWriteCommand(action.command);
    });
}

// The read-back is whole and shown: it must hold exactly what the whole write would have left.
void UnitSession::changeWriteReadBack(const Listing &listing) {
    const WriteVerification verification = verifyWrite(m_changeWrite->layout, listing);
    const int changed = int(m_changeWrite->actions.size());
    endChangeWrite();
    if (verification.ok()) {
        emit finished(UnitOperation::ChangeWrite, describeVerification(verification, changed));
        return;
    }
    const QString message =
        tr("The changes were written, but the unit's read-back does not match: %1. The window shows what the "
           "unit holds now; write again, or load the file you wrote from.")
            .arg(describeVerification(verification, changed));
    emit note(message);
    fail(message);
}

void UnitSession::endChangeWrite() {
    if (!m_changeWrite)
        return;
    m_changeWrite.reset();
    m_writeTimeout->stop();
    emit stopped(UnitOperation::ChangeWrite);
}

// One command of a write: its answer is awaited from now, for as long as the write time-out allows.
void UnitSession::sendWriteCommand(const QByteArray &command) {
    if (const QString refused = trySend(command); !refused.isEmpty()) {
        failWrite(refused);
        return;
    }
    m_writeCommandEpoch = m_epochs.commandsSent();
    m_writeTimeout->start();
}

} // namespace oxa
