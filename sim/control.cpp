/*
 * Parses the simulator's stdin control lines into ControlLine values and formats the text answers
 * for them. parseControlLine matches the first word against the commands; only fault delegates
 * further, to parseFault. The text builders read a SimCard, a FileStore or a Unit, and each list
 * ends with an "end" line so a reader knows where the output stops.
 */
#include "sim/control.h"

namespace oxa::sim {

ControlLine parseControlLine(const QByteArray &line) {
    // simplified() trims and collapses whitespace, and only the first word is lowercased, so "
    // DTR   1 " matches dtr while a file name keeps its letter case.
    const QByteArray text = line.simplified();
    ControlLine control;
    const qsizetype space = text.indexOf(' ');
    const QByteArray word = (space < 0 ? text : text.left(space)).toLower();
    const QByteArray rest = space < 0 ? QByteArray() : text.mid(space + 1);
    // The split is done before this check, but on empty text the word and rest are empty anyway;
    // the kind stays Empty.
    if (text.isEmpty())
        return control;
    // Only exactly "1" or "0" counts; "dtr 2" or a bare "dtr" falls through to Invalid.
    if (word == "dtr" && (rest == "1" || rest == "0")) {
        control.kind = ControlLine::Kind::Dtr;
        control.dtr = rest == "1";
        return control;
    }
    // A line starting with fault always returns here, either as a Fault or as Invalid carrying
    // parseFault's own message.
    if (word == "fault") {
        QString error;
        if (const std::optional<Fault> fault = parseFault(rest, &error)) {
            control.kind = ControlLine::Kind::Fault;
            control.fault = *fault;
        } else {
            control.kind = ControlLine::Kind::Invalid;
            control.error = error;
        }
        return control;
    }
    if (word == "file" && !rest.isEmpty()) {
        control.kind = ControlLine::Kind::File;
        control.fileName = rest;
        return control;
    }
    // The remaining commands take no argument, so "dump all" is Invalid.
    if (rest.isEmpty()) {
        if (word == "dump")
            control.kind = ControlLine::Kind::Dump;
        else if (word == "files")
            control.kind = ControlLine::Kind::Files;
        else if (word == "state")
            control.kind = ControlLine::Kind::State;
        else if (word == "reboot")
            control.kind = ControlLine::Kind::Reboot;
        else if (word == "help")
            control.kind = ControlLine::Kind::Help;
        else if (word == "quit")
            control.kind = ControlLine::Kind::Quit;
        // The kind is still Empty only when the word matched none of them.
        if (control.kind != ControlLine::Kind::Empty)
            return control;
    }
    control.kind = ControlLine::Kind::Invalid;
    control.error = QStringLiteral("unknown control line \"%1\"; try help").arg(QString::fromLatin1(text));
    return control;
}

// The fault line is built from faultUsage(), so it lists what parseFault accepts.
QByteArray controlHelp() {
    return "dtr 1 | dtr 0          raise or lower the DTR line\n"
           "dump                   every used SIM entry as index,number,name, then end\n"
           "files                  the module's files as name,size, then end\n"
           "file NAME              one file's bytes in hex, then end\n"
           "state                  script state, DTR and echo\n"
           "fault " +
           faultUsage().toLatin1() +
           "\n"
           "reboot                 restart the module\n"
           "quit                   end the simulator\n";
}

QByteArray dumpText(const SimCard &sim) {
    QByteArray text;
    for (const IndexedEntry &used : sim.usedEntries())
        text += QByteArray::number(used.index) + ',' + used.entry.number + ',' + used.entry.name + '\n';
    return text + "end\n";
}

QByteArray filesText(const FileStore &files) {
    QByteArray text;
    for (const QByteArray &name : files.names())
        text += name + ',' + QByteArray::number(files.file(name)->size()) + '\n';
    return text + "end\n";
}

QByteArray fileText(const FileStore &files, const QByteArray &name) {
    const std::optional<QByteArray> bytes = files.file(name);
    // Hex doubles the length: the bytes "AB" print as "4142", followed by "end" on its own line.
    return bytes ? bytes->toHex() + "\nend\n" : QByteArray("end\n");
}

QByteArray stateText(const Unit &unit) {
    QByteArray script;
    switch (unit.scriptState()) {
    case ScriptState::Rebooting:
        script = "rebooting";
        break;
    case ScriptState::Running:
        script = "running";
        break;
    case ScriptState::Stopping:
        script = "stopping";
        break;
    case ScriptState::Stopped:
        script = "stopped";
        break;
    }
    // Booleans print as 1 or 0, for example "script running dtr 1 echo 0 variant classic".
    return "script " + script + " dtr " + QByteArray::number(unit.dtr()) + " echo " +
           QByteArray::number(unit.echo()) + " variant " +
           (unit.variant() == Variant::Lte ? "lte" : "classic") + '\n';
}

} // namespace oxa::sim
