// oxaset-cli's runner on the real serial line and Qt SerialPort against oxasim --line-rate on
// pseudo-terminals (the script stopped from the start: a pseudo-terminal carries no DTR), with the
// production pauses. The floor is every byte that crossed the line, both ways, at 86.8 us (115200 bit/s
// 8N1) plus the pauses the program asked for. Prints the medians as ROW lines; asserts nothing.
#include "bench/support/benchsupport.h"
#include "bench/support/countingport.h"
#include "bench/support/oxasimprocess.h"
#include "bench/support/simcontent.h"
#include "cli/commandlinerun.h"
#include "device/pausetimer.h"
#include "device/serialline.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace oxa;
using namespace oxa::bench;

namespace {

constexpr double ByteSeconds = 10.0 / 115200.0;

// What crossed one unit's line, and the pauses its session asked for.
struct Traffic {
    qint64 bytes = 0;
    qint64 pausedMs = 0;
    double floor() const { return bytes * ByteSeconds + pausedMs / 1000.0; }
};

// The counting port owning the serial line it counts; it leaves its counts behind when its job ends.
class CountedLine : public CountingPort {
public:
    CountedLine(std::unique_ptr<SerialLine> line, Traffic *traffic)
        : CountingPort(*line), m_line(std::move(line)), m_traffic(traffic) {}
    ~CountedLine() override { m_traffic->bytes = sentBytes + receivedBytes; }

private:
    std::unique_ptr<SerialLine> m_line;
    Traffic *m_traffic;
};

class CountedPauses : public EventLoopPauseTimer {
public:
    CountedPauses(QObject *context, Traffic *traffic) : EventLoopPauseTimer(context), m_traffic(traffic) {}
    void after(int milliseconds, std::function<void()> then) override {
        m_traffic->pausedMs += milliseconds;
        EventLoopPauseTimer::after(milliseconds, std::move(then));
    }

private:
    Traffic *m_traffic;
};

struct Measured {
    double wall = 0;
    double floor = 0; // of the unit whose floor is highest
    bool ok = false;
    QString said;
};

// Runs `arguments` through the command-line runner as oxaset-cli does, counting bytes and pauses per
// unit.
Measured runCli(const QStringList &arguments, const QString &folder) {
    Measured measured;
    const cli::ParsedCommandLine parsed = cli::parseCommandLine(QStringList{"oxaset-cli"} + arguments);
    if (!parsed.request) {
        measured.said = parsed.error;
        return measured;
    }
    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    std::vector<std::unique_ptr<Traffic>> traffic;
    cli::CliEnvironment environment;
    environment.out = &out;
    environment.err = &err;
    QElapsedTimer clock;
    environment.nowMs = [&clock] { return clock.elapsed(); };
    environment.settings.backupFolder = folder + QStringLiteral("/backups");
    // Jobs make their line, then their pauses, one unit after the other.
    environment.openLine = [&](const QString &port) -> std::unique_ptr<PortLayer> {
        traffic.push_back(std::make_unique<Traffic>());
        auto line = std::make_unique<SerialLine>(
            [port](const QList<PortEntry> &, const QString &) { return std::optional<QString>(port); });
        line->setPortLister([] { return QList<PortEntry>{}; });
        return std::make_unique<CountedLine>(std::move(line), traffic.back().get());
    };
    environment.makePauses = [&](QObject *context) -> std::unique_ptr<PauseTimer> {
        return std::make_unique<CountedPauses>(context, traffic.back().get());
    };
    clock.start();
    const cli::ExitStatus status = cli::runCommandLine(*parsed.request, environment);
    measured.wall = clock.nsecsElapsed() / 1e9;
    for (const auto &unit : traffic)
        measured.floor = std::max(measured.floor, unit->floor());
    measured.ok = status == cli::ExitStatus::Done;
    measured.said = QString::fromUtf8(out.data() + err.data()).trimmed();
    return measured;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The full configuration with its last row's number changed: one entry differs.
QByteArray withOneChange(const QByteArray &configuration) {
    QByteArray changed = configuration;
    const qsizetype last = changed.lastIndexOf(QByteArray(LastRowName) + '=');
    const qsizetype end = changed.indexOf("\r\n", last);
    changed.replace(last, end - last, QByteArray(LastRowName) + "=+420777123456");
    return changed;
}

const char *met(bool yes) {
    return yes ? "yes" : "NO";
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString original = folder.filePath("full.oxa");
    const QString changed = folder.filePath("changed.oxa");
    if (!writeFile(original, fullConfiguration()) ||
        !writeFile(changed, withOneChange(fullConfiguration()))) {
        std::fprintf(stderr, "cannot write the configuration files in %s\n", qPrintable(folder.path()));
        return 1;
    }
    QList<OxasimProcess *> simulators;
    QStringList ports;
    for (int i = 0; i < 4; ++i) {
        auto *sim = new OxasimProcess;
        QString error;
        if (!sim->start({"--line-rate", "--instant", "--stopped", "--size", QString::number(SimEntries),
                         "--sim", original},
                        &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        simulators << sim;
        ports << sim->slavePath();
    }
    int failures = 0;
    const auto check = [&failures](const Measured &m, const char *what) {
        std::printf("%s: %.3f s, floor %.3f s%s%s\n", what, m.wall, m.floor,
                    m.ok ? "" : " FAILED: ", m.ok ? "" : qPrintable(m.said));
        std::fflush(stdout);
        failures += m.ok ? 0 : 1;
        return m;
    };

    // 1. A read of 250 entries, start-up included.
    QList<double> readWalls, readFloors;
    for (int run = 0; run < 5; ++run) {
        const Measured m =
            check(runCli({"read", ports[0], "-o", folder.filePath("read.oxa")}, folder.path()), "read");
        readWalls << m.wall;
        readFloors << m.floor;
    }
    // The program as a process, its own start-up included, once.
    QElapsedTimer processClock;
    processClock.start();
    const int processExit = QProcess::execute(QStringLiteral(OXA_CLI_PATH),
                                              {"read", ports[0], "-o", folder.filePath("process.oxa"),
                                               "--quiet", "--settings", folder.filePath("OXAset.ini")});
    const double processWall = processClock.nsecsElapsed() / 1e9;

    // 2. One entry changed, the change-only write (its read, the change, the read-back), alternating
    // between the two files so that each run changes exactly one entry.
    QList<double> changeWalls, changeFloors;
    for (int run = 0; run < 3; ++run) {
        const Measured m =
            check(runCli({"write", "--changes", ports[0], run % 2 == 0 ? changed : original}, folder.path()),
                  "change-only write");
        changeWalls << m.wall;
        changeFloors << m.floor;
    }
    // The whole write that leaves the same SIM (the unit holds `changed` now: back to `original`).
    const Measured whole = check(runCli({"write", ports[0], original}, folder.path()), "whole write");

    // 3. Four units at once, the same one-entry change on each (unit 0 holds `original` again).
    QList<double> fourWalls;
    for (int run = 0; run < 2; ++run) {
        QStringList arguments{"write", "--changes"};
        for (const QString &port : ports)
            arguments << "--port" << port;
        arguments << (run % 2 == 0 ? changed : original);
        fourWalls << check(runCli(arguments, folder.path()), "four units at once").wall;
    }
    qDeleteAll(simulators);

    const double read = median(readWalls), readFloor = median(readFloors);
    printRow(QStringLiteral("oxaset-cli read, 250 entries (5 runs)"), seconds(read),
             QStringLiteral("floor ") + seconds(readFloor), read / readFloor,
             QStringLiteral("<= 1.05 x floor"), met(read <= 1.05 * readFloor));
    const double change = median(changeWalls), changeFloor = median(changeFloors);
    printRow(QStringLiteral("one-entry change of 250, write --changes incl. read + read-back (3 runs)"),
             seconds(change), QStringLiteral("floor ") + seconds(changeFloor), change / changeFloor,
             QStringLiteral("<= 8 s"), met(change <= 8.0));
    printRow(QStringLiteral("the same change by the whole write + read-back (1 run)"), seconds(whole.wall),
             QStringLiteral("write --changes ") + seconds(change), whole.wall / change,
             QStringLiteral(">= 6 x slower"), met(whole.wall >= 6.0 * change));
    const double four = median(fourWalls);
    printRow(QStringLiteral("four units at once, write --changes, one entry each (2 runs)"), seconds(four),
             QStringLiteral("one unit ") + seconds(change), four / change,
             QStringLiteral("<= 1.2 x one unit"), met(four <= 1.2 * change));
    printNote(QStringLiteral("oxaset-cli read as a process, its start-up included: %1 (exit %2); the whole "
                             "write's floor %3")
                  .arg(seconds(processWall))
                  .arg(processExit)
                  .arg(seconds(whole.floor)));
    return failures == 0 ? 0 : 1;
}
