#pragma once

#include "cli/clirequest.h"
#include "cli/clisettings.h"
#include "cli/exitstatus.h"
#include "cli/portlisting.h"

#include <QIODevice>

#include <functional>
#include <memory>

namespace oxa {
class PauseTimer;
class PortLayer;
class UnitSession;
} // namespace oxa

namespace oxa::cli {

// Where the command-line program meets the world: the production one opens real ports and the
// in-process simulated unit with real time; tests give simulated units on a virtual clock.
struct CliEnvironment {
    // The production environment keeps its files and clock in a derived type, deleted through this one.
    virtual ~CliEnvironment() = default;
    // The line to the unit on `port` (opened on first use; "sim" is the simulated unit).
    std::function<std::unique_ptr<PortLayer>(const QString &port)> openLine;
    // The protocol's pauses for one unit's session; `context` lives as long as the session.
    std::function<std::unique_ptr<PauseTimer>(QObject *context)> makePauses;
    std::function<QList<PortDescription>()> listPorts;
    // Called once for each session before it starts (tests shorten its time-outs).
    std::function<void(UnitSession &session)> sessionCreated;
    std::function<qint64()> nowMs;
    CliSettings settings;
    QIODevice *out = nullptr;
    QIODevice *err = nullptr;
    // Standard error is a terminal: progress is shown there.
    bool progressOnTerminal = false;
};

// The production environment: real ports, the simulated unit as "sim", real time, standard output and
// error, and the settings of OXAset beside `programPath` (or the --settings file).
std::unique_ptr<CliEnvironment> productionEnvironment(const CliRequest &request, const QString &programPath);

// Runs the request to its end (an event loop turns meanwhile) and returns the exit status.
ExitStatus runCommandLine(const CliRequest &request, CliEnvironment &environment);

} // namespace oxa::cli
