/*
 * Drives one unit through one command-line job. A session is built over the given line, pauses and
 * an in-memory configuration, and its signals are turned into progress, notes and a single result.
 * begin opens the session and then runs or stops the unit's script; the first listing seen while
 * starting up moves the job to its work, which is to read, verify, write whole, write changes or
 * upload. Failures are gathered and settled one event later, so flags set by time-outs or a lost
 * line decide the exit status. finish sets the result once and emits finished, and later calls to
 * it are ignored.
 */
#include "cli/unitjob.h"

#include "device/pausetimer.h"
#include "device/portlayer.h"
#include "device/progressreport.h"
#include "params/unitconfiguration.h"

#include <QDir>

namespace oxa::cli {

namespace {

// "+CPBR: 37,..." during a listing: the index just listed; nullopt for any other line.
std::optional<int> listedIndex(const QByteArray &line) {
    // The index is the number before the first comma of the trimmed rest, and the whole rest when
    // there is no comma: "+CPBR: 37,..." gives 37, and a rest that is not a number gives nullopt.
    static constexpr QByteArrayView prefix("+CPBR:");
    if (!line.startsWith(prefix))
        return std::nullopt;
    const QByteArray rest = line.mid(prefix.size()).trimmed();
    const qsizetype comma = rest.indexOf(',');
    bool number = false;
    const int index = rest.left(comma).toInt(&number);
    return number ? std::optional<int>(index) : std::nullopt;
}

QString indexList(const QList<int> &indexes) {
    QStringList texts;
    for (const int index : indexes)
        texts << QString::number(index);
    return texts.join(QStringLiteral(", "));
}

} // namespace

// The answer comes from the --write-without-backup choice, and asked, when set, is told both the
// question and the answer.
bool CommandLineQuestions::confirm(const QString &question) {
    // The only question the session asks is whether to write without a backup.
    const bool answer = m_writeWithoutBackup;
    if (asked)
        asked(question, answer);
    return answer;
}

UnitJob::UnitJob(JobSetup setup, std::unique_ptr<PortLayer> line, std::unique_ptr<PauseTimer> pauses,
                 QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_line(std::move(line)), m_pauses(std::move(pauses)),
      m_configuration(std::make_unique<UnitConfiguration>()), m_questions(m_setup.writeWithoutBackup) {
    m_result.port = m_setup.port;
    // Before the session's own handler: by the time the session says what the loss stopped, it is known.
    connect(m_line.get(), &PortLayer::lost, this, [this] { m_lineLost = true; });
    m_session = std::make_unique<UnitSession>(*m_line, *m_configuration, *m_pauses, m_questions);
    m_session->setBackupFolder(m_setup.backupFolder);
    m_session->setBackupLabel(m_setup.backupLabel);
    m_session->setCodePage(m_setup.codePage);
    m_session->setUploadPause(m_setup.uploadPause);
    // The session's time-outs say why it gave up; what they end is a unit that went silent.
    for (QTimer *timeout : {m_session->writeTimeout(), m_session->entryTimeout(), m_session->readSilence(),
                            m_session->uploadTimeout()})
        connect(timeout, &QTimer::timeout, this, [this] { m_silent = true; });

    // A Yes only notes the answer and lets the write go on; a No records the refusal and fails the
    // job.
    m_questions.asked = [this](const QString &question, bool answer) {
        emit noted(question + QLatin1Char(' ') + (answer ? tr("Yes (--write-without-backup).") : tr("No.")));
        if (answer)
            return;
        // This flag makes settleFailure report BadInput unless the line was also lost or went
        // silent.
        m_backupRefused = true;
        onFailed(
            tr("Nothing was written: no backup of what the unit holds could be made (see above). Make the "
               "backup folder %1 writable, or give --write-without-backup to write without one.")
                .arg(QDir::toNativeSeparators(m_setup.backupFolder)));
    };

    connect(m_session.get(), &UnitSession::failed, this, &UnitJob::onFailed);
    connect(m_session.get(), &UnitSession::finished, this, &UnitJob::onOperationFinished);
    connect(m_session.get(), &UnitSession::note, this, &UnitJob::noted);
    connect(m_line.get(), &PortLayer::notice, this, &UnitJob::noted);
    connect(m_session.get(), &UnitSession::lineReceived, this, &UnitJob::onLineReceived);
    connect(m_session.get(), &UnitSession::stopped, this, [this](UnitOperation operation) {
        // A read that ends without its listing, or a change-only write that ends before it sent anything,
        // may say no word of its own.
        if ((operation == UnitOperation::Read && m_phase == Phase::StartingUp) ||
            operation == UnitOperation::ChangeWrite) {
            // With no failure message held, settleFailure builds one from the phase; a message
            // that did arrive is kept instead.
            m_endedWithoutWord = true;
            queueSettle();
        }
    });
    // These labels feed the progress line, where any label starting with "Writing" (this includes
    // "Writing changes") is taken to cost 200 ms a step until its pace is measured.
    connect(m_session.get(), &UnitSession::progress, this,
            [this](UnitOperation operation, int done, int total) {
                switch (operation) {
                case UnitOperation::Read:
                    emit progressed(tr("Reading"), done, total);
                    break;
                case UnitOperation::WholeWrite:
                    emit progressed(tr("Writing"), done, total);
                    break;
                case UnitOperation::ChangeWrite:
                    emit progressed(tr("Writing changes"), done, total);
                    break;
                case UnitOperation::Upload:
                    emit progressed(tr("Uploading"), done, total);
                    break;
                }
            });
    connect(m_session.get(), &UnitSession::runToneSeen, this, [this] {
        // The run tone counts as success only for a run job that is still starting up.
        if (m_setup.kind == JobKind::Run && m_phase == Phase::StartingUp)
            finish(ExitStatus::Done, tr("the unit's script runs"));
    });

    m_handshakeDeadline.setSingleShot(true);
    // The deadline runs from begin until startWork or finish; waitMs of 10000 prints "10 s", and
    // the integer division turns 1500 into "1 s".
    m_handshakeDeadline.setInterval(m_setup.waitMs);
    connect(&m_handshakeDeadline, &QTimer::timeout, this, [this] {
        // A deadline that fires after the job has ended is ignored.
        if (m_done)
            return;
        // Being silent makes the settled failure LineLost.
        m_silent = true;
        const QString what = m_setup.kind == JobKind::Run ? tr("that its script runs again")
                                                          : tr("that its script stopped, nor listed its SIM");
        onFailed(
            tr("The unit on %1 did not report %2 within %3 s. Check that it is the unit's port, that the "
               "unit is powered and its cable plugged in%4.")
                .arg(m_setup.port, what)
                .arg(m_setup.waitMs / 1000)
                .arg(m_setup.kind == JobKind::Run
                         ? QString()
                         : tr(", and that the port drives DTR (a pseudo-terminal does not: tell the "
                              "simulator \"dtr 1\")")));
    });
}

UnitJob::~UnitJob() {
    // The session goes before the line and pauses it refers to.
    m_session.reset();
}

void UnitJob::begin() {
    // The deadline starts before the session, so a port that opens but never answers still ends
    // the job.
    m_handshakeDeadline.start();
    if (!m_session->start()) {
        // The port could not be opened; the session has said why.
        m_lineLost = true;
        // m_lineLost makes whatever failure the session reported settle as LineLost.
        queueSettle();
        return;
    }
    // A run job starts the script; every other kind stops it and waits for the listing.
    if (m_setup.kind == JobKind::Run)
        m_session->run();
    else
        m_session->stop();
}

void UnitJob::onLineReceived(const QByteArray &line) {
    // Only lines received while the session is reading count, and nothing is reported while
    // simSize is 0, so progress always has a known total.
    if (!m_session->reading())
        return;
    const std::optional<int> index = listedIndex(line);
    if (index && m_session->simSize() > 0)
        emit progressed(tr("Reading"), *index, m_session->simSize());
}

void UnitJob::onOperationFinished(UnitOperation operation, const QString &outcome) {
    if (m_done)
        return;
    switch (operation) {
    case UnitOperation::Read:
        // Only a listing that finishes during start-up starts the work; a read with no listing, or
        // any read later on, does nothing here.
        if (m_phase == Phase::StartingUp && m_configuration->listing())
            startWork(*m_configuration->listing());
        break;
    case UnitOperation::WholeWrite:
        finishWholeWrite();
        break;
    case UnitOperation::ChangeWrite:
    case UnitOperation::Upload:
        finish(ExitStatus::Done, outcome);
        break;
    }
}

void UnitJob::startWork(const Listing &listing) {
    m_handshakeDeadline.stop();
    m_phase = Phase::Working;
    m_result.listing = listing;
    const ConfigurationSnapshot &wanted = m_setup.configuration;
    const QList<WriteRow> rows = rowsToWrite(wanted);
    switch (m_setup.kind) {
    case JobKind::Read:
        finish(ExitStatus::Done, readOutcome(int(listing.entries.size())));
        return;
    case JobKind::Stop:
        finish(ExitStatus::Done,
               tr("the script is stopped; %1").arg(readOutcome(int(listing.entries.size()))));
        return;
    case JobKind::Run:
        return;
    case JobKind::Verify: {
        // A file that cannot fit this SIM counts as a difference here (Refused), whereas the same
        // problem before a write is bad input.
        if (const QList<WriteProblem> problems = checkWholeWrite(wanted.keyValues, rows, listing.sim);
            !problems.isEmpty()) {
            finish(ExitStatus::Refused,
                   tr("the unit's SIM could not hold the configuration:\n%1")
                       .arg(describeWriteProblems(problems, listing.sim, m_setup.codePage)));
            return;
        }
        // The layout is where a whole write would place each entry for this SIM size; verifyWrite
        // compares it index by index with the listing.
        const QList<std::optional<SimSlot>> layout =
            wholeWriteLayout(wanted.keyValues, rows, listing.sim.size);
        const WriteVerification verification = verifyWrite(layout, listing);
        if (verification.ok())
            finish(ExitStatus::Done,
                   tr("verified: %1 entries as the file has them").arg(verification.entries));
        else
            finish(ExitStatus::Refused, tr("SIM indexes %1 differ from what writing the file would leave")
                                            .arg(indexList(verification.differing)));
        return;
    }
    case JobKind::WriteWhole:
    case JobKind::WriteChanges:
        // A write that cannot finish does not start: the unit's SIM decides what it can hold.
        if (const QList<WriteProblem> problems = checkWholeWrite(wanted.keyValues, rows, listing.sim);
            !problems.isEmpty()) {
            finish(ExitStatus::BadInput,
                   tr("Nothing was written, because the unit could not store all of it:\n%1\nCorrect these "
                      "entries in the file and write again.")
                       .arg(describeWriteProblems(problems, listing.sim, m_setup.codePage)));
            return;
        }
        // The listing from before the write is kept so that finishWholeWrite lays out for the same
        // SIM size and counts the indexes that changed.
        m_listedBefore = listing;
        if (m_setup.kind == JobKind::WriteWhole)
            m_session->writeWhole(wanted.keyValues, rows);
        else
            m_session->writeChanges(wanted.keyValues, rows, ChangeWriteStart::FromCurrentListing);
        return;
    case JobKind::Upload:
        m_session->upload(m_setup.uploadLines, m_setup.uploadFolder);
        return;
    }
}

// The whole write's read-back must hold what the write was to leave, index by index.
void UnitJob::finishWholeWrite() {
    const std::optional<Listing> &readBack = m_configuration->listing();
    if (!readBack || !m_listedBefore) {
        finish(ExitStatus::Refused, tr("the write's read-back was not whole"));
        return;
    }
    const ConfigurationSnapshot &wanted = m_setup.configuration;
    const QList<std::optional<SimSlot>> layout =
        wholeWriteLayout(wanted.keyValues, rowsToWrite(wanted), m_listedBefore->sim.size);
    const WriteVerification verification = verifyWrite(layout, *readBack);
    // changed is the number of indexes whose layout differs from the listing before the write, and
    // it is reported with the verification.
    const int changed = int(planChangedWrite(layout, *m_listedBefore).size());
    if (verification.ok())
        finish(ExitStatus::Done, describeVerification(verification, changed));
    else
        finish(ExitStatus::Refused,
               tr("The whole configuration was written, but the unit's read-back does not "
                  "match: %1.")
                   .arg(describeVerification(verification, changed)));
}

void UnitJob::onFailed(const QString &message) {
    if (m_done)
        return;
    // Only the first failure message is kept; later failures still queue a settle but cannot
    // replace it.
    if (m_failure.isEmpty())
        m_failure = message;
    queueSettle();
}

// A failure is settled once the signal that caused it has reached every receiver: a time-out or a lost
// line is known by then.
void UnitJob::queueSettle() {
    // exchange sets the flag and returns its old value, so several failures in one event turn
    // queue a single settle.
    if (std::exchange(m_settleQueued, true))
        return;
    QMetaObject::invokeMethod(this, &UnitJob::settleFailure, Qt::QueuedConnection);
}

void UnitJob::settleFailure() {
    // Clearing the flag first lets a failure that comes after this settle queue another one.
    m_settleQueued = false;
    if (m_done)
        return;
    if (m_failure.isEmpty()) {
        if (!m_endedWithoutWord)
            return;
        m_failure = m_phase == Phase::StartingUp
                        ? tr("The unit did not list its SIM (it reports %1 indexes); nothing was done.")
                              .arg(m_session->simSize())
                        : tr("The write of the changes ended before it finished.");
    }
    // A lost line or silence gives LineLost, then a refused backup gives BadInput, and anything
    // else gives Refused; a refused backup on a line that also times out therefore ends as
    // LineLost.
    ExitStatus status = ExitStatus::Refused;
    if (m_lineLost || m_silent)
        status = ExitStatus::LineLost;
    else if (m_backupRefused)
        status = ExitStatus::BadInput;
    finish(status, m_failure);
}

void UnitJob::finish(ExitStatus status, const QString &outcome) {
    // Only the first call sets the result; each later call returns at once.
    if (std::exchange(m_done, true))
        return;
    m_handshakeDeadline.stop();
    m_phase = Phase::Done;
    m_result.status = status;
    m_result.outcome = outcome;
    m_result.backup = m_session->lastBackup();
    // The latest listing replaces the one kept by startWork only while listingStale() is empty.
    if (m_configuration->listing() && m_configuration->listingStale().isEmpty())
        m_result.listing = m_configuration->listing();
    emit finished();
}

} // namespace oxa::cli
