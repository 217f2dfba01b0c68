#pragma once

#include "cli/configurationsnapshot.h"
#include "cli/unitresult.h"
#include "device/changeplan.h"
#include "device/unitsession.h"
#include "params/codepagecodec.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace oxa {
class PauseTimer;
class PortLayer;
class UnitConfiguration;
} // namespace oxa

namespace oxa::cli {

// What a job does on one unit once its script is stopped and it has been read whole (run only starts
// the script).
enum class JobKind { Read, Stop, WriteWhole, WriteChanges, Verify, Upload, Run };

struct JobSetup {
    JobKind kind = JobKind::Read;
    QString port;
    ConfigurationSnapshot configuration; // WriteWhole, WriteChanges, Verify
    QStringList uploadLines;             // Upload
    QString uploadFolder;
    int waitMs = 250000; // for the unit's stop or run report
    bool writeWithoutBackup = false;
    QString backupFolder;
    QString backupLabel; // this unit's, distinct within the job
    CodePageCodec codePage;
    int uploadPause = 1000;
};

// The session's yes/no questions answered for a program nobody sits at: "no", unless the command line
// said otherwise. Each question and its answer is told.
class CommandLineQuestions : public SessionQuestions {
public:
    explicit CommandLineQuestions(bool writeWithoutBackup) : m_writeWithoutBackup(writeWithoutBackup) {}
    bool confirm(const QString &question) override;
    std::function<void(const QString &question, bool answer)> asked;

private:
    bool m_writeWithoutBackup;
};

// One job on one unit: its own line, session and configuration. Start-up and the stop handshake, the
// whole read, then the job; ends with one result. Failures are sorted by what caused them: a line that
// went away or a unit that stopped answering (time-outs) is LineLost, anything else the unit did is
// Refused; an input the unit's SIM cannot hold is BadInput, found before anything is written.
class UnitJob : public QObject {
    Q_OBJECT
public:
    UnitJob(JobSetup setup, std::unique_ptr<PortLayer> line, std::unique_ptr<PauseTimer> pauses,
            QObject *parent = nullptr);
    ~UnitJob() override;

    void begin();
    bool isDone() const { return m_done; }
    const UnitResult &result() const { return m_result; }
    UnitSession &session() { return *m_session; }
    const UnitConfiguration &configuration() const { return *m_configuration; }

signals:
    // A long operation's progress: `done` of `total` (SIM indexes, changes, upload steps).
    void progressed(const QString &what, int done, int total);
    // What the session notes, for --verbose.
    void noted(const QString &text);
    void finished();

private:
    enum class Phase { StartingUp, Working, Done };

    void onOperationFinished(UnitOperation operation, const QString &outcome);
    void onFailed(const QString &message);
    void onLineReceived(const QByteArray &line);
    void queueSettle();
    void settleFailure();
    void startWork(const Listing &listing);
    void finishWholeWrite();
    void finish(ExitStatus status, const QString &outcome);

    JobSetup m_setup;
    std::unique_ptr<PortLayer> m_line;
    std::unique_ptr<PauseTimer> m_pauses;
    std::unique_ptr<UnitConfiguration> m_configuration;
    CommandLineQuestions m_questions;
    std::unique_ptr<UnitSession> m_session;
    QTimer m_handshakeDeadline;
    Phase m_phase = Phase::StartingUp;
    bool m_done = false;
    UnitResult m_result;

    // What a failure is put down to.
    bool m_lineLost = false;
    bool m_silent = false;
    bool m_backupRefused = false;
    bool m_endedWithoutWord = false;
    QString m_failure;
    bool m_settleQueued = false;

    // The unit as listed before a whole write: what it changed is counted against it.
    std::optional<Listing> m_listedBefore;
};

} // namespace oxa::cli
