/*
 * Checks the simulator's fault handling, its control-line and configuration-file parsers, and its
 * dump and file output, each against a UnitBench whose clock moves only when a test calls exchange
 * or advance. Each slot builds its own bench or store, so no state carries from one test to the
 * next. Faults are queued with injectFault and are then used up by later command lines or by the
 * clock. The expected answers are the raw bytes the unit emits, CR LF framing included.
 * Data-driven slots pair a text with the value it should parse to, and every invalid text must
 * also leave an error message.
 */
#include "sim/control.h"
#include "sim/fault.h"
#include "sim/oxafile.h"
#include "simfixture.h"

#include <QTest>

using namespace oxa::sim;
using namespace oxa::sim::test;

// Registering Fault as a metatype lets it be a QTest data column, used by addColumn<Fault> and
// QFETCH in parse.
Q_DECLARE_METATYPE(oxa::sim::Fault)

// Fault injection, the control lines of the command-line simulator and its configuration-file reader.
class TestSimFaults : public QObject {
    Q_OBJECT

    static UnitBench quietUnit() {
        // ATE0 turns echo off, so the outputs the tests compare hold only answers and not the
        // command sent back. The reply to ATE0 itself is discarded.
        UnitBench bench;
        bench.exchange("ATE0\r\n");
        return bench;
    }

private slots:
    void parse_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<Fault>("fault");
        // When no count is given it is 1 for error, cme, hangup and clear, 64 for garbage and 0
        // for endless. For cme the first number is the code and the second the count, so "cme 10
        // 2" gives code 10 twice. Case and extra spaces are ignored.
        QTest::newRow("error") << QByteArray("error") << true << Fault{Fault::Kind::Error, 1, 0};
        QTest::newRow("error 3") << QByteArray("error 3") << true << Fault{Fault::Kind::Error, 3, 0};
        QTest::newRow("cme") << QByteArray("cme 13") << true << Fault{Fault::Kind::CmeError, 1, 13};
        QTest::newRow("cme twice") << QByteArray(" CME  10 2 ") << true
                                   << Fault{Fault::Kind::CmeError, 2, 10};
        QTest::newRow("silent") << QByteArray("silent 2") << true << Fault{Fault::Kind::Silent, 2, 0};
        QTest::newRow("garbage") << QByteArray("garbage") << true << Fault{Fault::Kind::Garbage, 64, 0};
        QTest::newRow("endless") << QByteArray("endless") << true << Fault{Fault::Kind::Endless, 0, 0};
        QTest::newRow("endless 500") << QByteArray("endless 500") << true
                                     << Fault{Fault::Kind::Endless, 500, 0};
        QTest::newRow("hangup") << QByteArray("hangup") << true << Fault{Fault::Kind::HangUp, 1, 0};
        QTest::newRow("clear") << QByteArray("clear") << true << Fault{Fault::Kind::Clear, 1, 0};
        // A text is refused if cme has no code, a number is negative, a word follows the kind, the
        // kind is unknown, or the text is empty.
        QTest::newRow("cme without code") << QByteArray("cme") << false << Fault{};
        QTest::newRow("negative") << QByteArray("error -1") << false << Fault{};
        QTest::newRow("extra word") << QByteArray("hangup now") << false << Fault{};
        QTest::newRow("unknown") << QByteArray("explode") << false << Fault{};
        QTest::newRow("empty") << QByteArray("") << false << Fault{};
    }

    void parse() {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(Fault, fault);
        QString error;
        // On an invalid text the parser returns nullopt and fills error. The error text is not
        // checked for valid input.
        const std::optional<Fault> parsed = parseFault(text, &error);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, fault);
        else
            QVERIFY(!error.isEmpty());
    }

    // Command faults take the next command lines in order, then the module answers normally again.
    void commandFaults() {
        UnitBench bench = quietUnit();
        // Queued faults take commands in order. Error with a count of 2 answers the first two
        // lines with ERROR, the CME fault answers the third, and Silent swallows the fourth
        // without any reply.
        bench.unit.injectFault({Fault::Kind::Error, 2, 0});
        bench.unit.injectFault({Fault::Kind::CmeError, 1, 13});
        bench.unit.injectFault({Fault::Kind::Silent, 1, 0});
        QCOMPARE(bench.exchange("AT+CPBW=1,5,,X\r\n"), QByteArray("\r\nERROR\r\n"));
        QCOMPARE(bench.exchange("AT+CGMI\r\n"), QByteArray("\r\nERROR\r\n"));
        QCOMPARE(bench.exchange("AT\r\n"), QByteArray("\r\n+CME ERROR: 13\r\n"));
        QCOMPARE(bench.exchange("AT+CPBW=1,5,,X\r\n"), QByteArray());
        // None of the faulted commands was carried out.
        QCOMPARE(bench.unit.sim().entry(1)->name, QByteArray("ADMIN1"));
        // With the queue used up, the same command gets its normal answer again.
        QCOMPARE(bench.exchange("AT+CGMI\r\n"), QByteArray("\r\nTelit\r\n\r\nOK\r\n"));
    }

    void clearDropsPendingFaults() {
        UnitBench bench = quietUnit();
        // Clear empties the queue at once, so the five pending errors never answer anything. Clear
        // itself takes no command, so the AT is answered with OK.
        bench.unit.injectFault({Fault::Kind::Error, 5, 0});
        bench.unit.injectFault({Fault::Kind::Clear, 1, 0});
        QCOMPARE(bench.exchange("AT\r\n"), QByteArray("\r\nOK\r\n"));
    }

    void garbage() {
        UnitBench bench = quietUnit();
        // Garbage is emitted as soon as it is injected, with no command or clock step needed. It
        // takes no command, so the AT that follows is still answered normally.
        bench.unit.injectFault({Fault::Kind::Garbage, 300, 0});
        QCOMPARE(bench.unit.takeOutput().size(), 300);
        QCOMPARE(bench.exchange("AT\r\n"), QByteArray("\r\nOK\r\n"));
    }

    // An endless line never ends a line, holds back the answers, and lets them go when it stops.
    void endlessLine() {
        UnitBench bench = quietUnit();
        // With a length of 0 the line has no end. Only the first turn sends a command; each later
        // turn just runs due events, and every turn must add about 4096 bytes for the 5·4096
        // minimum to hold.
        bench.unit.injectFault({Fault::Kind::Endless, 0, 0});
        QByteArray flood;
        for (int turn = 0; turn < 5; ++turn)
            flood += bench.exchange(turn == 0 ? "AT+CGMI\r\n" : "");
        QVERIFY(flood.size() >= 5 * 4096);
        QVERIFY(!flood.contains('\r'));
        QVERIFY(!flood.contains('\n'));
        bench.unit.injectFault({Fault::Kind::Clear, 1, 0});
        // The held-back answer to AT+CGMI comes out whole once Clear stops the flood, and nothing
        // is left scheduled afterwards.
        QCOMPARE(bench.unit.takeOutput(), QByteArray("\r\nTelit\r\n\r\nOK\r\n"));
        QCOMPARE(bench.unit.nextEventNs(), std::nullopt);
    }

    void endlessLineOfGivenLength() {
        UnitBench bench = quietUnit();
        bench.unit.injectFault({Fault::Kind::Endless, 10000, 0});
        QByteArray flood;
        // advance(0) runs the events due at the current time. The loop ends when nothing is
        // pending, which must happen after exactly 10000 bytes.
        while (bench.unit.nextEventNs())
            flood += bench.advance(0);
        QCOMPARE(flood.size(), 10000);
    }

    void hangUpIsReportedOnce() {
        UnitBench bench = quietUnit();
        // takeHangUp reports a hang-up only once: true after the fault, then false again.
        QVERIFY(!bench.unit.takeHangUp());
        bench.unit.injectFault({Fault::Kind::HangUp, 1, 0});
        QVERIFY(bench.unit.takeHangUp());
        QVERIFY(!bench.unit.takeHangUp());
    }

    void controlLines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dtr");
        QTest::newRow("dtr 1") << QByteArray("dtr 1") << int(ControlLine::Kind::Dtr) << true;
        // Leading spaces, a trailing CR and upper-case words are accepted. dtr takes only 0 or 1,
        // dump takes no argument, and file needs a name.
        QTest::newRow("dtr 0") << QByteArray("  dtr 0\r") << int(ControlLine::Kind::Dtr) << false;
        QTest::newRow("dtr 2") << QByteArray("dtr 2") << int(ControlLine::Kind::Invalid) << false;
        QTest::newRow("dump") << QByteArray("dump") << int(ControlLine::Kind::Dump) << false;
        QTest::newRow("quit") << QByteArray("QUIT") << int(ControlLine::Kind::Quit) << false;
        QTest::newRow("fault") << QByteArray("fault cme 21 2") << int(ControlLine::Kind::Fault) << false;
        QTest::newRow("bad fault") << QByteArray("fault nonsense") << int(ControlLine::Kind::Invalid)
                                   << false;
        QTest::newRow("empty") << QByteArray("") << int(ControlLine::Kind::Empty) << false;
        QTest::newRow("dump with junk") << QByteArray("dump all") << int(ControlLine::Kind::Invalid) << false;
        QTest::newRow("file") << QByteArray("file oxa.pyo") << int(ControlLine::Kind::File) << false;
        QTest::newRow("file without a name")
            << QByteArray("file ") << int(ControlLine::Kind::Invalid) << false;
    }

    void controlLines() {
        QFETCH(QByteArray, line);
        QFETCH(int, kind);
        QFETCH(bool, dtr);
        const ControlLine control = parseControlLine(line);
        QCOMPARE(int(control.kind), kind);
        QCOMPARE(control.dtr, dtr);
        // An error text is present exactly when the line is Invalid, so an empty line carries
        // none.
        QCOMPARE(control.error.isEmpty(), control.kind != ControlLine::Kind::Invalid);
    }

    void dump() {
        SimCard sim(10);
        // Entries are dumped in index order whatever order they were written in, one
        // "index,number,name" line each, followed by "end". The type (145 or 129) is not shown,
        // and the comma in a name is not escaped.
        sim.write(3, {"+420 1", "Jan,Novak", 145});
        sim.write(1, {"1", "DETECT", 129});
        QCOMPARE(dumpText(sim), QByteArray("1,1,DETECT\n3,+420 1,Jan,Novak\nend\n"));
    }

    // Line ends and bytes above 127 of a file come through the line-based control output as hex.
    void file() {
        FileStore files;
        files.store("Voice 1.amr", QByteArray("#!\r\n\xff\x00", 6));
        // The spaces after "file" and the trailing LF are dropped, while the space inside the name
        // is kept.
        const ControlLine control = parseControlLine("file  Voice 1.amr\n");
        QCOMPARE(control.fileName, QByteArray("Voice 1.amr"));
        // Each byte becomes two lower-case hex digits, so 6 bytes give 12 characters. A missing
        // file yields only "end".
        QCOMPARE(fileText(files, control.fileName), QByteArray("23210d0aff00\nend\n"));
        QCOMPARE(fileText(files, "missing.pyo"), QByteArray("end\n"));
    }

    void oxaFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("sim"); // index:name=number, ";"-separated
        // Empty values such as "ADMIN2=" and the bare "=" line produce no entry. The PARAM keys
        // are stored under shorter names, and indexes start at 1.
        QTest::newRow("saved file")
            << QByteArray("ADMIN1=+420603111222\r\nADMIN2=\r\nALARMON=Alarm on\r\n"
                          "PARAMOXA=4#4#0#0#1#7#2#0\r\nPARAMRL1=5#1#03#1\r\nPARAMRL2=6#1#03#1\r\n"
                          "M12-1=555\r\nGate=603\r\n=\r\n")
            << QByteArray("1:ADMIN1=+420603111222;2:ALARMON=Alarm on;3:PAROXA=4#4#0#0#1#7#2#0;"
                          "4:PARRL1=5#1#03#1;5:PARRL2=6#1#03#1;6:M12-1=555;7:Gate=603");
        // Known keys come first, in a fixed order of their own, matched without regard to case and
        // stored in upper case. Only the first admin2 counts as the key; the second stays a plain
        // entry, kept in file order after Gate.
        QTest::newRow("keys go first, in their order, case ignored")
            << QByteArray("Gate=603\nparamrl1=1#1#05#0\nadmin2=602\nAdmin2=777\n")
            << QByteArray("1:ADMIN2=602;2:PARRL1=1#1#05#0;3:Gate=603;4:Admin2=777");
        // Only the first "=" splits a line, and a lone CR also ends one.
        QTest::newRow("value holds =") << QByteArray("C12C=1#0=x\r") << QByteArray("1:C12C=1#0=x");
        QTest::newRow("line without =") << QByteArray("just text\r\nX=1\r\n") << QByteArray("1:X=1");
        QTest::newRow("bytes kept") << QByteArray("Dvo\xf8\xe1k=1\r\n") << QByteArray("1:Dvo\xf8\xe1k=1");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
    }

    void oxaFile() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, sim);
        QByteArrayList entries;
        for (const IndexedEntry &entry : simContentFromOxa(content))
            entries << QByteArray::number(entry.index) + ':' + entry.entry.name + '=' + entry.entry.number;
        QCOMPARE(entries.join(';'), sim);
    }
};

QTEST_GUILESS_MAIN(TestSimFaults)
#include "tst_sim_faults.moc"
