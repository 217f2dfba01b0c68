// The built oxaset-cli as a user runs it: its help and usage errors, the in-process simulated unit
// ("sim"), and oxasim on a pseudo-terminal through the real serial-port code (read, diff, write, verify,
// upload, stop and run), with a refusal, a unit that never answers and a lost line. Exit statuses,
// what is printed and what the unit holds afterwards are checked.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Ran {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

QString program(const char *name) {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

// The settings file of each run lies in `folder`, and so do its backups.
Ran runCli(const QStringList &arguments, const QTemporaryDir &folder, int timeoutMs = 60000) {
    QProcess cli;
    cli.start(program("oxaset-cli"), QStringList{"--settings", folder.filePath("OXAset.ini")} + arguments);
    Ran ran;
    if (!cli.waitForFinished(timeoutMs)) {
        cli.kill();
        cli.waitForFinished();
        return ran;
    }
    ran.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    ran.out = cli.readAllStandardOutput();
    ran.err = cli.readAllStandardError();
    return ran;
}

#ifdef Q_OS_UNIX
// oxasim on a pseudo-terminal; its control input takes "dump", "files", "state", "fault ...", "quit".
class Simulator {
public:
    bool start(const QStringList &arguments) {
        m_process.start(program("oxasim"), arguments);
        if (!m_process.waitForStarted() || !m_process.waitForReadyRead(5000))
            return false;
        const QByteArray first = m_process.readLine().trimmed();
        m_slave = QString::fromLocal8Bit(first.mid(4));
        return first.startsWith("PTY ");
    }
    QString slave() const { return m_slave; }
    void control(const QByteArray &line) {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(1000);
    }
    QByteArray dump() { return listing("dump"); }
    QByteArray files() { return listing("files"); }
    // The file's bytes as the unit stored them; nullopt when it holds no such file.
    std::optional<QByteArray> file(const QByteArray &name) {
        const QByteArray hex = listing("file " + name);
        if (hex.isEmpty())
            return std::nullopt;
        return QByteArray::fromHex(hex.chopped(1));
    }
    // "script running dtr 0 echo 1 variant classic".
    QByteArray state() {
        m_process.readAllStandardOutput();
        control("state");
        const QDeadlineTimer deadline(5000);
        while (!m_process.canReadLine() && !deadline.hasExpired())
            m_process.waitForReadyRead(100);
        return m_process.readLine().trimmed();
    }
    ~Simulator() {
        if (m_process.state() == QProcess::Running) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    // The lines a listing control line answers, up to its "end" line.
    QByteArray listing(const QByteArray &line) {
        m_process.readAllStandardOutput();
        control(line);
        QByteArray text;
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            while (m_process.canReadLine()) {
                const QByteArray read = m_process.readLine();
                if (read == "end\n")
                    return text;
                text += read;
            }
            m_process.waitForReadyRead(100);
        }
        return text + "(no end of the listing)";
    }

    QProcess m_process;
    QString m_slave;
};

// Runs oxaset-cli and, once its standard error shows `cue`, tells the simulator `control`.
Ran runCliWithCue(const QStringList &arguments, const QTemporaryDir &folder, const QByteArray &cue,
                  Simulator &simulator, const QByteArray &control) {
    QProcess cli;
    cli.setReadChannel(QProcess::StandardError);
    cli.start(program("oxaset-cli"), QStringList{"--settings", folder.filePath("OXAset.ini")} + arguments);
    Ran ran;
    bool told = false;
    for (int i = 0; i < 600 && cli.state() != QProcess::NotRunning; ++i) {
        cli.waitForReadyRead(100);
        ran.err += cli.readAllStandardError();
        if (!told && ran.err.contains(cue)) {
            simulator.control(control);
            told = true;
        }
    }
    if (!cli.waitForFinished(60000))
        cli.kill();
    ran.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    ran.out = cli.readAllStandardOutput();
    ran.err += cli.readAllStandardError();
    return ran;
}
#endif

} // namespace

class TestCliProcess : public QObject {
    Q_OBJECT
private slots:
    void helpAndUsage();
    void simulatedUnitInProcess();
    void unitOnPseudoTerminal();
    void refusalAndLostLineOnPseudoTerminal_data();
    void refusalAndLostLineOnPseudoTerminal();
    void silentUnitOnPseudoTerminal();
    void uploadOnPseudoTerminal();
    void runOnPseudoTerminal();
};

void TestCliProcess::helpAndUsage() {
    QTemporaryDir folder;
    Ran ran = runCli({"--help"}, folder);
    QCOMPARE(ran.exitCode, 0);
    for (const char *listed : {"write --changes PORT FILE.oxa", "diff A B", "--port <PORT>", "Exit status"})
        QVERIFY2(ran.out.contains(listed), listed);
    ran = runCli({"--version"}, folder);
    QCOMPARE(ran.out, QByteArray("oxaset-cli " OXA_TEST_VERSION "\n"));

    ran = runCli({"write", "sim"}, folder);
    QCOMPARE(ran.exitCode, 2);
    QVERIFY2(ran.err.contains("write takes a port and one file"), ran.err.constData());
    QVERIFY(ran.out.isEmpty());
}

void TestCliProcess::simulatedUnitInProcess() {
    QTemporaryDir folder;
    Ran ran = runCli({"ports", "--json"}, folder);
    QCOMPARE(ran.exitCode, 0);
    const QJsonArray ports = QJsonDocument::fromJson(ran.out).object().value("ports").toArray();
    QVERIFY(!ports.isEmpty());
    QCOMPARE(ports.last().toObject().value("port").toString(), QString("sim"));

    // The simulated unit at the line's real speed: script running, stopped, read whole.
    ran = runCli({"read", "sim", "-o", folder.filePath("sim.oxa")}, folder);
    QVERIFY2(ran.exitCode == 0, ran.err.constData());
    QVERIFY2(ran.out.startsWith("sim: Read "), ran.out.constData());
    QFile file(folder.filePath("sim.oxa"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("ADMIN1="));

    // A file that names nothing a unit holds is refused before any port is opened.
    ran = runCli({"write", "sim", folder.filePath("missing.oxa")}, folder);
    QCOMPARE(ran.exitCode, 2);
}

void TestCliProcess::unitOnPseudoTerminal() {
#ifndef Q_OS_UNIX
    QSKIP("the simulator serves pseudo-terminals on POSIX systems only");
#else
    Simulator simulator;
    QVERIFY(simulator.start({"--instant", "--stopped", "--size", "40"}));
    QTemporaryDir folder;
    const QString unitFile = folder.filePath("unit.oxa");
    Ran ran = runCli({"read", simulator.slave(), "-o", unitFile}, folder);
    QVERIFY2(ran.exitCode == 0, ran.err.constData());

    // One number changed in the file: only its index is written, and the read-back is compared.
    QFile file(unitFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype admin = bytes.indexOf("ADMIN1=");
    QVERIFY(admin >= 0);
    const qsizetype end = bytes.indexOf("\r\n", admin);
    bytes.replace(admin, end - admin, "ADMIN1=+420600999888");
    const QString changed = folder.filePath("changed.oxa");
    QFile out(changed);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    ran = runCli({"diff", "--json", changed, "unit:" + simulator.slave()}, folder);
    QCOMPARE(ran.exitCode, 1);
    const QJsonArray keys =
        QJsonDocument::fromJson(ran.out).object().value("diff").toObject().value("keys").toArray();
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.first().toObject().value("key").toString(), QString("ADMIN1"));

    ran = runCli({"write", "--changes", simulator.slave(), changed}, folder);
    QVERIFY2(ran.exitCode == 0, ran.err.constData());
    QVERIFY2(ran.out.contains(": verified: ") && ran.out.contains(" entries, ") &&
                 ran.out.contains("; backup "),
             ran.out.constData());
    QVERIFY2(simulator.dump().contains("1,+420600999888,ADMIN1"), "the unit does not hold the change");

    ran = runCli({"verify", simulator.slave(), changed}, folder);
    QVERIFY2(ran.exitCode == 0, ran.err.constData());
    ran = runCli({"verify", simulator.slave(), unitFile}, folder);
    QCOMPARE(ran.exitCode, 1);
    QVERIFY2(ran.err.contains("SIM indexes 1 differ"), ran.err.constData());
    QCOMPARE(QDir(folder.filePath("backups")).entryList({"*.oxa"}, QDir::Files).size(), 1);
#endif
}

void TestCliProcess::refusalAndLostLineOnPseudoTerminal_data() {
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("refusal") << QByteArray("fault error 1000") << 1 << QString("the unit answered \"ERROR\"");
    // Qt SerialPort mostly sees no error when the far end of a pseudo-terminal goes away: the loss shows
    // as a unit that stopped answering, after the write's time-out. Sometimes the next read fails with
    // an I/O error first, and the port is reported as gone.
    QTest::newRow("lost line") << QByteArray("fault hangup") << 3
                               << QString("did not answer within 10 s|The serial port \\S+ stopped working");
}

// The whole write runs (its 200 ms pauses are real); at its third index the unit refuses, or the line
// goes away.
void TestCliProcess::refusalAndLostLineOnPseudoTerminal() {
#ifndef Q_OS_UNIX
    QSKIP("the simulator serves pseudo-terminals on POSIX systems only");
#else
    QFETCH(QByteArray, fault);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    Simulator simulator;
    QVERIFY(simulator.start({"--instant", "--stopped", "--size", "40"}));
    QTemporaryDir folder;
    const QString unitFile = folder.filePath("unit.oxa");
    QCOMPARE(runCli({"read", simulator.slave(), "-o", unitFile}, folder).exitCode, 0);
    const Ran ran = runCliWithCue({"write", "--verbose", simulator.slave(), unitFile}, folder, ": SIM3\n",
                                  simulator, fault);
    QCOMPARE(ran.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(ran.err).contains(QRegularExpression(said)), ran.err.constData());
    QVERIFY2(ran.err.contains("What the unit held before this write is kept in"), ran.err.constData());
    QVERIFY(ran.out.isEmpty());
#endif
}

// A pseudo-terminal carries no DTR: a unit whose script runs never stops, and the wait ends with a word.
void TestCliProcess::silentUnitOnPseudoTerminal() {
#ifndef Q_OS_UNIX
    QSKIP("the simulator serves pseudo-terminals on POSIX systems only");
#else
    Simulator simulator;
    QVERIFY(simulator.start({"--instant", "--size", "40"}));
    QTemporaryDir folder;
    const Ran ran = runCli({"stop", "--wait", "1", "--json", simulator.slave()}, folder);
    QCOMPARE(ran.exitCode, 3);
    QVERIFY2(ran.err.contains("did not report that its script stopped") && ran.err.contains("dtr 1"),
             ran.err.constData());
    const QJsonObject json = QJsonDocument::fromJson(ran.out).object();
    QCOMPARE(json.value("status").toInt(), 3);
    QCOMPARE(json.value("units").toArray().first().toObject().value("status").toInt(), 3);
#endif
}

// A list that deletes the unit's script, writes a new one, sends a voice file and makes the new script
// the one the module starts. The script holds every byte value, line ends and the "+++" escape among
// them: the real serial port and the pseudo-terminal must carry each of them as it is.
void TestCliProcess::uploadOnPseudoTerminal() {
#ifndef Q_OS_UNIX
    QSKIP("the simulator serves pseudo-terminals on POSIX systems only");
#else
    Simulator simulator;
    QVERIFY(simulator.start({"--instant", "--stopped", "--size", "40"}));
    QTemporaryDir folder;
    QByteArray script("\x03\xf3\x0d\x0a+++\r\nAT\r\n", 13);
    for (int byte = 0; byte < 256; ++byte)
        script.append(char(byte));
    const QByteArray voice = QByteArray("#!AMR\n").append(QByteArray(300, '\x3c'));
    const QList<std::pair<QString, QByteArray>> written = {
        {"greeting.pyo", script},
        {"bell.amr", voice},
        {"list.ifo", "DEL:oxa.pyo\r\ngreeting.pyo\r\nASEND:bell.amr\r\nRUN:greeting.pyo\r\n"}};
    for (const auto &[name, bytes] : written) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    const Ran ran = runCli({"upload", simulator.slave(), folder.filePath("list.ifo")}, folder);
    QVERIFY2(ran.exitCode == 0, ran.err.constData());
    QCOMPARE(ran.out, simulator.slave().toLocal8Bit() + ": Upload finished: 4 steps\n");
    QCOMPARE(simulator.files(), QByteArray("bell.amr,306\ngreeting.pyo,269\n"));
    QCOMPARE(simulator.file("greeting.pyo"), script);
    QCOMPARE(simulator.file("bell.amr"), voice);
    // The script it deleted was the one the module started: a restart runs one only because the list
    // chose the new one.
    simulator.control("reboot");
    const QByteArray restarted = simulator.state();
    QVERIFY2(restarted.startsWith("script running "), restarted.constData());
#endif
}

// A stopped unit is started again: the module restarts, its script reports, and runs.
void TestCliProcess::runOnPseudoTerminal() {
#ifndef Q_OS_UNIX
    QSKIP("the simulator serves pseudo-terminals on POSIX systems only");
#else
    Simulator simulator;
    QVERIFY(simulator.start({"--instant", "--stopped", "--size", "40"}));
    const QByteArray before = simulator.state();
    QVERIFY2(before.startsWith("script stopped "), before.constData());
    QTemporaryDir folder;
    const Ran ran = runCli({"run", simulator.slave()}, folder);
    QVERIFY2(ran.exitCode == 0, ran.err.constData());
    QCOMPARE(ran.out, simulator.slave().toLocal8Bit() + ": the unit's script runs\n");
    const QByteArray after = simulator.state();
    QVERIFY2(after.startsWith("script running "), after.constData());
#endif
}

QTEST_GUILESS_MAIN(TestCliProcess)
#include "tst_cli_process.moc"
