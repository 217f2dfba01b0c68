// Each command of oxaset-cli through its runner, in-process against simulated units on a virtual clock:
// what reaches the unit's SIM, what is printed, and the exit status, with the unit's refusals, silence
// and a lost line, bad input that sends nothing, and several units at once.
#include "cli/configurationsnapshot.h"
#include "clibench.h"
#include "sim/fault.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace oxa;
using namespace oxa::cli;
using namespace oxa::test;

namespace {

// The unit's eight entries. ADMIN1, ABUTTON1 and PAROXA are keys; the other four apart from VER
// are rows. VER is counted by a read but never kept in a file, so a SIM made from SmallSim.mid(0,
// 7) holds exactly what SmallFile holds.
const Entries SmallSim = {{"ADMIN1", "+420600111222"},
                          {"ABUTTON1", "601"},
                          {"PAROXA", "5#3#1#0#1#7#2#1"},
                          {"M12-1", "555"},
                          {"C246C", "1#0"},
                          {"DETECT", "1"},
                          {"Novak", "+420777000111"},
                          {"VER", "2.41"}};

// The same configuration as a file would hold it.
const QByteArray SmallFile =
    "ADMIN1=+420600111222\r\nABUTTON1=601\r\nPARAMOXA=5#3#1#0#1#7#2#1\r\nM12-1=555\r\n"
    "C246C=1#0\r\nDETECT=1\r\nNovak=+420777000111\r\n";

// Returns an empty string when the file cannot be opened or is written only in part.
QString writeFile(CliBench &bench, const QString &name, const QByteArray &bytes) {
    QFile file(bench.path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

// Lists only the .oxa files lying directly in the backup folder. The list is empty when no folder
// is there, or when a plain file has taken its name.
QStringList backups(CliBench &bench) {
    return QDir(bench.path("backups")).entryList({"*.oxa"}, QDir::Files);
}

} // namespace

class TestCliCommands : public QObject {
    Q_OBJECT
private slots:
    void readKeepsTheUnitInAFile();
    void writesEndInTheSameSim_data();
    void writesEndInTheSameSim();
    void verifyNamesWhatDiffers();
    void diffOfFileAndUnit();
    void uploadRunsTheList();
    void stopAndRun();
    void badInputSendsNothing_data();
    void badInputSendsNothing();
    void noBackupNoWrite();
    void unitFaultsDecideTheStatus_data();
    void unitFaultsDecideTheStatus();
    void severalUnitsAtOnce();
    void backupsOfABatchStayWithTheirUnits();
};

void TestCliCommands::readKeepsTheUnitInAFile() {
    CliBench bench;
    bench.options = unitWith(SmallSim);
    // The summary counts all eight SIM entries, VER included, though the file keeps seven.
    QCOMPARE(bench.run({"read", "sim", "-o", bench.path("unit.oxa")}), ExitStatus::Done);
    QVERIFY2(bench.output().startsWith("sim: Read 8 entries into "), qPrintable(bench.output()));
    const LoadedSnapshot read = loadSnapshot(bench.path("unit.oxa"), CodePageCodec());
    QVERIFY2(read.snapshot, qPrintable(read.error));
    // Key index 0 is ADMIN1. Index 23 below holds the value the SIM names PAROXA.
    QCOMPARE(read.snapshot->keyValues.at(0), QByteArray("+420600111222"));
    QCOMPARE(read.snapshot->keyValues.at(23), QByteArray("5#3#1#0#1#7#2#1"));
    QCOMPARE(read.snapshot->rows.size(), 4); // VER is the unit's own and is not kept
    QVERIFY(backups(bench).isEmpty());       // a read changes nothing and needs no backup

    // To standard output, with the summary on standard error so that the file stays clean.
    QCOMPARE(bench.run({"read", "sim", "-o", "-"}), ExitStatus::Done);
    // The file's lines end in CR LF, and ADMIN1 leads.
    QVERIFY(bench.out.data().startsWith("ADMIN1=+420600111222\r\n"));
    QVERIFY(bench.errors().contains("sim: Read 8 entries"));
}

void TestCliCommands::writesEndInTheSameSim_data() {
    QTest::addColumn<Entries>("start");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("changesOutcome");
    // The starting SIM lacks VER, so it holds the file's seven entries before the change. Only the
    // one edited number differs.
    QTest::newRow("one number changed")
        << SmallSim.mid(0, 7) << QByteArray(SmallFile).replace("Novak=+420777000111", "Novak=+420777000222")
        << "sim: verified: 7 entries, 1 changed";
    QTest::newRow("nothing changed") << SmallSim.mid(0, 7) << SmallFile
                                     << "sim: verified: 7 entries, 0 changed";
    // The unit's VER and a row someone added since go; a key added moves every entry after it.
    QTest::newRow("unit changed elsewhere, key added")
        << (SmallSim + Entries{{"Extra", "123"}}) << SmallFile + "ADMIN2=+420600333444\r\n"
        << "sim: verified: 8 entries, 8 changed";
    // Every entry of the file has to be written, so all seven count as changed.
    QTest::newRow("empty SIM") << Entries{} << SmallFile << "sim: verified: 7 entries, 7 changed";
}

// The whole write and the change-only write of the same file to two units that hold the same: the SIMs
// end up alike, both verified; only what had to change was sent by the second.
void TestCliCommands::writesEndInTheSameSim() {
    QFETCH(Entries, start);
    QFETCH(QByteArray, file);
    QFETCH(QString, changesOutcome);
    CliBench bench;
    bench.options = unitWith(start);
    const QString path = writeFile(bench, "gate.oxa", file);

    // The port "whole" is a second simulated unit built from the same options, so both units start
    // alike. The whole write runs first.
    QCOMPARE(bench.run({"write", "whole", path}), ExitStatus::Done);
    QVERIFY2(bench.output().startsWith("whole: verified: "), qPrintable(bench.output() + bench.errors()));
    // The whole write's 200 ms pauses are counted, then the log is cleared, so the change-only
    // write's pauses are counted alone.
    const qsizetype wholePauses = bench.pauses.count(200);
    bench.pauses.clear();
    QCOMPARE(bench.run({"write", "--changes", "sim", path}), ExitStatus::Done);
    QVERIFY2(bench.output().startsWith(changesOutcome), qPrintable(bench.output() + bench.errors()));
    QCOMPARE(bench.simEntries("sim"), bench.simEntries("whole"));
    QVERIFY(bench.pauses.count(200) < wholePauses);

    const LoadedSnapshot wanted = loadSnapshot(path, CodePageCodec());
    // The SIM gains one entry only in the row whose file adds ADMIN2; count gives 1 there and 0
    // elsewhere.
    QCOMPARE(bench.simEntries("sim").size(),
             7 + wanted.snapshot->keyValues.count(QByteArray("+420600333444")));
    // A backup before each write that changed something.
    const bool changed = !changesOutcome.endsWith(" 0 changed");
    // The whole write keeps a backup even when nothing differs. The change-only write adds one
    // only when it changes something, so "nothing changed" ends with one backup and the rest with
    // two.
    QCOMPARE(backups(bench).size(), changed ? 2 : 1);
    QCOMPARE(bench.output().contains("; backup "), changed);
}

void TestCliCommands::verifyNamesWhatDiffers() {
    CliBench bench;
    bench.options = unitWith(SmallSim.mid(0, 7));
    const QString same = writeFile(bench, "same.oxa", SmallFile);
    QCOMPARE(bench.run({"verify", "sim", same}), ExitStatus::Done);
    // An exact match: nothing is sent to standard error or added to the line.
    QCOMPARE(bench.output(), QString("sim: verified: 7 entries as the file has them\n"));

    // ADMIN2 would go to index 2 and move every entry after it one index on.
    const QString other = writeFile(bench, "other.oxa", SmallFile + "ADMIN2=+420600333444\r\n");
    // A difference ends as Refused, not BadInput, since the file itself was acceptable.
    QCOMPARE(bench.run({"verify", "sim", other}), ExitStatus::Refused);
    QVERIFY2(bench.errors().contains("sim: SIM indexes 2, 3, 4, 5, 6, 7, 8 differ"),
             qPrintable(bench.errors()));
    // A verify only reads; the SIM keeps its seven entries at their indexes.
    QCOMPARE(bench.simEntries(), SmallSim.mid(0, 7)); // nothing written
}

void TestCliCommands::diffOfFileAndUnit() {
    CliBench bench;
    bench.options = unitWith(SmallSim);
    const QString same = writeFile(bench, "same.oxa", SmallFile);
    // "unit:" names a unit side by its port; the other side is a file.
    QCOMPARE(bench.run({"diff", same, "unit:sim"}), ExitStatus::Done);
    QVERIFY2(bench.output().endsWith("and unit:sim hold the same configuration.\n"),
             qPrintable(bench.output()));

    const QString other = writeFile(
        bench, "other.oxa", QByteArray(SmallFile).replace("ABUTTON1=601", "ABUTTON1=602") + "Nova=700\r\n");
    // The unit is side a here, so ABUTTON1 shows the unit's value first. The added row comes after
    // the four kept rows, so it is row 5.
    QCOMPARE(bench.run({"diff", "unit:sim", other}), ExitStatus::Refused);
    QVERIFY2(bench.output().contains("ABUTTON1: \"601\" -> \"602\"\n+ row 5: Nova=700\n"),
             qPrintable(bench.output()));

    // The file is side a here, so the added row counts as only in A. The JSON status 1 goes with
    // Refused.
    QCOMPARE(bench.run({"diff", "--json", other, "unit:sim"}), ExitStatus::Refused);
    const QJsonObject json = QJsonDocument::fromJson(bench.out.data()).object();
    QCOMPARE(json.value("status").toInt(), 1);
    QCOMPARE(json.value("diff").toObject().value("keys").toArray().size(), 1);
    QCOMPARE(json.value("diff").toObject().value("rowsOnlyInA").toArray().size(), 1);

    // Two files need no unit.
    QCOMPARE(bench.run({"diff", same, same}), ExitStatus::Done);
    // Each of the three diffs that named a unit opened one line; the two-file diff opened none.
    QCOMPARE(bench.linesOpened, 3);
}

void TestCliCommands::uploadRunsTheList() {
    CliBench bench;
    bench.options = unitWith(SmallSim);
    // One hundred lines of nine bytes each, 900 bytes in all; the unit must end up holding exactly
    // these bytes.
    const QByteArray script = QByteArray("print 1\r\n").repeated(100);
    writeFile(bench, "oxa.pyo", script);
    // Three list lines give three steps: delete the script, send it, run it. The script and the
    // list share the bench's folder.
    const QString list = writeFile(bench, "list.ifo", "DEL:oxa.pyo\r\noxa.pyo\r\nRUN:oxa.pyo\r\n");
    QCOMPARE(bench.run({"upload", "sim", list}), ExitStatus::Done);
    QCOMPARE(bench.output(), QString("sim: Upload finished: 3 steps\n"));
    QCOMPARE(bench.unit().files().file("oxa.pyo"), script);
}

void TestCliCommands::stopAndRun() {
    CliBench bench;
    bench.options = unitWith(SmallSim);
    QCOMPARE(bench.run({"stop", "sim"}), ExitStatus::Done);
    // A stop also reports reading the SIM's eight entries.
    QCOMPARE(bench.output(), QString("sim: the script is stopped; Read 8 entries\n"));

    // New options reach only ports not yet in hosts, so a fresh port name is used; "sim" would
    // still be the running unit.
    bench.options = unitWith(SmallSim, 40, false);
    QCOMPARE(bench.run({"run", "stopped"}), ExitStatus::Done);
    QCOMPARE(bench.output(), QString("stopped: the unit's script runs\n"));
}

void TestCliCommands::badInputSendsNothing_data() {
    // lineOpened says whether the fault shows up only after a unit was opened.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("lineOpened");
    QTest::addColumn<QString>("said");
    QTest::newRow("a comma in a row") << QByteArray(SmallFile + "Novak,Jan=601\r\n") << false << "a comma";
    QTest::newRow("a quote in a key") << QByteArray("ADMIN1=\"601\r\n") << false << "a double quote";
    // An empty expected text is contained in any error, so only the status and the untouched unit
    // are checked.
    QTest::newRow("binary, no key line") << QByteArray("\x01\x02\x03\x00\xff", 5) << false << "";
    // Found only once the unit said what its SIM holds: the unit is read, nothing is written.
    QTest::newRow("a name too long for the SIM")
        << QByteArray(SmallFile + QByteArray(30, 'N') + "=601\r\n") << true << "Nothing was written";
    // Seven entries plus forty rows exceed the forty indexes the simulated SIM has.
    QTest::newRow("more rows than indexes") << [] {
        QByteArray bytes = SmallFile;
        for (int i = 0; i < 40; ++i)
            bytes += "Row" + QByteArray::number(i) + "=6" + QByteArray::number(i) + "\r\n";
        return bytes;
    }() << true << "Nothing was written";
}

void TestCliCommands::badInputSendsNothing() {
    QFETCH(QByteArray, file);
    QFETCH(bool, lineOpened);
    QFETCH(QString, said);
    // Each file is tried as a change-only and as a whole write, each with a fresh bench, so hosts,
    // counters and backups do not carry over.
    for (const QString &mode : {QString("--changes"), QString()}) {
        CliBench bench;
        bench.options = unitWith(SmallSim);
        const QString path = writeFile(bench, "bad.oxa", file);
        QStringList arguments{"write", "sim", path};
        // The option goes after the file, so its place among the arguments does not matter.
        if (!mode.isEmpty())
            arguments << mode;
        QCOMPARE(bench.run(arguments), ExitStatus::BadInput);
        QVERIFY2(bench.errors().contains(said), qPrintable(bench.errors()));
        QCOMPARE(bench.linesOpened > 0, lineOpened);
        if (lineOpened)
            QCOMPARE(bench.simEntries(), SmallSim);
        // No backup is kept when the write is refused.
        QVERIFY(backups(bench).isEmpty());
    }
    // A missing file is bad input found before any port is opened.
    CliBench missing;
    QCOMPARE(missing.run({"verify", "sim", missing.path("none.oxa")}), ExitStatus::BadInput);
    QCOMPARE(missing.linesOpened, 0);
}

void TestCliCommands::noBackupNoWrite() {
    CliBench bench;
    bench.options = unitWith(SmallSim);
    // The backup folder's place is taken by a file: no backup can be made there.
    writeFile(bench, "backups", "not a folder");
    const QString path = writeFile(bench, "gate.oxa", QByteArray(SmallFile).replace("601", "602"));
    // The refusal names the option that lets the write go on without a backup.
    QCOMPARE(bench.run({"write", "--changes", "sim", path}), ExitStatus::BadInput);
    QVERIFY2(bench.errors().contains("--write-without-backup"), qPrintable(bench.errors()));
    QCOMPARE(bench.simEntries(), SmallSim);

    // With that option the same write goes through and changes the SIM.
    QCOMPARE(bench.run({"write", "--changes", "--write-without-backup", "sim", path}), ExitStatus::Done);
    QVERIFY(bench.simEntries().contains({"ABUTTON1", "602"}));
}

void TestCliCommands::unitFaultsDecideTheStatus_data() {
    QTest::addColumn<bool>("changesOnly");
    // The fault kinds are carried as int so that the data table can hold them.
    QTest::addColumn<int>("fault");
    // Refusals by the unit (ERROR, +CME ERROR) end with status 1; silence and a lost line end with
    // 3.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("whole: ERROR") << false << int(sim::Fault::Kind::Error) << 1 << "answered \"ERROR\"";
    // The 21 given to injectFault below is the number this +CME ERROR reports.
    QTest::newRow("whole: +CME ERROR") << false << int(sim::Fault::Kind::CmeError) << 1 << "+CME ERROR: 21";
    QTest::newRow("whole: silence") << false << int(sim::Fault::Kind::Silent) << 3 << "did not answer";
    QTest::newRow("whole: lost line") << false << int(sim::Fault::Kind::HangUp) << 3 << "stopped working";
    QTest::newRow("changes: ERROR") << true << int(sim::Fault::Kind::Error) << 1 << "answered \"ERROR\"";
    QTest::newRow("changes: silence") << true << int(sim::Fault::Kind::Silent) << 3 << "did not answer";
    QTest::newRow("changes: lost line") << true << int(sim::Fault::Kind::HangUp) << 3 << "stopped working";
}

// A fault at the write's first SIM command: one message naming the entry, and the status says what
// kind of fault it was.
void TestCliCommands::unitFaultsDecideTheStatus() {
    QFETCH(bool, changesOnly);
    QFETCH(int, fault);
    QFETCH(int, status);
    QFETCH(QString, said);
    CliBench bench;
    bench.options = unitWith(SmallSim);
    // The hook waits for the session's first note starting with "SIM". It then injects the fault
    // into the host and disconnects, so only one fault is injected.
    bench.whenCreated = [&bench, fault](UnitSession &session) {
        QObject::connect(&session, &UnitSession::note, &session,
                         [&bench, &session, fault](const QString &note) {
                             if (!note.startsWith("SIM"))
                                 return;
                             // For silence, the write timeout is cut to 1 ms so the run does not
                             // wait out the full timeout.
                             if (fault == int(sim::Fault::Kind::Silent))
                                 session.writeTimeout()->setInterval(1);
                             bench.hosts.value("sim")->injectFault({sim::Fault::Kind(fault), 1000, 21});
                             QObject::disconnect(&session, &UnitSession::note, &session, nullptr);
                         });
    };
    const QString path = writeFile(bench, "gate.oxa", QByteArray(SmallFile).replace("601", "602"));
    QStringList arguments{"write", "sim", path};
    if (changesOnly)
        arguments << "--changes";
    QCOMPARE(int(bench.run(arguments)), status);
    QVERIFY2(bench.errors().contains(said), qPrintable(bench.errors()));
    // The message names where the write stopped, which is the entry it was writing.
    QVERIFY2(bench.errors().startsWith("sim: The write to the unit stopped at "), qPrintable(bench.errors()));
    // A failed write prints no summary on standard output.
    QVERIFY(bench.output().isEmpty());
}

void TestCliCommands::severalUnitsAtOnce() {
    CliBench bench;
    bench.options = unitWith(SmallSim.mid(0, 7));
    // The second unit (its session is made second) refuses whatever it is sent once its backup is kept.
    int created = 0;
    // Sessions are made in port order, so the second one made belongs to port b.
    bench.whenCreated = [&bench, &created](UnitSession &session) {
        if (++created != 2)
            return;
        QObject::connect(&session, &UnitSession::note, &session, [&bench](const QString &note) {
            // The fault comes only after b's backup has been noted, so b still keeps a backup.
            if (note.startsWith("Backup"))
                bench.hosts.value("b")->injectFault({sim::Fault::Kind::Error, 1000, 0});
        });
    };
    const QString path = writeFile(bench, "gate.oxa", QByteArray(SmallFile).replace("601", "602"));
    // One refusing unit makes the whole job Refused, while the other units still finish their
    // writes.
    QCOMPARE(bench.run({"write", "--changes", "--json", "--port", "a", "--port", "b", "--port", "c", path}),
             ExitStatus::Refused);
    const QJsonObject json = QJsonDocument::fromJson(bench.out.data()).object();
    QCOMPARE(json.value("status").toInt(), 1);
    const QJsonArray units = json.value("units").toArray();
    QCOMPARE(units.size(), 3);
    QStringList statuses;
    for (const QJsonValue &unit : units)
        statuses << unit.toObject().value("port").toString() + "=" +
                        QString::number(unit.toObject().value("status").toInt());
    // The units appear in the JSON in the order their ports were given.
    QCOMPARE(statuses, (QStringList{"a=0", "b=1", "c=0"}));
    QCOMPARE(units.at(0).toObject().value("outcome").toString(), QString("verified: 7 entries, 1 changed"));
    QVERIFY(units.at(0).toObject().contains("backup"));
    QVERIFY(bench.simEntries("a").contains({"ABUTTON1", "602"}));
    QVERIFY(bench.simEntries("c").contains({"ABUTTON1", "602"}));
    QVERIFY(!bench.simEntries("b").contains({"ABUTTON1", "602"}));
    // b's backup was kept before its fault, so all three units have one.
    QCOMPARE(backups(bench).size(), 3); // each unit its own
    QVERIFY(bench.errors().contains("b: The write to the unit stopped at writing ABUTTON1"));

    // On a terminal, the units' progress shares one line, which is cleared before the summary.
    bench.environment.progressOnTerminal = true;
    // Clearing hosts gives every port a fresh SIM from the options, so the change is needed again;
    // created is reset so b is again the second session.
    bench.hosts.clear();
    created = 0;
    QCOMPARE(bench.run({"write", "--changes", "--port", "a", "--port", "b", path}), ExitStatus::Refused);
    // A progress line starts with a carriage return, which puts it back over the previous one on
    // the terminal.
    QVERIFY2(bench.errors().contains("\ra: Reading 0 / 40"), qPrintable(bench.errors()));
    QVERIFY2(bench.errors().contains("a: Writing changes 1 / 1 | b: Writing changes 0 / 1"),
             qPrintable(bench.errors()));
    // ESC [K erases the rest of the line before b's message is written.
    QVERIFY(bench.errors().contains("\r\x1b[Kb: The write to the unit stopped"));
    const QString summary = bench.output();
    QVERIFY2(summary.startsWith("a: verified: 7 entries, 1 changed; backup "), qPrintable(summary));
    // The backup path follows "; backup ", which is 9 characters long, and the file must exist.
    QVERIFY(QFile::exists(summary.mid(summary.indexOf("; backup ") + 9).trimmed()));
}

// Twenty-two entrances written in one job, one backup folder: every backup a summary line names is
// there, each unit's its own, although the folder keeps twenty of each unit.
void TestCliCommands::backupsOfABatchStayWithTheirUnits() {
    CliBench bench;
    bench.options = unitWith(SmallSim.mid(0, 7));
    const QString path = writeFile(bench, "gate.oxa", QByteArray(SmallFile).replace("601", "602"));
    QStringList arguments{"write", "--changes"};
    // Twenty-two ports, u1 to u22, each a simulated unit of its own.
    for (int unit = 1; unit <= 22; ++unit)
        arguments << "--port" << QStringLiteral("u%1").arg(unit);
    arguments << path;
    QCOMPARE(bench.run(arguments), ExitStatus::Done);
    // One summary line per unit, each naming its backup.
    const QStringList lines = bench.output().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 22);
    QSet<QString> named;
    for (const QString &line : lines) {
        QVERIFY2(line.contains("; backup "), qPrintable(line));
        const QString backup = line.mid(line.indexOf("; backup ") + 9).trimmed();
        QVERIFY2(QFile::exists(backup), qPrintable(line));
        named << backup;
    }
    // No two units name the same backup file.
    QCOMPARE(named.size(), 22);
    // Each unit has a single backup, well under the twenty per unit the folder keeps, so none is
    // removed.
    QCOMPARE(backups(bench).size(), 22);
}

QTEST_GUILESS_MAIN(TestCliCommands)
#include "tst_cli_commands.moc"
