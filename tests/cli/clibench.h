/*
 * Wires a CliEnvironment for tests: printing goes to two in-memory buffers, the clock stays at
 * zero, no real ports are listed, and every pause is logged and then finished on the next
 * event-loop turn. Each port name opens a SerialLine whose only port is a simulated one, backed by
 * a UnitHost. That host is made on first use from optionsFor or the common options and kept in
 * hosts, so later runs and checks reach the same SIM. Tests set options, optionsFor, shortTimeouts
 * or whenCreated, call run, then read output, errors, pauses, linesOpened and simEntries.
 */
#pragma once

// The command-line program's runner in-process, against simulated units on a virtual clock: each port
// it opens is a simulated unit of its own, pauses are recorded and end on the next turn of the event
// loop, and what it prints is kept.
#include "cli/commandlinerun.h"
#include "device/pausetimer.h"
#include "device/serialline.h"
#include "device/unitsession.h"
#include "sim/simulatedport.h"
#include "sim/unithost.h"

#include <QBuffer>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>

namespace oxa::test {

// Stands in for real timing: the requested length is only logged, and the continuation runs
// through a zero-delay single shot tied to the context object, so Qt drops it if that object is
// gone first.
class DeferredPauses : public PauseTimer {
public:
    DeferredPauses(QObject *context, QList<int> *record) : m_context(context), m_record(record) {}
    void after(int milliseconds, std::function<void()> then) override {
        // Lengths are logged in request order; tests count a given length, such as 200, to compare
        // how many paced steps two runs took.
        m_record->append(milliseconds);
        QTimer::singleShot(0, m_context, std::move(then));
    }

private:
    QObject *m_context;
    QList<int> *m_record;
};

using Entries = QList<std::pair<QByteArray, QByteArray>>;

// SIM indexes are given from 1 in the order of entries, so the first pair lands at index 1; size
// is the SIM's capacity and running says whether the unit's script starts running.
inline sim::UnitOptions unitWith(const Entries &entries, int size = 40, bool running = true) {
    sim::UnitOptions options;
    options.startRunning = running;
    options.simSize = size;
    QList<sim::IndexedEntry> content;
    int index = 1;
    for (const auto &[name, number] : entries)
        content.append({index++, sim::SimEntry{number, name, sim::SimEntry::typeOf(number)}});
    options.simContent = content;
    return options;
}

struct CliBench {
    CliBench() {
        out.open(QIODevice::ReadWrite);
        err.open(QIODevice::ReadWrite);
        environment.out = &out;
        environment.err = &err;
        environment.nowMs = [] { return qint64(0); };
        // Backups go inside the bench's temporary folder, so they vanish with it and each bench
        // starts with none.
        environment.settings.backupFolder = folder.filePath(QStringLiteral("backups"));
        environment.listPorts = [] { return QList<cli::PortDescription>{}; };
        environment.makePauses = [this](QObject *context) -> std::unique_ptr<PauseTimer> {
            return std::make_unique<DeferredPauses>(context, &pauses);
        };
        // Counts every line opened. A port already in hosts reuses its host, so options set after
        // that port's first run no longer apply to it.
        environment.openLine = [this](const QString &port) -> std::unique_ptr<PortLayer> {
            ++linesOpened;
            std::shared_ptr<sim::UnitHost> host = hosts.value(port);
            if (!host) {
                host = sim::UnitHost::forTests(optionsFor.value(port, options));
                hosts.insert(port, host);
            }
            // The chooser always names the simulated port and the lister finds nothing, so the one
            // extra port added below is all this line can open.
            auto line = std::make_unique<SerialLine>([](const QList<PortEntry> &, const QString &) {
                return QString::fromLatin1(sim::SimulatedPortName);
            });
            line->setPortLister([] { return QList<PortEntry>{}; });
            // The factory holds its own shared_ptr to the host, which keeps the unit alive as long
            // as the line.
            line->addExtraPort({sim::SimulatedPortName, {}}, [host](const QString &) {
                return std::make_unique<sim::SimulatedPort>(host);
            });
            return line;
        };
        environment.sessionCreated = [this](UnitSession &session) {
            // With shortTimeouts the write timeout and read silence drop to 1 ms, so a unit that
            // stays silent fails the run at once.
            if (shortTimeouts) {
                session.writeTimeout()->setInterval(1);
                session.readSilence()->setInterval(1);
            }
            if (whenCreated)
                whenCreated(session);
        };
    }

    // Runs the command line (without the program's name) to its end.
    cli::ExitStatus run(const QStringList &arguments) {
        // Both buffers are emptied and rewound, so output() and errors() show only this run.
        out.buffer().clear();
        out.seek(0);
        err.buffer().clear();
        err.seek(0);
        // The parser expects the program name first, as in argv.
        const cli::ParsedCommandLine parsed = cli::parseCommandLine(QStringList{"oxaset-cli"} + arguments);
        // A refused command line never reaches the runner, so no line is opened and linesOpened
        // stays unchanged.
        if (!parsed.request) {
            err.write(parsed.error.toUtf8());
            return cli::ExitStatus::BadInput;
        }
        return cli::runCommandLine(*parsed.request, environment);
    }

    // The port must have been opened by an earlier run, or there is no host for it.
    sim::Unit &unit(const QString &port = QStringLiteral("sim")) { return hosts.value(port)->unit(); }
    // Gives name and number pairs in the order usedEntries lists them, the same shape unitWith
    // takes, so tests compare directly with the entries they started from.
    Entries simEntries(const QString &port = QStringLiteral("sim")) {
        Entries entries;
        for (const sim::IndexedEntry &e : unit(port).sim().usedEntries())
            entries.append({e.entry.name, e.entry.number});
        return entries;
    }
    QString path(const QString &name) const { return folder.filePath(name); }
    QString output() const { return QString::fromUtf8(out.data()); }
    QString errors() const { return QString::fromUtf8(err.data()); }

    QTemporaryDir folder;
    QBuffer out;
    QBuffer err;
    cli::CliEnvironment environment;
    sim::UnitOptions options;
    QMap<QString, sim::UnitOptions> optionsFor;
    QMap<QString, std::shared_ptr<sim::UnitHost>> hosts;
    QList<int> pauses;
    int linesOpened = 0;
    bool shortTimeouts = false;
    std::function<void(UnitSession &)> whenCreated;
};

} // namespace oxa::test
