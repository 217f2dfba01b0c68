// The command-line program's pure parts: what a command line asks for (and what it may not), the
// comparison of two configurations, and where the window's settings are found.
#include "cli/clirequest.h"
#include "cli/clisettings.h"
#include "cli/configurationsnapshot.h"
#include "params/keyentries.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace oxa;
using namespace oxa::cli;

class TestCliParts : public QObject {
    Q_OBJECT
private slots:
    void commandLinesAccepted_data();
    void commandLinesAccepted();
    void commandLinesRefused_data();
    void commandLinesRefused();
    void fileNamedForEachPort();
    void diffNamesKeysAndRows_data();
    void diffNamesKeysAndRows();
    void diffForScripts();
    void settingsOfTheWindow();
    void settingsOfAnInstalledProgram();
};

void TestCliParts::commandLinesAccepted_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("changesOnly");
    // The file column is the -o target for read, the configuration or list file for write, verify
    // and upload, and empty for commands that take none.
    QTest::newRow("read") << QStringList{"read", "/dev/ttyUSB0", "-o", "a.oxa"} << int(CliCommand::Read)
                          << QStringList{"/dev/ttyUSB0"} << "a.oxa" << false;
    QTest::newRow("read to standard output") << QStringList{"read", "sim", "-o", "-"} << int(CliCommand::Read)
                                             << QStringList{"sim"} << "-" << false;
    // The {port} template is kept as given; each port's own file name is made later by
    // fileForPort.
    QTest::newRow("read several units")
        << QStringList{"read", "--port", "a", "--port", "b", "-o", "u-{port}.oxa"} << int(CliCommand::Read)
        << QStringList{"a", "b"} << "u-{port}.oxa" << false;
    QTest::newRow("whole write") << QStringList{"write", "COM3", "gate.oxa"} << int(CliCommand::Write)
                                 << QStringList{"COM3"} << "gate.oxa" << false;
    QTest::newRow("changes, several units")
        << QStringList{"write", "--changes", "--port", "a", "--port", "b", "gate.oxa"}
        << int(CliCommand::Write) << QStringList{"a", "b"} << "gate.oxa" << true;
    QTest::newRow("verify") << QStringList{"verify", "sim", "gate.oxa"} << int(CliCommand::Verify)
                            << QStringList{"sim"} << "gate.oxa" << false;
    QTest::newRow("upload") << QStringList{"upload", "sim", "list.ifo"} << int(CliCommand::Upload)
                            << QStringList{"sim"} << "list.ifo" << false;
    QTest::newRow("stop") << QStringList{"stop", "sim"} << int(CliCommand::Stop) << QStringList{"sim"} << ""
                          << false;
    QTest::newRow("run") << QStringList{"run", "ttyUSB0"} << int(CliCommand::Run) << QStringList{"ttyUSB0"}
                         << "" << false;
    // ports takes no port, and --json does not count as one.
    QTest::newRow("ports") << QStringList{"ports", "--json"} << int(CliCommand::Ports) << QStringList{} << ""
                           << false;
}

void TestCliParts::commandLinesAccepted() {
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QFETCH(QStringList, ports);
    QFETCH(QString, file);
    QFETCH(bool, changesOnly);
    // The parser expects the program name first, as in argv.
    const ParsedCommandLine parsed = parseCommandLine(QStringList{"oxaset-cli"} + arguments);
    QVERIFY2(parsed.request.has_value(), qPrintable(parsed.error));
    QCOMPARE(int(parsed.request->command), command);
    QCOMPARE(parsed.request->ports, ports);
    QCOMPARE(parsed.request->file, file);
    QCOMPARE(parsed.request->changesOnly, changesOnly);
}

void TestCliParts::commandLinesRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing") << QStringList{} << "No command";
    QTest::newRow("unknown command") << QStringList{"format", "sim"} << "Unknown command \"format\"";
    QTest::newRow("unknown option") << QStringList{"read", "sim", "-o", "a.oxa", "--fast"} << "fast";
    QTest::newRow("read without -o") << QStringList{"read", "sim"} << "-o FILE.oxa";
    // Several ports into one plain file name is refused, and the message points to the {port}
    // template.
    QTest::newRow("several units into one file")
        << QStringList{"read", "--port", "a", "--port", "b", "-o", "a.oxa"} << "{port}";
    QTest::newRow("write without a file") << QStringList{"write", "sim"} << "write takes a port and one file";
    QTest::newRow("write without a port") << QStringList{"write"} << "No port";
    QTest::newRow("too many arguments") << QStringList{"stop", "sim", "extra"} << "Too many arguments: extra";
    QTest::newRow("--changes elsewhere") << QStringList{"verify", "--changes", "sim", "a.oxa"} << "--changes";
    QTest::newRow("-o elsewhere") << QStringList{"write", "sim", "a.oxa", "-o", "b.oxa"}
                                  << "-o belongs to read";
    QTest::newRow("diff with one side") << QStringList{"diff", "a.oxa"} << "two configurations";
    QTest::newRow("diff unit without a port") << QStringList{"diff", "a.oxa", "unit:"} << "needs a port";
    QTest::newRow("wait not a number") << QStringList{"stop", "sim", "--wait", "soon"} << "--wait";
    // A pause of zero is refused just like text that is not a number.
    QTest::newRow("wait zero") << QStringList{"stop", "sim", "--wait", "0"} << "--wait";
    // A port of only a space counts as empty.
    QTest::newRow("empty port") << QStringList{"stop", "--port", " "} << "empty port";
}

void TestCliParts::commandLinesRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const ParsedCommandLine parsed = parseCommandLine(QStringList{"oxaset-cli"} + arguments);
    QVERIFY(!parsed.request.has_value());
    QVERIFY2(parsed.error.contains(said), qPrintable(parsed.error));
    // Every refusal also points the user to --help.
    QVERIFY(parsed.error.contains("--help"));
}

void TestCliParts::fileNamedForEachPort() {
    // Only the last part of a device path is used: /dev/ttyUSB0 gives ttyUSB0.
    QCOMPARE(fileForPort("unit-{port}.oxa", "/dev/ttyUSB0"), QString("unit-ttyUSB0.oxa"));
    QCOMPARE(fileForPort("unit-{port}.oxa", "COM3"), QString("unit-COM3.oxa"));
    // A port's name never leads the file elsewhere.
    QCOMPARE(fileForPort("{port}.oxa", "../x y"), QString("x_y.oxa"));
}

namespace {

// keyValues gets one slot for each key in kWriteOrderKeys, so any key index can be set; keys not
// given stay empty.
ConfigurationSnapshot snapshot(const QList<std::pair<int, QByteArray>> &keys, const QList<WriteRow> &rows) {
    ConfigurationSnapshot s;
    s.keyValues.resize(qsizetype(kWriteOrderKeys.size()));
    for (const auto &[key, value] : keys)
        s.keyValues[key] = value;
    s.rows = rows;
    return s;
}

const QList<WriteRow> Rows = {{"Novak", "601"}, {"Dvorak", "602"}, {"Svoboda", "603"}, {"Cerny", "604"}};

} // namespace

void TestCliParts::diffNamesKeysAndRows_data() {
    QTest::addColumn<QList<WriteRow>>("rowsB");
    QTest::addColumn<QByteArray>("admin2B");
    QTest::addColumn<QString>("expected");
    // Index 1 is ADMIN2. An empty value prints as "(empty)", and equal sides give only the one
    // "same" line.
    QTest::newRow("same") << Rows << QByteArray() << "a and b hold the same configuration.\n";
    QTest::newRow("a key set") << Rows << QByteArray("+420600999888")
                               << "--- a\n+++ b\nADMIN2: (empty) -> \"+420600999888\"\n";
    // A changed number shows as a removal and an addition at the same row.
    QTest::newRow("a row changed in the middle")
        << QList<WriteRow>{Rows[0], {"Dvorak", "612"}, Rows[2], Rows[3]} << QByteArray()
        << "--- a\n+++ b\n- row 2: Dvorak=602\n+ row 2: Dvorak=612\n";
    // The removal is numbered as in a (row 2); the addition is numbered as in b (row 4).
    QTest::newRow("a row removed, one added at the end")
        << QList<WriteRow>{Rows[0], Rows[2], Rows[3], {"Novy", "605"}} << QByteArray()
        << "--- a\n+++ b\n- row 2: Dvorak=602\n+ row 4: Novy=605\n";
    // Moving the last row to the front shows as one row added at 1 and one removed at 4, not as
    // four changed rows.
    QTest::newRow("rows moved") << QList<WriteRow>{Rows[3], Rows[0], Rows[1], Rows[2]} << QByteArray()
                                << "--- a\n+++ b\n+ row 1: Cerny=604\n- row 4: Cerny=604\n";
}

void TestCliParts::diffNamesKeysAndRows() {
    QFETCH(QList<WriteRow>, rowsB);
    QFETCH(QByteArray, admin2B);
    const ConfigurationSnapshot a = snapshot({{0, "+420600111222"}}, Rows);
    // Both sides share ADMIN1 at index 0; only ADMIN2 and the rows change between cases.
    const ConfigurationSnapshot b = snapshot({{0, "+420600111222"}, {1, admin2B}}, rowsB);
    const ConfigurationDiff diff = diffConfigurations(a, b);
    QFETCH(QString, expected);
    QCOMPARE(describeDiff(diff, "a", "b", CodePageCodec()), expected);
}

void TestCliParts::diffForScripts() {
    // The name's bytes are in a single-byte code page, and the unit has no rows, so the row is
    // only in A.
    const ConfigurationSnapshot a = snapshot({{23, "5#3#1"}}, {{"\x8A"
                                                                "ebesta",
                                                                "601"}});
    const ConfigurationSnapshot b = snapshot({{23, "5#3#2"}}, {});
    const QJsonObject json =
        diffJson(diffConfigurations(a, b), "a.oxa", "unit:sim", *CodePageCodec::forName("windows-1250"));
    QCOMPARE(json.value("same").toBool(), false);
    const QJsonArray keys = json.value("keys").toArray();
    QCOMPARE(keys.size(), 1);
    // Key index 23 is named PAROXA in the JSON, and each side's value is given as text.
    QCOMPARE(keys.first().toObject().value("key").toString(), QString("PAROXA"));
    QCOMPARE(keys.first().toObject().value("b").toString(), QString("5#3#2"));
    // Names are shown in the code page they were written in.
    QCOMPARE(json.value("rowsOnlyInA").toArray().first().toObject().value("name").toString(),
             QString::fromUtf8("Šebesta"));
    QVERIFY(json.value("rowsOnlyInB").toArray().isEmpty());
}

void TestCliParts::settingsOfTheWindow() {
    QTemporaryDir program, user;
    // Beside the programs while the window can save there.
    SettingsFiles location = windowSettingsFiles(program.path(), user.path());
    QCOMPARE(location.read, program.filePath("OXAset.ini"));
    QCOMPARE(location.save, location.read);
    QFile ini(location.read);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Two sections differ only in case, and so do the two name keys under them. The quoted
    // "cp1251" is the one that counts, and WaitSer is written in hex: 0x10 is 16.
    ini.write("[codepage]\nname=\"cp1251\"\nName=1250\n[Form]\nWaitSer=0x10\n");
    ini.close();
    CliSettings settings = readCliSettings(location, QLocale(QLocale::English));
    QCOMPARE(settings.codePage.name(), QByteArray("windows-1251")); // the first line of a key counts
    QCOMPARE(settings.uploadPause, 16);
    // The backup folder lies beside the settings file that is read.
    QCOMPARE(settings.backupFolder, program.filePath("backups"));
    QVERIFY(settings.problems.isEmpty());

    // A value the window would not take is said, and the language's code page used.
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Code page 437 is not taken, so the Czech locale's windows-1250 is used. WaitSer 90000
    // becomes 60000, and each value is reported as a problem, two in all.
    ini.write("[CodePage]\nName=437\n[Form]\nWaitSer=90000\n");
    ini.close();
    settings = readCliSettings(location, QLocale(QLocale::Czech));
    QCOMPARE(settings.codePage.name(), QByteArray("windows-1250"));
    QCOMPARE(settings.uploadPause, 60000);
    QCOMPARE(settings.problems.size(), 2);

    // Where the window cannot save beside the program, it keeps its own file in the user's folder.
    QFile::setPermissions(program.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    location = windowSettingsFiles(program.path(), user.path());
    QFile::setPermissions(program.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (location.save == location.read && location.read == program.filePath("OXAset.ini"))
        QSKIP("the folder stays writable (run as root)");
    QCOMPARE(location.save, user.filePath("OXAset/OXAset.ini"));
    QCOMPARE(location.read, program.filePath("OXAset.ini"));
}

// An installed program keeps its settings in the user's folder, also where it could write beside itself
// (an administrator's run): the user's file is read first, the one beside the program for the rest.
void TestCliParts::settingsOfAnInstalledProgram() {
    QTemporaryDir prefix, user;
    // Builds a prefix with bin and a manual page under share/man/man1, the layout this test treats
    // as an installed program.
    QVERIFY(QDir(prefix.path()).mkpath("bin") && QDir(prefix.path()).mkpath("share/man/man1"));
    QFile page(prefix.filePath("share/man/man1/OXAset.1"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    const QString beside = prefix.filePath("bin/OXAset.ini");
    QFile besideFile(beside);
    QVERIFY(besideFile.open(QIODevice::WriteOnly));
    besideFile.write("[CodePage]\nName=1251\n[Form]\nWaitSer=90000\n");
    besideFile.close();

    SettingsFiles files = windowSettingsFiles(prefix.filePath("bin"), user.path());
    QCOMPARE(files.read, beside);
    QCOMPARE(files.save, user.filePath("OXAset/OXAset.ini"));
    // With no file of the user's own yet, the file beside the program is read: 90000 gives 60000,
    // and backups go under the user's folder.
    QCOMPARE(readCliSettings(files, QLocale(QLocale::English)).uploadPause, 60000);
    QCOMPARE(readCliSettings(files, QLocale(QLocale::English)).backupFolder, user.filePath("OXAset/backups"));

    QVERIFY(QDir(user.path()).mkpath("OXAset"));
    QFile own(files.save);
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("[Form]\nWaitSer=16\n");
    own.close();
    // Once the user's file exists, it is read first, and the file beside the program becomes the
    // fallback for keys it lacks.
    files = windowSettingsFiles(prefix.filePath("bin"), user.path());
    QCOMPARE(files.read, user.filePath("OXAset/OXAset.ini"));
    QCOMPARE(files.fallback, beside);
    const CliSettings settings = readCliSettings(files, QLocale(QLocale::English));
    QCOMPARE(settings.uploadPause, 16);                             // the user's own
    QCOMPARE(settings.codePage.name(), QByteArray("windows-1251")); // beside the program
    QVERIFY(settings.problems.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliParts)
#include "tst_cli_parts.moc"
