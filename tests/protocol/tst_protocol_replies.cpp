// The reply table and the fields that the receive handler takes out of the unit's lines.
#include "app/statuspanels.h"
#include "device/replies.h"
#include "params/codepagecodec.h"

#include <QRandomGenerator>
#include <QTest>

using oxa::ReplyKind;
using oxa::SignalColour;

// Registering ReplyKind and SignalColour as metatypes lets them be stored in QTest data columns
// and read back with QFETCH. Without these declarations, addColumn<ReplyKind> and
// addColumn<SignalColour> would not compile.
Q_DECLARE_METATYPE(ReplyKind)
Q_DECLARE_METATYPE(SignalColour)

class TestReplies : public QObject {
    Q_OBJECT

private slots:
    // Each test slot pairs with a _data slot of the same name. QtTest runs the test once for every
    // row that the _data slot adds, and reports failures under that row's tag.
    void classify_data();
    void classify();
    void lineTests_data();
    void lineTests();
    void decimal_data();
    void decimal();
    void battery_data();
    void battery();
    void signalLevel_data();
    void signalLevel();
    void signalColours_data();
    void signalColours();
    void simSize_data();
    void simSize();
    void operatorName_data();
    void operatorName();
    void entryCut_data();
    void entryCut();
    void entryCutKeepsEveryByte();
    void garbageNeverCrashes();
    void version_data();
    void version();
};

// These rows fix the order in which classifyReply tries its markers. A line holding two markers
// gets the kind of the one tried first. For example, "#CBC: +CSQ: 1,2" is Battery, so the battery
// marker is tried before the signal marker.
void TestReplies::classify_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("asendPending");
    QTest::addColumn<ReplyKind>("kind");

    // row keeps each case to one call. Its arguments go out as line, pending flag and kind, which
    // must match the order of the addColumn calls above.
    const auto row = [](const char *name, const QByteArray &line, bool asend, ReplyKind kind) {
        QTest::newRow(name) << line << asend << kind;
    };
    // OK, STOP and the bare unit name match only as the whole line, in that exact case and with no
    // blank before or after.
    row("OK", "OK", false, ReplyKind::Ok);
    row("OK is whole-line", " OK", false, ReplyKind::Other);
    row("OK is case-sensitive", "ok", false, ReplyKind::Other);
    row("OK with trailing blank", "OK ", false, ReplyKind::Other);
    row("STOP", "STOP", false, ReplyKind::StopReport);
    row("STOP is whole-line", "STOPPED", false, ReplyKind::Other);
    // An APLAYEV marker makes a stop report even when CSQ or ASENDEV also appears in the line,
    // because it is tried before both.
    row("APLAYEV", "#APLAYEV: 0,1", false, ReplyKind::StopReport);
    row("APLAYEV before CSQ", "+CSQ: 15,0 #APLAYEV:", false, ReplyKind::StopReport);
    row("Telit", "Telit", false, ReplyKind::Telit);
    row("Telit is whole-line", "Telit LE910", false, ReplyKind::Other);
    row("SLED", "[AT#SLED=1]=", false, ReplyKind::SledReport);
    // ASENDEV counts only while an ASEND is pending. Otherwise the line falls through to the later
    // checks, so "#ASENDEV: #CBC: 0,400" ends up as Battery.
    row("ASENDEV pending", "#ASENDEV: 1", true, ReplyKind::AsendDone);
    row("ASENDEV not pending", "#ASENDEV: 1", false, ReplyKind::Other);
    row("ASENDEV not pending falls to CBC", "#ASENDEV: #CBC: 0,400", false, ReplyKind::Battery);
    row("APLAYEV before ASENDEV", "#ASENDEV: #APLAYEV:", true, ReplyKind::StopReport);
    row("OK while ASEND pending", "OK", true, ReplyKind::Ok);
    // +CREG is recognised only with status 1 or 5 and exactly two fields. Status 2, or a third
    // field, gives Other.
    row("CREG 0,1", "+CREG: 0,1", false, ReplyKind::Creg);
    row("CREG 0,5", "+CREG: 0,5", false, ReplyKind::Creg);
    row("CREG 0,2", "+CREG: 0,2", false, ReplyKind::Other);
    row("CREG with more fields", "+CREG: 0,1,\"00C3\"", false, ReplyKind::Other);
    row("CBC", "#CBC: 0,405", false, ReplyKind::Battery);
    row("CBC before CSQ", "#CBC: +CSQ: 1,2", false, ReplyKind::Battery);
    row("CSQ", "+CSQ: 15,0", false, ReplyKind::Signal);
    row("CSQ before CPBR", "+CSQ: +CPBR: (1-9)", false, ReplyKind::Signal);
    // A CPBR line with a bracketed range reports the SIM size. Any other CPBR line, even one
    // without a colon, is an entry. Because CPBR is tried before SPN and COPS, an entry whose name
    // contains those words stays an entry.
    row("CPBR range", "+CPBR: (1-250),40,16", false, ReplyKind::SimSize);
    row("CPBR range before entry", "+CPBR: (1-10)", false, ReplyKind::SimSize);
    row("CPBR entry", "+CPBR: 1,\"+420603\",145,\"ADMIN1\"", false, ReplyKind::Entry);
    row("CPBR without colon", "+CPBR", false, ReplyKind::Entry);
    row("CPBR entry named SPN", "+CPBR: 5,\"1\",129,\"#SPN\"", false, ReplyKind::Entry);
    row("CPBR entry named COPS", "+CPBR: 5,\"1\",129,\"COPS\"", false, ReplyKind::Entry);
    row("SPN", "#SPN: T-Mobile CZ", false, ReplyKind::Operator);
    row("SPN before COPS", "#SPN: COPS", false, ReplyKind::Operator);
    row("COPS", "+COPS: 0,0,\"O2\"", false, ReplyKind::Cops);
    row("empty line", "", false, ReplyKind::Other);
    row("ERROR", "ERROR", false, ReplyKind::Other);
    // A SMSATWL line is still classified by any other marker it contains. On its own it is Other.
    row("SMSATWL still tested", "#SMSATWL: +CSQ: 20,0", false, ReplyKind::Signal);
    row("SMSATWL alone", "#SMSATWL: 1", false, ReplyKind::Other);
    row("tone line", "AT#tone=i,4]", false, ReplyKind::Other);
}

// The pending flag comes from each row, so the same line can yield two different kinds.
void TestReplies::classify() {
    QFETCH(QByteArray, line);
    QFETCH(bool, asendPending);
    QFETCH(ReplyKind, kind);
    QCOMPARE(oxa::classifyReply(line, asendPending), kind);
}

// Four independent predicates are applied to one line: whether it is logged, whether it shows the
// run tone, whether it reports the LTE module, and whether it is an error reply.
void TestReplies::lineTests_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("logged");
    QTest::addColumn<bool>("runTone");
    QTest::addColumn<bool>("lte");
    QTest::addColumn<bool>("error");

    QTest::newRow("plain") << QByteArray("OK") << true << false << false << false;
    // Of these rows, only the SMSATWL line is kept out of the log.
    QTest::newRow("SMSATWL") << QByteArray("#SMSATWL: 3") << false << false << false << false;
    QTest::newRow("tone") << QByteArray("[AT#tone=i,4]") << true << true << false << false;
    QTest::newRow("APLAYEV") << QByteArray("#APLAYEV: 1") << true << false << true << false;
    // The error replies are ERROR, +CME ERROR and +CMS ERROR. "NO ERROR" is not an error, so the
    // test is stricter than looking for ERROR anywhere in the line.
    QTest::newRow("ERROR") << QByteArray("ERROR") << true << false << false << true;
    QTest::newRow("CME") << QByteArray("+CME ERROR: 21") << true << false << false << true;
    QTest::newRow("CMS") << QByteArray("+CMS ERROR: 500") << true << false << false << true;
    QTest::newRow("not an error") << QByteArray("NO ERROR") << true << false << false << false;
}

// All four predicates are checked on every row, so a line that should match one predicate cannot
// also trip the others unnoticed.
void TestReplies::lineTests() {
    QFETCH(QByteArray, line);
    QFETCH(bool, logged);
    QFETCH(bool, runTone);
    QFETCH(bool, lte);
    QFETCH(bool, error);
    QCOMPARE(oxa::isLoggedLine(line), logged);
    QCOMPARE(oxa::showsRunTone(line), runTone);
    QCOMPARE(oxa::reportsLteModule(line), lte);
    QCOMPARE(oxa::isErrorReply(line), error);
}

// parseDecimal accepts an optional minus sign followed by decimal digits, with blanks allowed only
// around them. Anything outside the int range gives nullopt rather than a wrapped value.
void TestReplies::decimal_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("digits") << QByteArray("405") << true << 405;
    QTest::newRow("blanks") << QByteArray("  31 ") << true << 31;
    QTest::newRow("sign") << QByteArray("-7") << true << -7;
    // Both ends of the 32-bit int range parse, and one past the top fails. The smallest value is
    // written as -2147483648LL cast to int because the literal 2147483648 does not fit in an int.
    QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
    QTest::newRow("smallest") << QByteArray("-2147483648") << true << int(-2147483648LL);
    QTest::newRow("overflow") << QByteArray("2147483648") << false << 0;
    // A run of 400 nines must be rejected as out of range, not accepted after overflowing.
    QTest::newRow("huge") << QByteArray(400, '9') << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("blank") << QByteArray("  ") << false << 0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0;
    QTest::newRow("letters") << QByteArray("4O5") << false << 0;
    QTest::newRow("inner blank") << QByteArray("4 05") << false << 0;
    QTest::newRow("hex") << QByteArray("0x1F") << false << 0;
    // A byte above 127 after a valid digit makes the whole text invalid.
    QTest::newRow("high byte") << QByteArray("4\xb2") << false << 0;
}

// The value column is compared only on valid rows; invalid rows carry 0 there and it is not
// checked.
void TestReplies::decimal() {
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto parsed = oxa::parseDecimal(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

// parseBattery takes the field after the single comma of a CBC line. Both texts append a literal
// "0 mV" to that field exactly as sent. So 405 shows as 4050 mV, a leading blank stays (" 3800
// mV"), and a value of 0 shows as "00 mV".
void TestReplies::battery_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("caption");

    QTest::newRow("405") << QByteArray("#CBC: 0,405") << true << 405 << " board voltage: 4050 mV"
                         << "4050 mV";
    QTest::newRow("field kept as sent")
        << QByteArray("#CBC: 1, 380") << true << 380 << " board voltage:  3800 mV"
        << " 3800 mV";
    QTest::newRow("below the bar") << QByteArray("#CBC: 0,0") << true << 0 << " board voltage: 00 mV"
                                   << "00 mV";
    // A missing comma, an empty field, a non-decimal field or a second comma each give nullopt.
    QTest::newRow("no comma") << QByteArray("#CBC: 0") << false << 0 << QString() << QString();
    QTest::newRow("empty field") << QByteArray("#CBC: 0,") << false << 0 << QString() << QString();
    QTest::newRow("not a number") << QByteArray("#CBC: 0,4.05V") << false << 0 << QString() << QString();
    QTest::newRow("third field") << QByteArray("#CBC: 0,405,1") << false << 0 << QString() << QString();
}

void TestReplies::battery() {
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(int, value);
    QFETCH(QString, panel);
    QFETCH(QString, caption);
    // Invalid rows return right after the has_value check, so the panel and caption are never
    // built from an empty reading.
    const auto reading = oxa::parseBattery(line);
    QCOMPARE(reading.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(reading->value, value);
    QCOMPARE(oxa::batteryPanelText(*reading), panel);
    QCOMPARE(oxa::voltageCaption(*reading), caption);
}

// parseSignalLevel reads the decimal between "+CSQ:" and the next comma. The marker may appear
// anywhere in the line, blanks around the number are allowed, and 99 is returned unchanged.
void TestReplies::signalLevel_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("level");

    QTest::newRow("15") << QByteArray("+CSQ: 15,0") << true << 15;
    QTest::newRow("99") << QByteArray("+CSQ: 99,99") << true << 99;
    QTest::newRow("blanks") << QByteArray("+CSQ:  7 ,3") << true << 7;
    QTest::newRow("prefix before") << QByteArray("x +CSQ: 22,0") << true << 22;
    QTest::newRow("no comma") << QByteArray("+CSQ: 15") << false << 0;
    QTest::newRow("empty level") << QByteArray("+CSQ: ,0") << false << 0;
    QTest::newRow("not a number") << QByteArray("+CSQ: high,0") << false << 0;
}

void TestReplies::signalLevel() {
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(int, level);
    const auto parsed = oxa::parseSignalLevel(line);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, level);
}

// The bands are 0 to 14 red, 15 to 21 cyan and 22 to 31 lime. The value 99, anything above 31, and
// negative values are red. The meter clamps to the range 0 to 31, and 99 shows as a full 31.
void TestReplies::signalColours_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<SignalColour>("colour");
    QTest::addColumn<quint32>("rgb");
    QTest::addColumn<int>("meter");

    // Colours are compared as 0xRRGGBB integers.
    const quint32 red = 0xff0000, cyan = 0x00ffff, lime = 0x00ff00;
    QTest::newRow("99 no measurement") << 99 << SignalColour::Red << red << 31;
    QTest::newRow("0") << 0 << SignalColour::Red << red << 0;
    QTest::newRow("14") << 14 << SignalColour::Red << red << 14;
    QTest::newRow("15") << 15 << SignalColour::Cyan << cyan << 15;
    QTest::newRow("21") << 21 << SignalColour::Cyan << cyan << 21;
    QTest::newRow("22") << 22 << SignalColour::Lime << lime << 22;
    QTest::newRow("31") << 31 << SignalColour::Lime << lime << 31;
    QTest::newRow("32") << 32 << SignalColour::Red << red << 31;
    QTest::newRow("negative") << -3 << SignalColour::Red << red << 0;
}

void TestReplies::signalColours() {
    QFETCH(int, level);
    QFETCH(SignalColour, colour);
    QFETCH(quint32, rgb);
    QFETCH(int, meter);
    QCOMPARE(oxa::signalColour(level), colour);
    QCOMPARE(oxa::signalRgb(level), rgb);
    QCOMPARE(oxa::signalMeterValue(level), meter);
}

// parseSimSize reads the upper bound of the bracketed range. simSizeReadsEntries is true only
// above 10, so a SIM with 10 slots reads no entries while one with 11 does.
void TestReplies::simSize_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("readsEntries");

    QTest::newRow("10 reads nothing") << QByteArray("+CPBR: (1-10),40,16") << true << 10 << false;
    QTest::newRow("11 reads") << QByteArray("+CPBR: (1-11),40,16") << true << 11 << true;
    QTest::newRow("250") << QByteArray("+CPBR: (1-250),40,16") << true << 250 << true;
    QTest::newRow("blanks") << QByteArray("+CPBR: (1- 250 ),40,16") << true << 250 << true;
    QTest::newRow("empty") << QByteArray("+CPBR: (1-),40,16") << false << 0 << false;
    QTest::newRow("no bracket") << QByteArray("+CPBR: (1-250") << false << 0 << false;
    QTest::newRow("not a number") << QByteArray("+CPBR: (1-2x0)") << false << 0 << false;
    // A bound beyond the int range fails instead of wrapping.
    QTest::newRow("overflow") << QByteArray("+CPBR: (1-99999999999)") << false << 0 << false;
}

void TestReplies::simSize() {
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(int, size);
    QFETCH(bool, readsEntries);
    const auto parsed = oxa::parseSimSize(line);
    QCOMPARE(parsed.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(*parsed, size);
    QCOMPARE(oxa::simSizeReadsEntries(*parsed), readsEntries);
    // The panel text is " SIM: " followed by the size, so 250 gives " SIM: 250".
    QCOMPARE(oxa::simPanelText(*parsed), QStringLiteral(" SIM: ") + QString::number(size));
}

// operatorText keeps everything after the first colon, including the leading blank. If the line
// has no colon it keeps the whole line. Both cases pass the bytes on undecoded.
void TestReplies::operatorName_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("panel");

    QTest::newRow("leading blank kept")
        << QByteArray("#SPN: T-Mobile CZ") << QByteArray(" T-Mobile CZ") << "Operator:  T-Mobile CZ";
    QTest::newRow("first colon only") << QByteArray("#SPN: A:B") << QByteArray(" A:B") << "Operator:  A:B";
    QTest::newRow("no colon") << QByteArray("#SPN") << QByteArray("#SPN") << "Operator: #SPN";
    QTest::newRow("nothing after") << QByteArray("#SPN:") << QByteArray() << "Operator: ";
    QTest::newRow("high bytes") << QByteArray("#SPN: \xe8"
                                              "ez")
                                << QByteArray(" \xe8"
                                              "ez")
                                << QStringLiteral("Operator:  čez");
}

void TestReplies::operatorName() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, name);
    QFETCH(QString, panel);
    // The raw bytes are checked first, then the panel text built from the decoded name, so
    // decoding stays out of operatorText.
    QCOMPARE(oxa::operatorText(line), name);
    // The window decodes the name in its code page (here Windows-1250) before the panel shows it.
    QCOMPARE(oxa::operatorPanelText(oxa::CodePageCodec::forName("windows-1250")->decode(name)), panel);
}

// parseEntryLine splits a CPBR entry into the index, the quoted number, an optional type and the
// quoted name. Commas and colons inside the quotes stay part of the field.
void TestReplies::entryCut_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("type");

    // ok defaults the type to 129, the value most rows carry. The row without a type field passes
    // 0 explicitly.
    const auto ok = [](const char *tag, const QByteArray &line, int index, const QByteArray &number,
                       const QByteArray &name, int type = 129) {
        QTest::newRow(tag) << line << true << index << number << name << type;
    };
    // bad fills the unused columns with empty values because every row must supply all six
    // columns.
    const auto bad = [](const char *tag, const QByteArray &line) {
        QTest::newRow(tag) << line << false << 0 << QByteArray() << QByteArray() << 0;
    };
    ok("key", "+CPBR: 1,\"+420603123456\",145,\"ADMIN1\"", 1, "+420603123456", "ADMIN1", 145);
    ok("index trimmed", "+CPBR:  12 ,\"5\",129,\"Jan\"", 12, "5", "Jan");
    ok("empty number and name", "+CPBR: 3,\"\",129,\"\"", 3, "", "");
    ok("commas inside", "+CPBR: 4,\"1,2\",129,\"a,b\"", 4, "1,2", "a,b");
    ok("colon in number", "+CPBR: 5,\"12:30\",129,\"T\"", 5, "12:30", "T");
    ok("parameter string", "+CPBR: 24,\"1#2#0#1#15#3#0\",129,\"PAROXA\"", 24, "1#2#0#1#15#3#0", "PAROXA");
    // With no type field the type is 0. Blanks around a type are trimmed, the same as around the
    // index.
    ok("no type field", "+CPBR: 6,\"7\",\"N\"", 6, "7", "N", 0);
    ok("type spaced", "+CPBR: 9,\"+1\", 145 ,\"N\"", 9, "+1", "N", 145);
    // Anything after the closing quote of the name is ignored.
    ok("text after name", "+CPBR: 7,\"7\",129,\"N\",0,\"x\"", 7, "7", "N");
    ok("blank name", "+CPBR: 8,\"9\",129,\" \"", 8, "9", " ");
    bad("no colon", "+CPBR 1,\"2\",129,\"N\"");
    bad("no comma", "+CPBR: 1");
    bad("empty index", "+CPBR: ,\"2\",129,\"N\"");
    bad("index not a number", "+CPBR: x,\"2\",129,\"N\"");
    // A negative index is rejected, so a parsed index is never below 0; the random-line test
    // checks this.
    bad("negative index", "+CPBR: -1,\"2\",129,\"N\"");
    bad("no quotes", "+CPBR: 1,2,129,N");
    bad("number unterminated", "+CPBR: 1,\"2");
    // A number with no comma after it is rejected, because a name field must follow.
    bad("no comma after number", "+CPBR: 1,\"2\"");
    bad("name unquoted", "+CPBR: 1,\"2\",129,N");
    bad("name unterminated", "+CPBR: 1,\"2\",129,\"N");
}

// indexText must equal the plain decimal spelling of index. So "  12 " yields indexText "12",
// without the blanks.
void TestReplies::entryCut() {
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(int, index);
    QFETCH(QByteArray, number);
    QFETCH(QByteArray, name);
    QFETCH(int, type);
    const auto entry = oxa::parseEntryLine(line);
    QCOMPARE(entry.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(entry->type, type);
    QCOMPARE(entry->index, index);
    QCOMPARE(entry->indexText, QByteArray::number(index));
    QCOMPARE(entry->number, number);
    QCOMPARE(entry->name, name);
}

void TestReplies::entryCutKeepsEveryByte() {
    // Every byte that line assembly lets through, except the quote, comes back unchanged.
    QByteArray text;
    // This builds all 223 bytes from 32 to 255 except the double quote, which would end the quoted
    // field early.
    for (int b = 32; b < 256; ++b) {
        if (b != '"')
            text.append(char(b));
    }
    // The same text goes into both the number and the name, so each quoted field must come back
    // byte for byte.
    const auto entry = oxa::parseEntryLine("+CPBR: 9,\"" + text + "\",129,\"" + text + "\"");
    QVERIFY(entry);
    QCOMPARE(entry->index, 9);
    QCOMPARE(entry->number, text);
    QCOMPARE(entry->name, text);
}

void TestReplies::garbageNeverCrashes() {
    // Lines of random bytes around the delimiters the parsers look for: each parser answers
    // (a value or nullopt) without reading outside the line.
    QRandomGenerator random(20240601);
    // The alphabet mixes the parsers' delimiter characters with two high bytes. Three draws in
    // four come from the alphabet and the rest are fully random bytes, so delimiters appear often
    // enough to reach the deeper parser branches.
    const QByteArray alphabet("+CPBR:(1-)\",#CBSQN 0123456789\xff\x80");
    for (int round = 0; round < 20000; ++round) {
        QByteArray line;
        // Lengths run from 0 to 39, so empty lines are included.
        const int length = int(random.bounded(40));
        for (int i = 0; i < length; ++i) {
            line.append(random.bounded(4) == 0 ? char(random.bounded(256))
                                               : alphabet[random.bounded(alphabet.size())]);
        }
        // round % 2 alternates the pending flag between rounds. Results that are not checked only
        // have to be returned without a crash.
        oxa::classifyReply(line, round % 2);
        // Whenever an entry is found, its index must not be negative and its number and name must
        // be taken from the line itself.
        if (const auto entry = oxa::parseEntryLine(line)) {
            QVERIFY(entry->index >= 0);
            QVERIFY(line.contains(entry->number));
            QVERIFY(line.contains(entry->name));
        }
        oxa::parseBattery(line);
        oxa::parseSignalLevel(line);
        oxa::parseSimSize(line);
        // The operator text must always be a suffix of the line, which follows from "everything
        // after the first colon, or the whole line".
        QVERIFY(line.endsWith(oxa::operatorText(line)));
    }
}

// versionPanelText keeps the panel's prefix up to and including "Ver:" and appends a blank and the
// number. An empty panel gets the " GSM-QU Ver:" prefix, whatever the number contains.
void TestReplies::version_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<bool>("disablesTones");
    QTest::addColumn<QString>("newPanel");

    QTest::newRow("layout text") << " OXA Ver:" << QByteArray("5.12") << false << " OXA Ver: 5.12";
    // A '#' anywhere in the version number turns the tones off.
    QTest::newRow("hash disables tones")
        << " OXA Ver:" << QByteArray("6.0#LTE") << true << " OXA Ver: 6.0#LTE";
    QTest::newRow("other variant") << " GSM-QU Ver:" << QByteArray("2.1") << false << " GSM-QU Ver: 2.1";
    QTest::newRow("prefix follows panel, not number")
        << "" << QByteArray("OXA 3") << false << " GSM-QU Ver: OXA 3";
    QTest::newRow("second read keeps prefix")
        << " OXA Ver: 5.0" << QByteArray("5.1") << false << " OXA Ver: 5.1";
}

void TestReplies::version() {
    QFETCH(QString, panel);
    QFETCH(QByteArray, number);
    QFETCH(bool, disablesTones);
    QFETCH(QString, newPanel);
    // The number reaches the panel text through fromLatin1, one character per byte.
    QCOMPARE(oxa::versionDisablesTones(number), disablesTones);
    QCOMPARE(oxa::versionPanelText(panel, QString::fromLatin1(number)), newPanel);
}

QTEST_APPLESS_MAIN(TestReplies)
#include "tst_protocol_replies.moc"
