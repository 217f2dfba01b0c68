// The AT vocabulary, the refusal of fields with line breaks, entry names and the OK dispatch.
#include "device/devicecommands.h"
#include "device/entryline.h"
#include "device/okdispatch.h"

#include <QTest>

using oxa::CommandField;
using oxa::EntryTarget;
using oxa::OkAction;

// QFETCH and addColumn need these enum types registered with QMetaType before a data row can hold
// them.
Q_DECLARE_METATYPE(CommandField)
Q_DECLARE_METATYPE(EntryTarget)
Q_DECLARE_METATYPE(OkAction)

class TestCommands : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs each slot once per row that the _data slot of the same name (without the suffix)
    // adds, and QFETCH reads that row's columns.
    void fixedCommands_data();
    void fixedCommands();
    void fieldCommands_data();
    void fieldCommands();
    void lineBreakRefused_data();
    void lineBreakRefused();
    void entryNames_data();
    void entryNames();
    void writeKeyOrder();
    void okDispatch_data();
    void okDispatch();
};

// Each builder returns the whole line to send, ending in CR LF, so rows compare exact bytes,
// terminator included.
void TestCommands::fixedCommands_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("echo off") << oxa::at::echoOff() << QByteArray("ATE0\r\n");
    QTest::newRow("identify") << oxa::at::identify() << QByteArray("AT+CGMI\r\n");
    QTest::newRow("operator") << oxa::at::operatorName() << QByteArray("AT#SPN\r\n");
    // Both settings share one AT prefix, joined by a semicolon, so the module answers them with a
    // single reply.
    QTest::newRow("echo off + operator") << oxa::at::echoOffOperatorName() << QByteArray("ATE0;#SPN\r\n");
    QTest::newRow("range") << oxa::at::phoneBookRange() << QByteArray("AT+CPBR=?\r\n");
    QTest::newRow("read 250") << oxa::at::readEntries(250) << QByteArray("AT+CPBR=1,250\r\n");
    // The count goes into the range as given: 0 gives the range 1,0.
    QTest::newRow("read 0") << oxa::at::readEntries(0) << QByteArray("AT+CPBR=1,0\r\n");
    QTest::newRow("delete 7") << oxa::at::deleteEntry(7) << QByteArray("AT+CPBW=7\r\n");
    QTest::newRow("attention") << oxa::at::attention() << QByteArray("AT\r\n");
    QTest::newRow("signal") << oxa::at::signalQuality() << QByteArray("AT+CSQ\r\n");
    QTest::newRow("serial number") << oxa::at::serialNumber() << QByteArray("AT#CGSN\r\n");
    QTest::newRow("reboot") << oxa::at::reboot() << QByteArray("AT#REBOOT\r\n");
    QTest::newRow("default script") << oxa::at::selectDefaultScript() << QByteArray("AT#ESCRIPT=oxa.pyo\r\n");
}

// QCOMPARE on QByteArray compares byte for byte, so a missing or doubled CR LF fails the row.
void TestCommands::fixedCommands() {
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, expected);
    QCOMPARE(command, expected);
}

// These builders return an oxa::Command, which carries the line and, when a field is refused,
// which field it was.
void TestCommands::fieldCommands_data() {
    QTest::addColumn<oxa::Command>("command");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("write entry") << oxa::at::writeEntry(5, "+420603123456", "ADMIN1")
                                 << QByteArray("AT+CPBW=5,+420603123456,,ADMIN1\r\n");
    // Fields are not quoted or escaped: quotes and commas in the name go into the line exactly as
    // passed.
    QTest::newRow("write entry, no quotes added")
        << oxa::at::writeEntry(12, "1#2", "M1 \"x\",y") << QByteArray("AT+CPBW=12,1#2,,M1 \"x\",y\r\n");
    // Bytes above 127 are copied unchanged into the line.
    QTest::newRow("write entry, high bytes")
        << oxa::at::writeEntry(3, "\xe9", "\x80\xff") << QByteArray("AT+CPBW=3,\xe9,,\x80\xff\r\n");
    // Empty number and name still give all three commas after the index.
    QTest::newRow("write entry, empty fields")
        << oxa::at::writeEntry(2, "", "") << QByteArray("AT+CPBW=2,,,\r\n");
    // The index before the first comma is left empty; only the number and name are filled.
    QTest::newRow("new entry") << oxa::at::writeNewEntry("123", "B1") << QByteArray("AT+CPBW=,123,,B1\r\n");
    QTest::newRow("select script") << oxa::at::selectScript("oxa.pyo")
                                   << QByteArray("AT#ESCRIPT=oxa.pyo\r\n");
    // An empty script name still keeps the '=' with nothing after it.
    QTest::newRow("select no script") << oxa::at::selectScript("") << QByteArray("AT#ESCRIPT=\r\n");
    QTest::newRow("write script") << oxa::at::writeScript("oxa.pyo", 64001)
                                  << QByteArray("AT#WSCRIPT=oxa.pyo,64001\r\n");
    QTest::newRow("send file") << oxa::at::sendFile("msg1.amr", 300000)
                               << QByteArray("AT#ASEND=msg1.amr,300000\r\n");
    QTest::newRow("delete script") << oxa::at::deleteScript("old.pyo")
                                   << QByteArray("AT#DSCRIPT=old.pyo\r\n");
    // The text is sent as typed, with its own AT, and only CR LF is appended.
    QTest::newRow("free command") << oxa::at::freeCommand("AT#SLED=1") << QByteArray("AT#SLED=1\r\n");
}

// Every row here must build: ok() is true, and logText() is the line without its last two bytes,
// the CR LF that chopped(2) removes.
void TestCommands::fieldCommands() {
    QFETCH(oxa::Command, command);
    QFETCH(QByteArray, expected);
    QVERIFY(command.ok());
    QCOMPARE(command.line, expected);
    QCOMPARE(command.logText(), expected.chopped(2));
}

// A CR or LF in any field refuses the whole command; each row names the field that is reported.
void TestCommands::lineBreakRefused_data() {
    QTest::addColumn<oxa::Command>("command");
    QTest::addColumn<CommandField>("field");

    QTest::newRow("CR in number") << oxa::at::writeEntry(1, "12\r34", "ADMIN1") << CommandField::Number;
    QTest::newRow("LF in name") << oxa::at::writeEntry(1, "12", "ALARM\nON") << CommandField::Name;
    // When both fields hold a break, Number is reported, so the number is checked before the name.
    QTest::newRow("both: number named first") << oxa::at::writeEntry(1, "\n", "\r") << CommandField::Number;
    // The name holds CR LF and then a second AT command; refusing it keeps that text from reaching
    // the module as a line of its own.
    QTest::newRow("new entry name") << oxa::at::writeNewEntry("1", "x\r\nAT+CPBW=1") << CommandField::Name;
    QTest::newRow("script name") << oxa::at::selectScript("a\rb") << CommandField::FileName;
    QTest::newRow("file to write") << oxa::at::writeScript("a\n", 3) << CommandField::FileName;
    QTest::newRow("file to send") << oxa::at::sendFile("\ra", 3) << CommandField::FileName;
    QTest::newRow("file to delete") << oxa::at::deleteScript("a\n") << CommandField::FileName;
    // The free command is checked too, although its text is otherwise sent as typed.
    QTest::newRow("free command") << oxa::at::freeCommand("AT\r\nAT#REBOOT") << CommandField::CommandText;
}

// A refused command has an empty line, so there is nothing to send, and commandFieldName gives a
// non-empty name for every field that can be refused.
void TestCommands::lineBreakRefused() {
    QFETCH(oxa::Command, command);
    QFETCH(CommandField, field);
    QVERIFY(!command.ok());
    QCOMPARE(command.refused, field);
    QVERIFY(command.line.isEmpty());
    QVERIFY(!oxa::commandFieldName(field).isEmpty());
}

// Every key box name and every parameter name must classify as its own target; anything else falls
// back to GridRow.
void TestCommands::entryNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<EntryTarget>("target");

    for (const QByteArray &key : oxa::keyBoxNames())
        QTest::newRow(key.constData()) << key << EntryTarget::KeyBox;
    for (const QByteArray &key : oxa::parameterNames())
        QTest::newRow(key.constData()) << key << EntryTarget::Parameter;
    QTest::newRow("VER") << QByteArray("VER") << EntryTarget::Version;
    // Matching is exact and case sensitive: lowercase, or a trailing blank, turns VER into an
    // ordinary grid row.
    QTest::newRow("ver") << QByteArray("ver") << EntryTarget::GridRow;
    QTest::newRow("VER blank") << QByteArray("VER ") << EntryTarget::GridRow;
    QTest::newRow("admin1") << QByteArray("admin1") << EntryTarget::GridRow;
    // The write order has only ADMIN1 to ADMIN7, so ADMIN8 and a bare ADMIN are grid rows.
    QTest::newRow("ADMIN8") << QByteArray("ADMIN8") << EntryTarget::GridRow;
    QTest::newRow("ADMIN") << QByteArray("ADMIN") << EntryTarget::GridRow;
    // Buttons are numbered from 1, so ABUTTON0 is not a key.
    QTest::newRow("ABUTTON0") << QByteArray("ABUTTON0") << EntryTarget::GridRow;
    // A key name inside a longer name does not match; PAROXA1 below fails the same way.
    QTest::newRow("AABUTTON1 (mirror box, not a key)") << QByteArray("AABUTTON1") << EntryTarget::GridRow;
    QTest::newRow("ALARM") << QByteArray("ALARM") << EntryTarget::GridRow;
    QTest::newRow("PAROXA1") << QByteArray("PAROXA1") << EntryTarget::GridRow;
    QTest::newRow("DETECT") << QByteArray("DETECT") << EntryTarget::GridRow;
    QTest::newRow("tagged memory") << QByteArray("M12") << EntryTarget::GridRow;
    // An empty name is a grid row too.
    QTest::newRow("empty") << QByteArray() << EntryTarget::GridRow;
}

// isKeyName is true exactly when the target is not GridRow, so VER counts as a key name as well.
void TestCommands::entryNames() {
    QFETCH(QByteArray, name);
    QFETCH(EntryTarget, target);
    QCOMPARE(oxa::classifyEntryName(name), target);
    QCOMPARE(oxa::isKeyName(name), target != EntryTarget::GridRow);
}

// The order is 7 ADMIN, 7 ABUTTON and 7 BBUTTON keys, then 6 parameters: 7 + 7 + 7 + 6 = 27 names,
// and sliced(21) must hold exactly the last six.
void TestCommands::writeKeyOrder() {
    const QByteArrayList &keys = oxa::writeKeys();
    QCOMPARE(keys.size(), oxa::WriteKeyCount);
    QCOMPARE(keys.first(), QByteArray("ADMIN1"));
    QCOMPARE(keys[6], QByteArray("ADMIN7"));
    QCOMPARE(keys[7], QByteArray("ABUTTON1"));
    QCOMPARE(keys[14], QByteArray("BBUTTON1"));
    QCOMPARE(keys[20], QByteArray("BBUTTON7"));
    QCOMPARE(keys.sliced(21),
             (QByteArrayList{"ALARMON", "ALARMOFF", "PAROXA", "PARRL1", "PARRL2", "PARKEY"}));
    // Only sizes are compared: the key box and parameter lists together have as many names as the
    // write order.
    QCOMPARE(oxa::keyBoxNames().size() + oxa::parameterNames().size(), keys.size());
}

// Each row sets the six flags in the order of the comment below and lists the actions dispatchOk
// must return, in order.
void TestCommands::okDispatch_data() {
    QTest::addColumn<oxa::OkFlags>("flags");
    QTest::addColumn<QList<OkAction>>("actions");

    // refreshAfterOk, uploadWaiting, asendPending, ate0Sent, lteModule, writeInProgress
    const auto row = [](const char *tag, oxa::OkFlags flags, QList<OkAction> actions) {
        // The tag names the row in the test output.
        QTest::newRow(tag) << flags << actions;
    };
    row("nothing waits", {}, {});
    // A refresh always comes first, and at most one other action follows it.
    row("refresh", {true, false, false, false, false, false}, {OkAction::StartRefreshRead});
    row("refresh, then write goes on", {true, false, false, false, false, true},
        {OkAction::StartRefreshRead, OkAction::AdvanceWrite});
    row("refresh, then upload goes on", {true, true, false, false, false, false},
        {OkAction::StartRefreshRead, OkAction::AdvanceUpload});
    row("upload", {false, true, false, false, false, false}, {OkAction::AdvanceUpload});
    // Upload takes precedence: with it waiting, neither the write nor the LTE stop advances on
    // this OK.
    row("upload before write", {false, true, false, false, false, true}, {OkAction::AdvanceUpload});
    row("upload before LTE stop", {false, true, false, true, true, false}, {OkAction::AdvanceUpload});
    // A pending ASEND holds the upload back, and with nothing else waiting no action is returned.
    row("ASEND waits: no advance", {false, true, true, false, false, false}, {});
    row("ASEND waits: write goes on", {false, true, true, false, false, true}, {OkAction::AdvanceWrite});
    // While ASEND waits, the OK passes on to the LTE stop, or to the write in the row above.
    row("ASEND waits: LTE stop goes on", {false, true, true, true, true, false}, {OkAction::FinishLteStop});
    // The LTE stop needs both ate0Sent and lteModule; either flag alone, as in the rows below,
    // does nothing.
    row("LTE stop", {false, false, false, true, true, false}, {OkAction::FinishLteStop});
    // The LTE stop takes precedence over the write.
    row("LTE stop before write", {false, false, false, true, true, true}, {OkAction::FinishLteStop});
    row("ATE0 without LTE", {false, false, false, true, false, false}, {});
    row("ATE0 without LTE, write", {false, false, false, true, false, true}, {OkAction::AdvanceWrite});
    row("LTE alone", {false, false, false, false, true, false}, {});
    row("write", {false, false, false, false, false, true}, {OkAction::AdvanceWrite});
    // With every flag but ASEND set, the result is refresh then upload; the write and the LTE stop
    // wait.
    row("everything", {true, true, false, true, true, true},
        {OkAction::StartRefreshRead, OkAction::AdvanceUpload});
}

// The lists are compared in order, so dispatching the right actions in another order fails.
void TestCommands::okDispatch() {
    QFETCH(oxa::OkFlags, flags);
    QFETCH(QList<OkAction>, actions);
    QCOMPARE(oxa::dispatchOk(flags), actions);
}

QTEST_APPLESS_MAIN(TestCommands)
#include "tst_protocol_commands.moc"
