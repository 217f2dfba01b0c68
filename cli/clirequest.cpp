/*
 * Turns the program's argument list into a checked CliRequest, or into an error or a help or
 * version text to print. configure registers the options of one Options value on a
 * QCommandLineParser. parseCommandLine parses with that parser and maps the first positional
 * argument to a command. It then checks the option and argument rules step by step and returns
 * through usageError at the first one broken. helpText builds the same parser only to render its
 * help, and fileForPort later expands a {port} pattern into one file name per unit.
 */
#include "cli/clirequest.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace oxa::cli {

namespace {

// Every command-line file translates under this one "oxaset-cli" context, so their strings share
// one translation context.
QString tr(const char *text) {
    return QCoreApplication::translate("oxaset-cli", text);
}

// Shown above the option list by --help. Its command list and exit statuses are plain text, so
// they must be kept in step with parseCommandLine and with what the run returns.
const QString Description = QStringLiteral(
    "Reads, writes and checks GSM door-intercom units over a serial line, with the engine of OXAset.\n"
    "\n"
    "Commands:\n"
    "  ports                      the serial ports with what they are, and sim\n"
    "  read PORT -o FILE.oxa      read the unit into a configuration file (\"-\": standard output)\n"
    "  write PORT FILE.oxa        write the whole configuration, then read it back and compare\n"
    "  write --changes PORT FILE.oxa\n"
    "                             read the unit, write only the entries that differ, read back, compare\n"
    "  verify PORT FILE.oxa       whether the unit holds what writing the file would leave on it\n"
    "  diff A B                   two configurations, each a file or unit:PORT\n"
    "  upload PORT LIST.ifo       run an upload list on the unit's module\n"
    "  stop PORT                  stop the unit's script (it is then read)\n"
    "  run PORT                   start the unit's script again\n"
    "\n"
    "PORT is a device path (/dev/ttyUSB0, COM3), a port name (ttyUSB0), or sim (a unit simulated in this\n"
    "program). --port, given several times, runs the job on several units at once; read then needs\n"
    "{port} in the file name. The unit's script is stopped for every job but run, and stays stopped.\n"
    "\n"
    "Exit status: 0 done (and verified), 1 the unit refused a step or a verify or diff found\n"
    "differences, 2 bad usage or bad input: nothing was written (a file the unit's SIM cannot hold is\n"
    "found once the unit is stopped and read), 3 the line was lost, the port could not be opened or\n"
    "the unit went silent.");

// configure registers these exact objects, and parseCommandLine later asks the parser about the
// same objects, so both functions build their own Options and must keep them identical.
struct Options {
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              tr("read: the configuration file to write (\"-\": standard output)."),
                              QStringLiteral("FILE")};
    QCommandLineOption port{QStringLiteral("port"),
                            tr("A unit's port; give it several times for several units."),
                            QStringLiteral("PORT")};
    QCommandLineOption changes{QStringLiteral("changes"),
                               tr("write: send only the entries that differ from what the unit holds.")};
    QCommandLineOption quiet{{QStringLiteral("q"), QStringLiteral("quiet")},
                             tr("No progress and no summary lines; failures still go to standard error.")};
    QCommandLineOption json{QStringLiteral("json"), tr("The results as one JSON object on standard output.")};
    QCommandLineOption verbose{QStringLiteral("verbose"),
                               tr("Also what the session notes (backups, each SIM index written).")};
    QCommandLineOption settings{QStringLiteral("settings"),
                                tr("The settings file to use instead of OXAset's (backups go beside it)."),
                                QStringLiteral("FILE")};
    // "250" is what parser.value returns when --wait is absent; parseCommandLine accepts only 1 to
    // 3600.
    QCommandLineOption wait{QStringLiteral("wait"),
                            tr("How long to wait for the unit's stop or run report (default 250)."),
                            QStringLiteral("SECONDS"), QStringLiteral("250")};
    QCommandLineOption withoutBackup{QStringLiteral("write-without-backup"),
                                     tr("Write even when no backup of the unit can be made.")};
};

void configure(QCommandLineParser &parser, const Options &options) {
    parser.setApplicationDescription(Description);
    // A single dash before a word, such as -quiet, is read as that long option rather than as a
    // bundle of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parseCommandLine checks help, help-all and version by these names, since there are no option
    // objects for them.
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({options.output, options.port, options.changes, options.quiet, options.json,
                       options.verbose, options.settings, options.wait, options.withoutBackup});
    // The positional arguments are listed for the help text only: the parser enforces no count,
    // and parseCommandLine checks them itself.
    parser.addPositionalArgument(QStringLiteral("command"),
                                 tr("ports, read, write, verify, diff, upload, stop or run."));
    parser.addPositionalArgument(QStringLiteral("arguments"), tr("The command's ports and files."),
                                 QStringLiteral("[arguments...]"));
}

// A linear, case-sensitive match over the eight names, so "Read" gives nullopt and then an
// unknown-command error.
std::optional<CliCommand> commandNamed(const QString &name) {
    static const QList<std::pair<QString, CliCommand>> commands = {
        {QStringLiteral("ports"), CliCommand::Ports}, {QStringLiteral("read"), CliCommand::Read},
        {QStringLiteral("write"), CliCommand::Write}, {QStringLiteral("verify"), CliCommand::Verify},
        {QStringLiteral("diff"), CliCommand::Diff},   {QStringLiteral("upload"), CliCommand::Upload},
        {QStringLiteral("stop"), CliCommand::Stop},   {QStringLiteral("run"), CliCommand::Run}};
    for (const auto &[text, command] : commands)
        if (text == name)
            return command;
    return std::nullopt;
}

// How many files each command takes after its ports.
int filesTaken(CliCommand command) {
    // read takes its file from -o, so it counts as taking none here, like stop and run. ports and
    // diff return before this is asked.
    switch (command) {
    case CliCommand::Write:
    case CliCommand::Verify:
    case CliCommand::Upload:
        return 1;
    default:
        return 0;
    }
}

// "unit:/dev/ttyUSB0" gives port "/dev/ttyUSB0" and an empty file. A bare "unit:" leaves both
// fields empty, which parseCommandLine refuses. Any other text is taken as a file path, even one
// that names a port.
DiffOperand diffOperand(const QString &text) {
    static const QString unitPrefix = QStringLiteral("unit:");
    if (text.startsWith(unitPrefix))
        return {{}, text.mid(unitPrefix.size())};
    return {text, {}};
}

ParsedCommandLine usageError(const QString &text) {
    ParsedCommandLine parsed;
    // Every usage error ends with a pointer to --help. request stays empty, so callers see only
    // error.
    parsed.error = text + QLatin1Char('\n') + tr("oxaset-cli --help lists the commands and options.");
    return parsed;
}

} // namespace

// A throwaway parser set up exactly as parseCommandLine sets up its own, so the text matches the
// options accepted.
QString helpText() {
    QCommandLineParser parser;
    Options options;
    configure(parser, options);
    return parser.helpText();
}

// The order of the checks is: parse errors, help, version, command name, option values and the
// options that belong to one command, then the positional arguments of each command.
ParsedCommandLine parseCommandLine(const QStringList &arguments) {
    QCommandLineParser parser;
    Options options;
    configure(parser, options);
    // parse rather than process, so Qt neither prints nor exits by itself. An unknown option or a
    // missing option value becomes a usage error here.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Help wins over everything after it: "oxaset-cli bogus --help" still prints the help and no
    // error.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        ParsedCommandLine shown;
        shown.shownText = parser.helpText();
        return shown;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        ParsedCommandLine shown;
        shown.shownText = QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + '\n';
        return shown;
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(tr("No command was given."));
    // Removing the command leaves only that command's own arguments in positional for the checks
    // below.
    const QString commandName = positional.takeFirst();
    const std::optional<CliCommand> command = commandNamed(commandName);
    if (!command)
        return usageError(tr("Unknown command \"%1\".").arg(commandName));

    CliRequest request;
    request.command = *command;
    request.changesOnly = parser.isSet(options.changes);
    request.quiet = parser.isSet(options.quiet);
    request.json = parser.isSet(options.json);
    request.verbose = parser.isSet(options.verbose);
    request.writeWithoutBackup = parser.isSet(options.withoutBackup);
    request.settingsFile = parser.value(options.settings);
    // toInt fails on "abc" or "2.5" and leaves waitIsNumber false. "0" parses but falls below the
    // range.
    bool waitIsNumber = false;
    request.waitSeconds = parser.value(options.wait).toInt(&waitIsNumber);
    if (!waitIsNumber || request.waitSeconds < 1 || request.waitSeconds > 3600)
        return usageError(tr("--wait takes a number of seconds from 1 to 3600, not \"%1\".")
                              .arg(parser.value(options.wait)));
    // These pairing checks run before the argument counts, so "read PORT --changes" reports
    // --changes, not the missing -o.
    if (request.changesOnly && request.command != CliCommand::Write)
        return usageError(tr("--changes belongs to write."));
    if (parser.isSet(options.output) && request.command != CliCommand::Read)
        return usageError(tr("-o belongs to read."));

    if (request.command == CliCommand::Ports) {
        if (!positional.isEmpty() || parser.isSet(options.port))
            return usageError(tr("ports takes no arguments."));
        // Braced into ParsedCommandLine with request set and both texts empty; the same form is
        // used at each successful return.
        return {request, {}, {}};
    }
    if (request.command == CliCommand::Diff) {
        // diff names its units only through unit: operands, so --port is refused and exactly two
        // operands are required.
        if (positional.size() != 2 || parser.isSet(options.port))
            return usageError(tr("diff takes two configurations, each a file or unit:PORT."));
        request.diffA = diffOperand(positional.at(0));
        request.diffB = diffOperand(positional.at(1));
        // Example: "diff a.oxa unit:" gives diffB with both fields empty, which is refused here.
        for (const DiffOperand &operand : {request.diffA, request.diffB})
            if (operand.file.isEmpty() && operand.port.isEmpty())
                return usageError(tr("diff: unit: needs a port after it (unit:/dev/ttyUSB0, unit:sim)."));
        return {request, {}, {}};
    }

    // The ports: --port values, or the first argument.
    request.ports = parser.values(options.port);
    if (request.ports.isEmpty() && !positional.isEmpty())
        request.ports << positional.takeFirst();
    if (request.ports.isEmpty())
        return usageError(tr("No port was given."));
    // A port of only spaces is refused. Other ports are kept exactly as given, untrimmed.
    for (const QString &port : std::as_const(request.ports))
        if (port.trimmed().isEmpty())
            return usageError(tr("An empty port name was given."));
    // Example: "write PORT" leaves 0 arguments against the 1 it needs, giving "write takes a port
    // and one file.". "stop PORT x" gives "Too many arguments: x.".
    if (positional.size() != filesTaken(request.command))
        return usageError(filesTaken(request.command) == 1
                              ? tr("%1 takes a port and one file.").arg(commandName)
                              : tr("Too many arguments: %1.").arg(positional.join(QLatin1Char(' '))));
    if (filesTaken(request.command) == 1)
        request.file = positional.constFirst();
    // read's file always comes from -o; a positional file was already refused by the count check,
    // since read takes none.
    if (request.command == CliCommand::Read) {
        request.file = parser.value(options.output);
        if (request.file.isEmpty())
            return usageError(tr("read needs -o FILE.oxa (or -o - for standard output)."));
        // Without {port}, every unit would be saved to the same name. This also refuses "-o -"
        // with several ports.
        if (request.ports.size() > 1 && !request.file.contains(QStringLiteral("{port}")))
            return usageError(tr("Several units are read into several files: put {port} into the file name "
                                 "(-o unit-{port}.oxa)."));
    }
    return {request, {}, {}};
}

// Takes the last path part, so "/dev/ttyUSB0" gives "ttyUSB0" and "COM3" stays "COM3". A port
// ending in a separator has an empty file name and is used whole. With pattern "unit-{port}.oxa",
// "/dev/ttyUSB0" gives "unit-ttyUSB0.oxa".
QString fileForPort(const QString &pattern, const QString &port) {
    QString name = QFileInfo(port).fileName();
    if (name.isEmpty())
        name = port;
    // Every character other than a letter, digit, '-', '_' or '.' becomes '_', so a whole-path
    // fallback such as "/dev/" becomes "_dev_".
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    // replace works in place, so it runs on a copy, and every "{port}" in the pattern is replaced.
    QString file = pattern;
    return file.replace(QStringLiteral("{port}"), name);
}

} // namespace oxa::cli
