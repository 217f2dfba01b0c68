// The session with the unit, without a window, against the in-process simulated unit: the stop handshake
// of both module variants, the whole read, the whole write with its read-back, a single-entry change
// with its re-read, a write of the changes only, the detect switch, an upload, and the faults of the line and
// the unit.
#include "device/devicecommands.h"
#include "device/entryline.h"
#include "memories/commands.h"
#include "sessionbench.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace oxa;
using namespace oxa::test;

namespace {

using Entries = QList<std::pair<QByteArray, QByteArray>>;

sim::UnitOptions optionsWith(const Entries &entries, int size = 40,
                             sim::Variant variant = sim::Variant::Classic) {
    sim::UnitOptions options = SessionBench::defaultOptions();
    QList<sim::IndexedEntry> content;
    int index = 1;
    for (const auto &[name, number] : entries)
        content.append({index++, sim::SimEntry{number, name, sim::SimEntry::typeOf(number)}});
    options.simContent = content;
    options.simSize = size;
    options.variant = variant;
    return options;
}

const Entries SmallSim = {{"ADMIN1", "+420600111222"},
                          {"ABUTTON1", "601"},
                          {"PAROXA", "5#3#1#0#1#7#2#1"},
                          {"M12-1", "555"},
                          {"C246C", "1#0"},
                          {"DETECT", "1"},
                          {"Novak", "+420777000111"},
                          {"VER", "2.41"}};

Entries simEntries(SessionBench &bench) {
    Entries entries;
    for (const sim::IndexedEntry &e : bench.unit().sim().usedEntries())
        entries.append({e.entry.name, e.entry.number});
    return entries;
}

QList<WriteRow> rowsOf(const UnitConfiguration &configuration) {
    QList<WriteRow> rows;
    for (const PhoneBookRow &row : configuration.rows())
        rows.append({row.name, row.phone});
    return rows;
}

} // namespace

class TestEngineSession : public QObject {
    Q_OBJECT
private slots:
    void stopHandshakeReadsTheUnit_data();
    void stopHandshakeReadsTheUnit();
    void wholeWriteIsReadBack();
    void singleChangeIsReadAgain();
    void changeWriteSendsOnlyTheDifference_data();
    void changeWriteSendsOnlyTheDifference();
    void changeWriteRefusals();
    void changeWriteReadBackMismatchIsNamed();
    void detectSwitch();
    void uploadRunsEveryStep();
    void deleteWithoutNodeLeavesLongOperationsAlone_data();
    void deleteWithoutNodeLeavesLongOperationsAlone();
    void faultsEndWithOneMessage_data();
    void faultsEndWithOneMessage();
    void pausesAreStatesNotWaits();
};

void TestEngineSession::stopHandshakeReadsTheUnit_data() {
    QTest::addColumn<int>("variant");
    QTest::newRow("classic: STOP, echo off, [AT#SLED=1]=") << int(sim::Variant::Classic);
    QTest::newRow("LTE: #APLAYEV:, echo off, OK") << int(sim::Variant::Lte);
}

void TestEngineSession::stopHandshakeReadsTheUnit() {
    QFETCH(int, variant);
    SessionBench bench(optionsWith(SmallSim, 40, sim::Variant(variant)));
    QVERIFY(bench.startAndStop());
    QCOMPARE(bench.session.mode(), UnitMode::Programming);
    QCOMPARE(bench.session.lteModule(), variant == int(sim::Variant::Lte));
    const UnitConfiguration &read = bench.configuration;
    QCOMPARE(read.keyValue(0), QByteArray("+420600111222"));
    QCOMPARE(read.strings().paroxa, QByteArray("5#3#1#0#1#7#2#1"));
    QCOMPARE(read.rows().size(), 4); // M12-1, C246C, DETECT, Novak
    QCOMPARE(read.detectEntry(), QByteArray("6:DETECT[1]"));
    QCOMPARE(read.version(), QByteArray("2.41"));
    QVERIFY(read.listingStale().isEmpty());
    QCOMPARE(bench.outcomes, QStringList{"Read 8 entries"});
    QVERIFY2(bench.failures.isEmpty(), qPrintable(bench.failures.join('\n')));

    // Load in programming mode reads again.
    bench.session.read();
    QVERIFY(bench.settle([&] { return read.listingsApplied() == 2 && !bench.session.reading(); }));
}

void TestEngineSession::wholeWriteIsReadBack() {
    SessionBench bench(optionsWith(SmallSim, 40));
    QVERIFY(bench.startAndStop());
    bench.configuration.setKeyValue(1, "+420600333444"); // ADMIN2
    bench.session.writeWhole(bench.configuration.writeKeyValues(), rowsOf(bench.configuration));
    QVERIFY(bench.session.writing());
    QVERIFY(bench.settle([&] { return !bench.session.writing() && !bench.session.reading(); }));
    QVERIFY2(bench.failures.isEmpty(), qPrintable(bench.failures.join('\n')));
    const Entries after = simEntries(bench);
    QCOMPARE(after.at(1), (std::pair<QByteArray, QByteArray>{"ADMIN2", "+420600333444"}));
    QVERIFY(!after.contains({"VER", "2.41"})); // read-only: not written back
    // Eight entries were read; VER is not written back, ADMIN2 is new.
    QCOMPARE(bench.outcomes.last(), QString("Written and read back: 8 entries"));
    // The unit's configuration from before the write is kept.
    QVERIFY(QFile::exists(bench.session.lastBackup()));
    // One pause of 200 ms before each step after the opening "AT": 27 keys, 4 rows, 9 emptied indexes.
    QCOMPARE(bench.pauses.pauses.count(200) >= 40, true);
}

void TestEngineSession::singleChangeIsReadAgain() {
    SessionBench bench(optionsWith(SmallSim, 40));
    QVERIFY(bench.startAndStop());
    const int listings = bench.configuration.listingsApplied();
    // A new memory: no index; the unit takes the first free one.
    bench.session.writeEntry(createMemoryCommand(MemoryKind::Keyboard, "777", "12", "2"), std::nullopt);
    QVERIFY(bench.settle([&] { return bench.configuration.listingsApplied() > listings; }));
    QVERIFY(simEntries(bench).contains({"M12-2", "777"}));
    // A rewrite of the listed M12-1 goes to its index.
    bench.session.writeEntry(rewriteMemoryCommand(MemoryKind::Keyboard, "4", "888", "12", "1"),
                             "4:M12-1[555]");
    QVERIFY(bench.settle([&] { return bench.configuration.listingsApplied() > listings + 1; }));
    QCOMPARE(bench.unit().sim().entry(4)->number, QByteArray("888"));
    // Deleting by a node the listing no longer holds sends nothing.
    bench.session.deleteEntry(QByteArray("4:M12-1[555]"));
    bench.settle();
    QCOMPARE(bench.unit().sim().entry(4)->number, QByteArray("888"));
    QCOMPARE(bench.failures.size(), 1);
}

void TestEngineSession::changeWriteSendsOnlyTheDifference_data() {
    QTest::addColumn<bool>("withVersion");
    QTest::addColumn<int>("key"); // the key changed, -1 for none
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("fromListing");
    QTest::newRow("nothing changed: nothing sent")
        << false << -1 << QByteArray() << 0 << "verified: 7 entries, 0 changed" << false;
    QTest::newRow("a number changed")
        << false << 0 << QByteArray("+420600999888") << 1 << "verified: 7 entries, 1 changed" << false;
    // Right after a whole read the listing may stand in for the read of its own.
    QTest::newRow("a number changed, from the listing just read")
        << false << 0 << QByteArray("+420600999888") << 1 << "verified: 7 entries, 1 changed" << true;
    // VER is the unit's own: a write leaves it out, so its index is emptied.
    QTest::newRow("VER emptied") << true << -1 << QByteArray() << 1 << "verified: 7 entries, 1 changed"
                                 << false;
    // The keys come first in their fixed order: ADMIN2 moves every entry after ADMIN1 one index on.
    QTest::newRow("a key added moves what follows")
        << false << 1 << QByteArray("+420600333444") << 7 << "verified: 8 entries, 7 changed" << false;
}

// The unit is read first; only the indexes that differ from what a whole write would leave are sent, then
// the unit is read back and compared with that.
void TestEngineSession::changeWriteSendsOnlyTheDifference() {
    QFETCH(bool, withVersion);
    QFETCH(int, key);
    QFETCH(QByteArray, value);
    QFETCH(int, changes);
    QFETCH(QString, outcome);
    QFETCH(bool, fromListing);
    Entries content = SmallSim;
    if (!withVersion)
        content.removeLast();
    SessionBench bench(optionsWith(content, 40));
    QVERIFY(bench.startAndStop());
    if (key >= 0)
        bench.configuration.setKeyValue(key, value);
    QList<int> totals;
    QObject::connect(&bench.session, &UnitSession::progress, [&](UnitOperation operation, int, int total) {
        if (operation == UnitOperation::ChangeWrite)
            totals << total;
    });
    const int pausesBefore = int(bench.pauses.pauses.size());
    bench.session.writeChanges(bench.configuration.writeKeyValues(), rowsOf(bench.configuration),
                               fromListing ? ChangeWriteStart::FromCurrentListing
                                           : ChangeWriteStart::ReadFirst);
    QVERIFY(bench.session.longOperationRunning());
    QVERIFY(bench.settle([&] { return !bench.session.longOperationRunning(); }));
    QVERIFY2(bench.failures.isEmpty(), qPrintable(bench.failures.join('\n')));
    QCOMPARE(bench.outcomes.last(), outcome);
    // One pause before each change sent, and one in the read before them (if any): no more.
    QCOMPARE(int(bench.pauses.pauses.mid(pausesBefore).count(200)), changes + (fromListing ? 0 : 1));
    QCOMPARE(totals.isEmpty() ? 0 : totals.first(), changes);
    const Entries after = simEntries(bench);
    if (key >= 0)
        QVERIFY((after.contains(std::pair<QByteArray, QByteArray>{writeKeys().at(key), value})));
    QVERIFY(!after.contains({"VER", "2.41"}));
    QCOMPARE(after.last(), (std::pair<QByteArray, QByteArray>{"Novak", "+420777000111"}));
    // A backup only when something was written.
    QCOMPARE(!bench.session.lastBackup().isEmpty() && QFile::exists(bench.session.lastBackup()), changes > 0);
    QVERIFY(bench.configuration.listingStale().isEmpty());
}

void TestEngineSession::changeWriteRefusals() {
    SessionBench bench(optionsWith(SmallSim, 40));
    // The script still runs: the module takes no phone-book commands.
    QVERIFY(bench.session.start());
    bench.settle();
    const Entries before = simEntries(bench);
    bench.session.writeChanges(bench.configuration.writeKeyValues(), rowsOf(bench.configuration));
    bench.settle();
    QCOMPARE(bench.failures.size(), 1);
    QVERIFY2(bench.failures.first().startsWith("Nothing was written"), qPrintable(bench.failures.first()));
    QVERIFY(!bench.session.writing());

    // A row the SIM cannot hold: the listing decides, and nothing is sent.
    QVERIFY(bench.startAndStop());
    bench.failures.clear();
    QList<WriteRow> rows = rowsOf(bench.configuration);
    for (int i = 0; i < 40; ++i)
        rows.append({"Extra" + QByteArray::number(i), "600" + QByteArray::number(i)});
    bench.session.writeChanges(bench.configuration.writeKeyValues(), rows);
    QVERIFY(bench.settle([&] { return !bench.session.writing() && !bench.session.reading(); }));
    bench.settle();
    QCOMPARE(bench.failures.size(), 1);
    QVERIFY2(bench.failures.first().startsWith("Nothing was written, because the unit could not store"),
             qPrintable(bench.failures.first()));
    QCOMPARE(simEntries(bench), before);
}

// Someone else changes an index the write does not touch while it runs: the read-back names it.
void TestEngineSession::changeWriteReadBackMismatchIsNamed() {
    SessionBench bench(optionsWith(SmallSim, 40));
    QVERIFY(bench.startAndStop());
    bench.configuration.setKeyValue(0, "+420600999888");
    const auto keepUnit = bench.pauses.during;
    bool tampered = false;
    bench.pauses.during = [&](int milliseconds) {
        if (!tampered && bench.session.writing()) {
            tampered = true;
            bench.unit().sim().write(7, sim::SimEntry{"+420777999999", "Novak"});
        }
        keepUnit(milliseconds);
    };
    bench.session.writeChanges(bench.configuration.writeKeyValues(), rowsOf(bench.configuration));
    QVERIFY(bench.settle([&] { return !bench.session.longOperationRunning(); }));
    bench.settle();
    QCOMPARE(bench.failures.size(), 1);
    QVERIFY2(bench.failures.first().contains("read-back does not match: SIM indexes"),
             qPrintable(bench.failures.first()));
    QVERIFY2(bench.failures.first().contains(QRegularExpression("indexes [0-9, ]*\\b7\\b")),
             qPrintable(bench.failures.first()));
    // The window shows what the unit holds now.
    const QList<PhoneBookRow> rows = bench.configuration.rows();
    QVERIFY(std::any_of(rows.begin(), rows.end(),
                        [](const PhoneBookRow &row) { return row.phone == "+420777999999"; }));
}

void TestEngineSession::detectSwitch() {
    SessionBench bench(optionsWith(SmallSim, 40));
    QVERIFY(bench.startAndStop());
    QVERIFY(bench.session.switchDetect(false));
    QVERIFY(
        bench.settle([&] { return bench.configuration.listingsApplied() == 2 && !bench.session.reading(); }));
    QVERIFY(!simEntries(bench).contains({"DETECT", "1"}));
    QVERIFY(bench.configuration.detectEntry().isEmpty());
    QVERIFY(bench.session.switchDetect(true));
    QVERIFY(
        bench.settle([&] { return bench.configuration.listingsApplied() == 3 && !bench.session.reading(); }));
    QVERIFY(simEntries(bench).contains({"DETECT", "1"}));
    QVERIFY(!bench.configuration.detectEntry().isEmpty());
    QVERIFY2(bench.failures.isEmpty(), qPrintable(bench.failures.join('\n')));
}

void TestEngineSession::uploadRunsEveryStep() {
    SessionBench bench(optionsWith(SmallSim, 40));
    QVERIFY(bench.startAndStop());
    QFile script(bench.folder.filePath("oxa.pyo"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    const QByteArray bytes = QByteArray("print 1\r\n").repeated(9000); // two pieces
    script.write(bytes);
    script.close();
    bench.session.upload({"DEL:oxa.pyo", "oxa.pyo", "RUN:oxa.pyo", "SET:AT"}, bench.folder.path());
    QVERIFY(bench.session.uploading());
    QVERIFY(bench.settle([&] { return !bench.session.uploading(); }));
    QVERIFY2(bench.failures.isEmpty(), qPrintable(bench.failures.join('\n')));
    QCOMPARE(bench.unit().files().file("oxa.pyo"), bytes);
    QCOMPARE(bench.outcomes.last(), QString("Upload finished: 4 steps"));
}

void TestEngineSession::deleteWithoutNodeLeavesLongOperationsAlone_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("fromListing"); // a change-only write from the listing just read
    QTest::addColumn<int>("listings");     // whole listings the operation applies
    QTest::addColumn<QString>("outcome");
    // VER is the unit's own and not written back; ADMIN1 changes.
    QTest::newRow("whole write") << int(UnitOperation::WholeWrite) << false << 1
                                 << "Written and read back: 7 entries";
    QTest::newRow("change-only write")
        << int(UnitOperation::ChangeWrite) << false << 1 << "verified: 7 entries, 2 changed";
    QTest::newRow("change-only write from the listing")
        << int(UnitOperation::ChangeWrite) << true << 1 << "verified: 7 entries, 2 changed";
    QTest::newRow("upload") << int(UnitOperation::Upload) << false << 0 << "Upload finished: 1 step";
}

// Del with no node selected sends nothing and leaves the next "OK" to read the unit again. A long
// operation started next owns its "OK"s: no read goes out between its commands.
void TestEngineSession::deleteWithoutNodeLeavesLongOperationsAlone() {
    QFETCH(int, operation);
    QFETCH(bool, fromListing);
    QFETCH(int, listings);
    QFETCH(QString, outcome);
    SessionBench bench(optionsWith(SmallSim, 40));
    QVERIFY(bench.startAndStop());
    bench.session.deleteEntry(std::nullopt);
    bench.settle();
    QVERIFY(bench.session.refreshAwaited());
    const int listingsBefore = bench.configuration.listingsApplied();
    bench.configuration.setKeyValue(0, "+420600999888");
    switch (UnitOperation(operation)) {
    case UnitOperation::WholeWrite:
        bench.session.writeWhole(bench.configuration.writeKeyValues(), rowsOf(bench.configuration));
        break;
    case UnitOperation::ChangeWrite:
        bench.session.writeChanges(bench.configuration.writeKeyValues(), rowsOf(bench.configuration),
                                   fromListing ? ChangeWriteStart::FromCurrentListing
                                               : ChangeWriteStart::ReadFirst);
        break;
    case UnitOperation::Upload:
        bench.session.upload({"SET:AT"}, bench.folder.path());
        break;
    case UnitOperation::Read:
        break;
    }
    QVERIFY(bench.settle([&] { return !bench.session.longOperationRunning(); }));
    bench.settle();
    QVERIFY2(bench.failures.isEmpty(), qPrintable(bench.failures.join('\n')));
    QCOMPARE(bench.outcomes.last(), outcome);
    QCOMPARE(bench.configuration.listingsApplied() - listingsBefore, listings);
    QVERIFY(!bench.session.reading());
}

void TestEngineSession::faultsEndWithOneMessage_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("said");
    QTest::newRow("ERROR") << int(sim::Fault::Kind::Error) << 1 << "ERROR";
    QTest::newRow("+CME ERROR") << int(sim::Fault::Kind::CmeError) << 1 << "+CME ERROR: 21";
    QTest::newRow("silence") << int(sim::Fault::Kind::Silent) << 1000 << "did not answer";
    QTest::newRow("lost line") << int(sim::Fault::Kind::HangUp) << 1 << "stopped working";
}

// A fault at the write's third index: one message naming the entry, nothing left waiting, and the
// configuration as it was for a retry once the unit answers again.
void TestEngineSession::faultsEndWithOneMessage() {
    QFETCH(int, fault);
    QFETCH(int, count);
    QFETCH(QString, said);
    SessionBench bench(optionsWith(SmallSim, 40));
    bench.session.writeTimeout()->setInterval(1);
    QVERIFY(bench.startAndStop());
    bench.session.writeWhole(bench.configuration.writeKeyValues(), rowsOf(bench.configuration));
    QVERIFY(bench.settle([&] {
        return bench.unit().sim().entry(2).has_value() && bench.unit().sim().entry(2)->name == "ABUTTON1";
    }));
    bench.host->injectFault({sim::Fault::Kind(fault), count, 21});
    QVERIFY(bench.settle([&] { return !bench.session.writing(); }));
    bench.settle();
    QCOMPARE(bench.failures.size(), 1);
    QVERIFY2(bench.failures.first().contains(said), qPrintable(bench.failures.first()));
    QVERIFY(bench.session.whyBusy() == std::nullopt);
    QCOMPARE(bench.configuration.keyValue(0), QByteArray("+420600111222"));
}

// While the session pauses, what the unit sends waits, and so does an operation asked for; the window's
// event loop is not held.
void TestEngineSession::pausesAreStatesNotWaits() {
    class HeldPauses : public PauseTimer {
    public:
        void after(int milliseconds, std::function<void()> then) override {
            held.append({milliseconds, std::move(then)});
        }
        QList<std::pair<int, std::function<void()>>> held;
    } held;
    sim::UnitOptions options = optionsWith(SmallSim, 40);
    options.startRunning = false;
    auto host = sim::UnitHost::forTests(options);
    SerialLine line([](const QList<PortEntry> &, const QString &) {
        return QString::fromLatin1(sim::SimulatedPortName);
    });
    line.setPortLister([] { return QList<PortEntry>{}; });
    std::shared_ptr<sim::UnitHost> shared = std::move(host);
    line.addExtraPort({sim::SimulatedPortName, {}},
                      [shared](const QString &) { return std::make_unique<sim::SimulatedPort>(shared); });
    UnitConfiguration configuration;
    ScriptedQuestions questions;
    UnitSession session(line, configuration, held, questions);
    QList<QByteArray> heard;
    connect(&session, &UnitSession::lineReceived, [&heard](const QByteArray &l) { heard << l; });
    const auto turn = [&shared] {
        for (int i = 0; i < 1000; ++i) {
            QCoreApplication::processEvents();
            shared->runDue();
        }
    };
    QVERIFY(session.start());
    QCOMPARE(held.held.size(), 1);
    QCOMPARE(held.held.first().first, 200);
    // The unit answers the echo-off meanwhile; an operation asked for waits with it.
    turn();
    session.askSignal();
    turn();
    QVERIFY(!heard.contains("Telit"));
    QVERIFY(
        std::none_of(heard.cbegin(), heard.cend(), [](const QByteArray &l) { return l.startsWith("+CSQ"); }));
    // The pause ends: the identification goes out, then the signal query asked for meanwhile.
    held.held.takeFirst().second();
    turn();
    const qsizetype telit = heard.indexOf("Telit");
    const auto csq =
        std::find_if(heard.cbegin(), heard.cend(), [](const QByteArray &l) { return l.startsWith("+CSQ"); });
    QVERIFY(telit >= 0 && csq != heard.cend());
    QVERIFY(telit < csq - heard.cbegin());
    QCOMPARE(session.mode(), UnitMode::Programming);
}

QTEST_GUILESS_MAIN(TestEngineSession)
#include "tst_engine_session.moc"
