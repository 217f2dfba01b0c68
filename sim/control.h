#pragma once

#include "sim/fault.h"
#include "sim/simcard.h"
#include "sim/unit.h"

#include <QByteArray>
#include <QString>

namespace oxa::sim {

// A control line of the command-line simulator: what a pseudo-terminal cannot carry (DTR) and what a
// test or a person wants to see or break.
struct ControlLine {
    enum class Kind { Empty, Dtr, Dump, Files, File, State, Fault, Reboot, Help, Quit, Invalid };

    Kind kind = Kind::Empty;
    bool dtr = false;
    QByteArray fileName; // File: which file
    Fault fault;
    QString error; // Invalid: why
};

// "dtr 1", "dtr 0", "dump", "files", "file <name>", "state", "fault <spec>", "reboot", "help", "quit".
ControlLine parseControlLine(const QByteArray &line);

QByteArray controlHelp();

// Every used entry as "index,number,name", one a line, then "end".
QByteArray dumpText(const SimCard &sim);
// Every stored file as "name,size", then "end".
QByteArray filesText(const FileStore &files);
// One stored file's bytes in hex on one line (any byte survives the line-based control output), then
// "end"; only "end" when there is no such file.
QByteArray fileText(const FileStore &files, const QByteArray &name);
// "script running dtr 0 echo 1" and so on.
QByteArray stateText(const Unit &unit);

} // namespace oxa::sim
