#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace oxa::cli {

enum class CliCommand { Ports, Read, Write, Verify, Diff, Upload, Stop, Run };

// One side of `diff`: a configuration file, or a unit read on a port ("unit:PORT").
struct DiffOperand {
    QString file;
    QString port; // not empty: the unit on this port
    bool isUnit() const { return !port.isEmpty(); }
};

// What the command line asks for, checked: every command has the ports and files it needs.
struct CliRequest {
    CliCommand command = CliCommand::Ports;
    QStringList ports;
    // read: the file written (-o, "-" for standard output); write, verify: the configuration file;
    // upload: the upload list.
    QString file;
    DiffOperand diffA;
    DiffOperand diffB;
    bool changesOnly = false;
    bool quiet = false;
    bool json = false;
    bool verbose = false;
    bool writeWithoutBackup = false;
    int waitSeconds = 250;
    QString settingsFile; // empty: the program's own settings file
};

struct ParsedCommandLine {
    std::optional<CliRequest> request;
    QString error;     // bad usage: what is wrong, for standard error
    QString shownText; // --help or --version: what to print on standard output, then exit 0
};

// The options as --help lists them, and the commands below them.
QString helpText();

// `arguments` as main() gets them, the program's name first.
ParsedCommandLine parseCommandLine(const QStringList &arguments);

// The file name for the unit on `port` when several units are read into files named by `pattern`
// ("{port}" stands for the port's last path part).
QString fileForPort(const QString &pattern, const QString &port);

} // namespace oxa::cli
