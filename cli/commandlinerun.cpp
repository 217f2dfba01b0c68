/*
 * Runs a checked CliRequest against one or more units and turns the outcome into an exit status.
 * ports is answered directly. For the other commands, prepareInputs loads and checks every file
 * before any port is opened. runJobs then drives one UnitJob per port at once inside a local event
 * loop. After that, read listings are saved, report prints one line per unit, and diff compares
 * its two sides. Printer keeps progress and messages on standard error apart from data on standard
 * output. CliEnvironment supplies the streams, clock, lines, timers and settings, and
 * productionEnvironment fills it for a real run.
 */
#include "cli/commandlinerun.h"

#include "cli/configurationsnapshot.h"
#include "cli/progressline.h"
#include "cli/unitjob.h"
#include "device/backup.h"
#include "device/pausetimer.h"
#include "device/serialline.h"
#include "device/upload_file.h"
#include "device/uploadlist.h"
#include "params/configurationfile.h"
#include "params/unitconfiguration.h"
#include "sim/simulatedport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace oxa::cli {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("oxaset-cli", text);
}

const QString SimulatedPort = QStringLiteral("sim");

// The text that goes into the JSON "command" field; the names match commandNamed in
// clirequest.cpp.
QString commandName(CliCommand command) {
    switch (command) {
    case CliCommand::Ports:
        return QStringLiteral("ports");
    case CliCommand::Read:
        return QStringLiteral("read");
    case CliCommand::Write:
        return QStringLiteral("write");
    case CliCommand::Verify:
        return QStringLiteral("verify");
    case CliCommand::Diff:
        return QStringLiteral("diff");
    case CliCommand::Upload:
        return QStringLiteral("upload");
    case CliCommand::Stop:
        return QStringLiteral("stop");
    case CliCommand::Run:
        return QStringLiteral("run");
    }
    return {};
}

// Standard output and error as the request wants them.
class Printer {
public:
    // Progress is drawn only when standard error is a terminal and neither --quiet nor --json is
    // set. A null output device makes its writes be dropped.
    Printer(const CliEnvironment &environment, const CliRequest &request)
        : m_out(environment.out), m_err(environment.err),
          m_showProgress(environment.progressOnTerminal && !request.quiet && !request.json) {}

    void out(const QString &text) const { write(m_out, text); }
    void outBytes(const QByteArray &bytes) const {
        if (m_out)
            m_out->write(bytes);
    }
    // Wipes any progress line first, so the message starts at the line's start, and adds a newline
    // when the text lacks one.
    void err(const QString &text) const {
        clearProgress();
        write(m_err, text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'));
    }
    void progress(const QString &text) const {
        if (!m_showProgress)
            return;
        // '\r' returns to the start of the line and the ANSI erase-to-end sequence clears the
        // rest, so each progress text overwrites the last without a newline.
        write(m_err, QLatin1Char('\r') + text + QStringLiteral("\x1b[K"));
        m_progressShown = true;
    }
    void clearProgress() const {
        // exchange both tests and resets the flag, so the erase is written once for each progress
        // line shown.
        if (std::exchange(m_progressShown, false))
            write(m_err, QStringLiteral("\r\x1b[K"));
    }

private:
    static void write(QIODevice *device, const QString &text) {
        if (!device)
            return;
        // Encoded with the local 8-bit codec. QFile outputs are flushed after every write, so
        // messages and progress appear at once and in order.
        device->write(text.toLocal8Bit());
        if (auto *file = qobject_cast<QFile *>(device))
            file->flush();
    }

    QIODevice *m_out;
    QIODevice *m_err;
    bool m_showProgress;
    // mutable, so the const Printer references handed to runJobs and report can still track the
    // progress line.
    mutable bool m_progressShown = false;
};

// When status is not Done, error holds the message and the other fields are not meant to be used.
struct Inputs {
    ExitStatus status = ExitStatus::Done;
    QString error;
    JobSetup setup;
    std::optional<ConfigurationSnapshot> diffFileA;
    std::optional<ConfigurationSnapshot> diffFileB;
};

Inputs refuse(const QString &error) {
    Inputs inputs;
    inputs.status = ExitStatus::BadInput;
    inputs.error = error;
    return inputs;
}

// Everything the job needs from files, checked before any port is opened.
Inputs prepareInputs(const CliRequest &request, const CliSettings &settings) {
    // setup's wait is in milliseconds, so --wait 1 to 3600 becomes 1000 to 3,600,000. Every
    // failure below returns BadInput through refuse before any port is touched.
    Inputs inputs;
    JobSetup &setup = inputs.setup;
    setup.waitMs = request.waitSeconds * 1000;
    setup.writeWithoutBackup = request.writeWithoutBackup;
    setup.backupFolder = settings.backupFolder;
    setup.codePage = settings.codePage;
    setup.uploadPause = settings.uploadPause;
    // Stores whatever snapshot loadSnapshot gave and returns its error text; empty text means the
    // file loaded.
    const auto loadFile = [&](const QString &path, std::optional<ConfigurationSnapshot> &into) {
        const LoadedSnapshot loaded = loadSnapshot(path, settings.codePage);
        into = loaded.snapshot;
        return loaded.error;
    };
    switch (request.command) {
    case CliCommand::Ports:
        break;
    case CliCommand::Read:
        setup.kind = JobKind::Read;
        // read only checks that the folder of each target file exists; "-" skips the check. With
        // several ports, each expanded name is checked, as saveReadFiles will later write it.
        if (request.file != QLatin1String("-")) {
            for (const QString &port : request.ports) {
                const QString path =
                    request.ports.size() > 1 ? fileForPort(request.file, port) : request.file;
                if (!QFileInfo(path).absoluteDir().exists())
                    return refuse(tr("The folder of %1 does not exist; nothing was read.")
                                      .arg(QDir::toNativeSeparators(path)));
            }
        }
        break;
    case CliCommand::Write:
    case CliCommand::Verify: {
        // verify wins the choice; otherwise --changes selects WriteChanges and plain write selects
        // WriteWhole.
        setup.kind = request.command == CliCommand::Verify ? JobKind::Verify
                     : request.changesOnly                 ? JobKind::WriteChanges
                                                           : JobKind::WriteWhole;
        std::optional<ConfigurationSnapshot> snapshot;
        if (const QString error = loadFile(request.file, snapshot); !error.isEmpty())
            return refuse(error);
        // The error text was empty, so the file is taken as loaded.
        setup.configuration = *snapshot;
        break;
    }
    case CliCommand::Diff:
        // Each unit: operand of diff is read with a Read job. File operands are loaded here and
        // kept in inputs, not in setup.
        setup.kind = JobKind::Read;
        if (!request.diffA.isUnit())
            if (const QString error = loadFile(request.diffA.file, inputs.diffFileA); !error.isEmpty())
                return refuse(error);
        if (!request.diffB.isUnit())
            if (const QString error = loadFile(request.diffB.file, inputs.diffFileB); !error.isEmpty())
                return refuse(error);
        break;
    case CliCommand::Upload: {
        setup.kind = JobKind::Upload;
        const UploadFile list = readUploadList(request.file);
        if (!list.ok())
            return refuse(tr("The upload list %1 cannot be read: %2").arg(request.file, list.error));
        // The list's bytes are read as Latin-1, and the list's own folder is passed with its lines
        // to checkUploadList.
        setup.uploadLines = uploadListLines(QString::fromLatin1(list.data));
        setup.uploadFolder = QFileInfo(request.file).absolutePath();
        // All problem lines are reported together, and nothing is sent if there is even one.
        if (const QList<UploadLineProblem> problems = checkUploadList(setup.uploadLines, setup.uploadFolder);
            !problems.isEmpty()) {
            return refuse(tr("Nothing was sent: these lines of the upload list %1 cannot run:\n%2")
                              .arg(request.file, describeUploadProblems(problems)));
        }
        break;
    }
    case CliCommand::Stop:
        setup.kind = JobKind::Stop;
        break;
    case CliCommand::Run:
        setup.kind = JobKind::Run;
        break;
    }
    return inputs;
}

// For diff, the ports are the unit: operands in A-then-B order: none, one or two. The side lambda
// in runCommandLine picks results in this same order.
QStringList portsOf(const CliRequest &request) {
    if (request.command != CliCommand::Diff)
        return request.ports;
    QStringList ports;
    for (const DiffOperand &operand : {request.diffA, request.diffB})
        if (operand.isUnit())
            ports << operand.port;
    return ports;
}

// Keeps only each read entry's name and number, the form configurationFileOf takes.
UnitEntries entriesOf(const Listing &listing) {
    UnitEntries entries;
    for (const ReadEntry &entry : listing.entries)
        entries.append({entry.name, entry.number});
    return entries;
}

// backup and file appear in the object only when set.
QJsonObject resultJson(const UnitResult &result) {
    QJsonObject object{{QStringLiteral("port"), result.port},
                       {QStringLiteral("status"), exitCode(result.status)},
                       {QStringLiteral("outcome"), result.outcome}};
    if (!result.backup.isEmpty())
        object.insert(QStringLiteral("backup"), result.backup);
    if (!result.file.isEmpty())
        object.insert(QStringLiteral("file"), result.file);
    return object;
}

// Runs one job on each port at once, each unit with its own session; returns their results in the
// order of the ports.
QList<UnitResult> runJobs(const QStringList &ports, const JobSetup &setup, const CliRequest &request,
                          CliEnvironment &environment, const Printer &printer) {
    // Ended by the last job's finished signal. jobs is declared after loop and progress, so it is
    // destroyed first and no connection outlives what its lambda captures by reference.
    QEventLoop loop;
    ProgressLine progress;
    std::vector<std::unique_ptr<UnitJob>> jobs;
    const auto allDone = [&jobs] {
        return std::all_of(jobs.begin(), jobs.end(), [](const auto &job) { return job->isDone(); });
    };
    // Counts the ports seen for each backup label: the first port keeps label L, the second gets
    // "L-2", the third "L-3".
    QHash<QString, int> labelsTaken;
    for (const QString &port : ports) {
        JobSetup own = setup;
        own.port = port;
        // One folder keeps the backups of every unit: each unit's carry a label of their own.
        own.backupLabel = backupLabelOf(port);
        // taken is the count before this port is added, so 0 means the label is still unused.
        if (const int taken = labelsTaken[own.backupLabel]++; taken > 0)
            own.backupLabel += QStringLiteral("-%1").arg(taken + 1);
        // The line first, then its pauses: environments may pair them up in that order.
        std::unique_ptr<PortLayer> line = environment.openLine(port);
        std::unique_ptr<PauseTimer> pauses = environment.makePauses(&loop);
        auto job = std::make_unique<UnitJob>(own, std::move(line), std::move(pauses));
        if (environment.sessionCreated)
            environment.sessionCreated(job->session());
        UnitJob *raw = job.get();
        // Connections use raw as their context, so they end with the job. The time comes from the
        // environment's clock, and ProgressLine merges every port's progress into one line.
        QObject::connect(raw, &UnitJob::progressed, raw, [&, port](const QString &what, int done, int total) {
            const qint64 now = environment.nowMs();
            progress.update(port, what, done, total, now);
            printer.progress(progress.text(now));
        });
        // noted texts reach standard error only with --verbose, each one prefixed with its port.
        if (request.verbose)
            QObject::connect(raw, &UnitJob::noted, raw, [&printer, port](const QString &text) {
                printer.err(port + QStringLiteral(": ") + text);
            });
        // The loop quits once the last job finishes; jobs finish in any order.
        QObject::connect(raw, &UnitJob::finished, raw, [&, port] {
            progress.remove(port);
            if (allDone())
                loop.quit();
        });
        jobs.push_back(std::move(job));
    }
    // Every job is built and connected before any begins, so a job that finishes at once inside
    // begin() still reaches its handlers.
    for (const auto &job : jobs)
        job->begin();
    // If every job already finished inside begin(), quit ran before exec and would not stop it, so
    // exec is skipped. An empty port list also skips it.
    if (!allDone())
        loop.exec();
    printer.clearProgress();
    QList<UnitResult> results;
    // Results come back in port order, whatever order the jobs finished in.
    for (const auto &job : jobs)
        results.append(job->result());
    return results;
}

// read: each unit's listing into its file, as a backup keeps it.
void saveReadFiles(QList<UnitResult> &results, const CliRequest &request, const Printer &printer) {
    // Only Done results that carry a listing are saved. With "-", each listing goes to standard
    // output one after another in port order.
    for (UnitResult &result : results) {
        if (result.status != ExitStatus::Done || !result.listing)
            continue;
        const QByteArray bytes = configurationFileOf(entriesOf(*result.listing));
        if (request.file == QLatin1String("-")) {
            printer.outBytes(bytes);
            continue;
        }
        // The same name expansion prepareInputs checked the folder for.
        const QString path = request.ports.size() > 1 ? fileForPort(request.file, result.port) : request.file;
        if (const QString error = writeConfigurationFile(path, bytes); !error.isEmpty()) {
            // A failed save turns a unit that was read successfully into BadInput, with the write
            // error as its outcome.
            result.status = ExitStatus::BadInput;
            result.outcome = error;
            continue;
        }
        result.file = QDir::toNativeSeparators(path);
        // The file name is appended to the outcome so report's line says where the listing went.
        result.outcome += tr(" into %1").arg(result.file);
    }
}

// Takes the greatest ExitStatus by its enumerator order, and Done when there are no results.
ExitStatus worstOf(const QList<UnitResult> &results) {
    ExitStatus worst = ExitStatus::Done;
    for (const UnitResult &result : results)
        worst = std::max(worst, result.status);
    return worst;
}

void report(const QList<UnitResult> &results, const CliRequest &request, const Printer &printer) {
    // What standard output carries stays clean: the file read, the differences, or the JSON object.
    const bool summaryOnError = (request.command == CliCommand::Read && request.file == QLatin1String("-")) ||
                                request.command == CliCommand::Diff;
    for (const UnitResult &result : results) {
        // Failures are always printed, even with --quiet or --json; success lines are not printed
        // under either option.
        if (result.status != ExitStatus::Done) {
            printer.err(result.port + QStringLiteral(": ") + result.outcome);
            continue;
        }
        if (request.quiet || request.json)
            continue;
        QString line = result.port + QStringLiteral(": ") + result.outcome;
        if (!result.backup.isEmpty())
            line += tr("; backup %1").arg(QDir::toNativeSeparators(result.backup));
        if (summaryOnError)
            printer.err(line);
        else
            printer.out(line + QLatin1Char('\n'));
    }
    // The count line appears only with more than one unit, only when some failed, and never under
    // --quiet or --json.
    if (!request.quiet && !request.json && results.size() > 1) {
        int failed = 0;
        for (const UnitResult &result : results)
            failed += result.status != ExitStatus::Done ? 1 : 0;
        if (failed > 0)
            printer.err(tr("%1 of %2 units failed.").arg(failed).arg(results.size()));
    }
}

} // namespace

ExitStatus runCommandLine(const CliRequest &request, CliEnvironment &environment) {
    const Printer printer(environment, request);
    // Settings problems go to standard error even with --json, and are held back only by --quiet.
    if (!request.quiet)
        for (const QString &problem : environment.settings.problems)
            printer.err(problem);
    const QString name = commandName(request.command);
    const CodePageCodec &codec = environment.settings.codePage;

    // ports opens no session, reads no files and always returns Done.
    if (request.command == CliCommand::Ports) {
        QList<PortDescription> ports = environment.listPorts();
        if (request.json)
            printer.out(
                QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("command"), name},
                                                            {QStringLiteral("status"), 0},
                                                            {QStringLiteral("ports"), portsJson(ports)}})
                                      .toJson()));
        else
            printer.out(describePorts(ports));
        return ExitStatus::Done;
    }

    const Inputs inputs = prepareInputs(request, environment.settings);
    // A bad input gives its message on standard error, and with --json also a one-object report on
    // standard output, with no unit ever opened.
    if (inputs.status != ExitStatus::Done) {
        printer.err(inputs.error);
        if (request.json)
            printer.out(QString::fromUtf8(
                QJsonDocument(QJsonObject{{QStringLiteral("command"), name},
                                          {QStringLiteral("status"), exitCode(inputs.status)},
                                          {QStringLiteral("error"), inputs.error}})
                    .toJson()));
        return inputs.status;
    }

    QList<UnitResult> results = runJobs(portsOf(request), inputs.setup, request, environment, printer);
    // Listings are saved only after every job has ended, so "-" output is never interleaved
    // between units.
    if (request.command == CliCommand::Read)
        saveReadFiles(results, request, printer);
    report(results, request, printer);
    // The worst unit status; for diff it is replaced below once the comparison runs.
    ExitStatus status = worstOf(results);

    QJsonObject json{{QStringLiteral("command"), name}};
    QJsonArray units;
    for (const UnitResult &result : results)
        units.append(resultJson(result));
    json.insert(QStringLiteral("units"), units);

    // The comparison runs only when every unit read succeeded; otherwise the worst status stands
    // and nothing is compared.
    if (request.command == CliCommand::Diff && status == ExitStatus::Done) {
        const auto side = [&](const DiffOperand &operand, const std::optional<ConfigurationSnapshot> &file,
                              int &unitIndex) -> std::pair<QString, ConfigurationSnapshot> {
            // A file operand gives its loaded snapshot. A unit operand takes the next result, and
            // unitIndex is shared by both calls: B's unit is results[1] when both sides are units,
            // and results[0] when A is a file.
            if (!operand.isUnit())
                return {QDir::toNativeSeparators(operand.file), *file};
            UnitConfiguration configuration;
            configuration.applyListing(*results.at(unitIndex++).listing);
            return {QStringLiteral("unit:") + operand.port, snapshotOf(configuration)};
        };
        int unitIndex = 0;
        const auto [nameA, a] = side(request.diffA, inputs.diffFileA, unitIndex);
        const auto [nameB, b] = side(request.diffB, inputs.diffFileB, unitIndex);
        const ConfigurationDiff diff = diffConfigurations(a, b);
        // Any difference gives Refused, the status the help text lists for differences found.
        status = diff.same() ? ExitStatus::Done : ExitStatus::Refused;
        // With --json the differences go into the object; otherwise they are printed unless
        // --quiet, which leaves only the exit status.
        if (request.json)
            json.insert(QStringLiteral("diff"), diffJson(diff, nameA, nameB, codec));
        else if (!request.quiet)
            printer.out(describeDiff(diff, nameA, nameB, codec));
    }

    // Inserted last, so a status changed by diff is the one reported.
    json.insert(QStringLiteral("status"), exitCode(status));
    if (request.json)
        printer.out(QString::fromUtf8(QJsonDocument(json).toJson()));
    return status;
}

namespace {

struct ProductionEnvironment : CliEnvironment {
    QFile standardOutput;
    QFile standardError;
    QElapsedTimer clock;
};

bool standardErrorIsTerminal() {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

} // namespace

std::unique_ptr<CliEnvironment> productionEnvironment(const CliRequest &request, const QString &programPath) {
    // The QFile wrappers for stdout and stderr and the clock live inside the environment, so out,
    // err and nowMs point into the object that owns them.
    auto environment = std::make_unique<ProductionEnvironment>();
    environment->standardOutput.open(stdout, QIODevice::WriteOnly);
    environment->standardError.open(stderr, QIODevice::WriteOnly);
    environment->out = &environment->standardOutput;
    environment->err = &environment->standardError;
    environment->progressOnTerminal = standardErrorIsTerminal();
    environment->clock.start();
    environment->nowMs = [clock = &environment->clock] { return clock->elapsed(); };
    // The chooser given to SerialLine always answers with the requested port, and the lister
    // reports none. For "sim", an extra port is added that creates a simulated unit instead of
    // opening a device.
    environment->openLine = [](const QString &port) -> std::unique_ptr<PortLayer> {
        auto line = std::make_unique<SerialLine>(
            [port](const QList<PortEntry> &, const QString &) { return std::optional<QString>(port); });
        line->setPortLister([] { return QList<PortEntry>{}; });
        if (port == SimulatedPort)
            line->addExtraPort({SimulatedPort, {}},
                               [](const QString &) { return sim::createSimulatedPort(); });
        return line;
    };
    environment->makePauses = [](QObject *context) -> std::unique_ptr<PauseTimer> {
        return std::make_unique<EventLoopPauseTimer>(context);
    };
    // The simulated unit is listed after the system's ports.
    environment->listPorts = [] {
        QList<PortDescription> ports = systemPortDescriptions();
        ports.append(simulatedPortDescription());
        return ports;
    };
    // --settings replaces the window's files with that one file, so the backups go beside it.
    // Otherwise the window's rule is applied to the program's folder and the user's generic
    // configuration folder.
    const SettingsFiles files =
        request.settingsFile.isEmpty()
            ? windowSettingsFiles(QFileInfo(programPath).absolutePath(),
                                  QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            : SettingsFiles{request.settingsFile, {}, request.settingsFile};
    // The default QLocale is what chooseCodePage receives for its choice.
    environment->settings = readCliSettings(files, QLocale());
    return environment;
}

} // namespace oxa::cli
