/*
 * Tests the program's configuration file in both directions. buildConfigurationFile turns a
 * ConfigurationContent (the 23 edit-box values, the parameter strings and the phone-book rows)
 * into CR LF lines: the key lines first, then the rows. parseConfiguration splits bytes into lines
 * and sorts each into edit-box values, parameter strings, repeated-key notes or phone-book rows,
 * filling error instead when a size or line limit is passed. readConfigurationFile and
 * writeConfigurationFile wrap these in file access and report failures as text naming the file.
 * The helpers below build expected rows and byte sets, and print the program's types when a
 * comparison fails.
 */
#include "params/configurationfile.h"
#include "params/inputfilters.h"
#include "params/keyentries.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace oxa;

namespace oxa {
// QCOMPARE prints values of these types on failure through toString overloads found by
// argument-dependent lookup, so they sit in the types' own namespace; QTest frees the returned
// string.
char *toString(const LoadedKeyValue &kv) {
    return QTest::toString(QByteArray(kv.key + "=" + kv.value));
}
// Prints the repeated row's name, its own line and the line whose value was taken; lines in the
// test data are counted from 1.
char *toString(const RepeatedKeyRow &r) {
    return QTest::toString(r.name + " line " + QByteArray::number(r.line) + " repeats line " +
                           QByteArray::number(r.takenLine));
}
// A row read from a line without "=" prints " (no =) " between its fields, so a lost or added
// separator shows in the failure message.
char *toString(const PhoneBookRow &r) {
    return QTest::toString(QByteArray(r.name + (r.separator ? "=" : " (no =) ") + r.phone));
}
} // namespace oxa

namespace {

// Leaves the edit boxes as the content's defaults, which saveAfterStartup shows are all empty, and
// takes the parameter strings the program starts with.
ConfigurationContent startupContent() {
    ConfigurationContent c;
    c.strings = startupParameterStrings();
    return c;
}

// Builds expected rows from line text with the same splitPhoneBookLine, so expectations are stated
// as the lines a file would hold.
QList<PhoneBookRow> rowsOf(const QByteArrayList &lines) {
    QList<PhoneBookRow> rows;
    for (const QByteArray &l : lines)
        rows << splitPhoneBookLine(l);
    return rows;
}

// Byte values 0 to 255 in ascending order, skipping any found in excluded; an empty excluded gives
// all 256.
QByteArray allBytesExcept(const QByteArray &excluded) {
    QByteArray out;
    for (int b = 0; b < 256; ++b) {
        if (!excluded.contains(char(b)))
            out += char(b);
    }
    return out;
}

} // namespace

class TestConfigurationFile : public QObject {
    Q_OBJECT
private slots:
    void saveAfterStartup();
    void saveWritesRowsAfterKeyLines();
    void loadTakesKeyRows_data();
    void loadTakesKeyRows();
    void loadTakesParameterRows_data();
    void loadTakesParameterRows();
    void repeatedKeysAreNamed_data();
    void repeatedKeysAreNamed();
    void loadedPhoneNumberIsFilteredAndMirrored();
    void lineEndings_data();
    void lineEndings();
    void saveLoadRoundTrip();
    void everyByteValueRoundTrips();
    void refusesHugeInput();
    void binaryInputLoads();
    void fileAccess();
};

void TestConfigurationFile::saveAfterStartup() {
    // 23 key lines (ADMIN1-7, ABUTTON1-7, BBUTTON1-7, ALARMON, ALARMOFF) with empty values, then
    // the three saved parameter strings: 26 lines, each ended by CR LF.
    const QByteArray expected =
        "ADMIN1=\r\nADMIN2=\r\nADMIN3=\r\nADMIN4=\r\nADMIN5=\r\nADMIN6=\r\nADMIN7=\r\n"
        "ABUTTON1=\r\nABUTTON2=\r\nABUTTON3=\r\nABUTTON4=\r\nABUTTON5=\r\nABUTTON6=\r\n"
        "ABUTTON7=\r\nBBUTTON1=\r\nBBUTTON2=\r\nBBUTTON3=\r\nBBUTTON4=\r\nBBUTTON5=\r\n"
        "BBUTTON6=\r\nBBUTTON7=\r\nALARMON=\r\nALARMOFF=\r\n"
        "PARAMOXA=4#4#0#0#1#7#2#0\r\nPARAMRL1=55#1#03#1\r\nPARAMRL2=66#1#03#1\r\n";
    QCOMPARE(buildConfigurationFile(startupContent()), expected);
}

void TestConfigurationFile::saveWritesRowsAfterKeyLines() {
    ConfigurationContent c = startupContent();
    // In key order index 1 is ADMIN2 and index 22 is ALARMOFF, the last of the 23 edit-box keys.
    c.editBoxValues[1] = "123";
    c.editBoxValues[22] = "Alarm off";
    c.strings.parkey = "9#1"; // not carried by the file
    // "=" gives a row with both fields empty; "no separator" gives a row without "=".
    c.rows = rowsOf({"Gate=555", "=", "no separator", "M12-1=777"});
    const QByteArray file = buildConfigurationFile(c);
    const QByteArrayList lines = file.split('\n');
    // 26 key lines plus 4 rows, plus the empty piece that split leaves after the final "\n".
    QCOMPARE(lines.size(), 26 + 4 + 1);
    // Splitting at '\n' leaves each line's '\r' at its end.
    QCOMPARE(lines[1], QByteArray("ADMIN2=123\r"));
    QCOMPARE(lines[22], QByteArray("ALARMOFF=Alarm off\r"));
    // The row from "no separator" is written with "=" in front of its text, so every written row
    // line holds an "=".
    QVERIFY(file.endsWith("PARAMRL2=66#1#03#1\r\nGate=555\r\n=\r\n=no separator\r\nM12-1=777\r\n"));
    QVERIFY(!file.contains("PARKEY"));
}

void TestConfigurationFile::loadTakesKeyRows_data() {
    // values lists the expected edit-box values in the order they must come out; rows lists the
    // lines expected to end up as rows.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<LoadedKeyValue>>("values");
    QTest::addColumn<QByteArrayList>("rows");
    using Values = QList<LoadedKeyValue>;
    QTest::newRow("letter case ignored")
        << QByteArray("admin2=123\r\n") << Values{{"ADMIN2", "123"}} << QByteArrayList{};
    // Only the first ADMIN1 line sets the box; the later ADMIN1=222 stays a row, after Gate=5, in
    // file order.
    QTest::newRow("first row of a key wins")
        << QByteArray("ADMIN1=111\r\nGate=5\r\nADMIN1=222\r\n") << Values{{"ADMIN1", "111"}}
        << QByteArrayList{"Gate=5", "ADMIN1=222"};
    QTest::newRow("empty value empties the box")
        << QByteArray("ALARMON=\r\n") << Values{{"ALARMON", ""}} << QByteArrayList{};
    // The file has ALARMOFF before BBUTTON7, but the values come out in key order, BBUTTON7 before
    // ALARMOFF.
    QTest::newRow("missing keys are not set")
        << QByteArray("ALARMOFF=off\r\nBBUTTON7=7\r\n") << Values{{"BBUTTON7", "7"}, {"ALARMOFF", "off"}}
        << QByteArrayList{};
    // A blank before or after the name keeps it from matching any key, so both lines stay rows.
    QTest::newRow("names are not trimmed")
        << QByteArray("ADMIN1 =5\r\n ADMIN1=6\r\n") << Values{} << QByteArrayList{"ADMIN1 =5", " ADMIN1=6"};
    QTest::newRow("a line without = is a row")
        << QByteArray("ADMIN1\r\n") << Values{} << QByteArrayList{"ADMIN1"};
    // Only the first "=" ends the name; the value keeps any later "=".
    QTest::newRow("value split at the first =")
        << QByteArray("alarmon=a=b\r\n") << Values{{"ALARMON", "a=b"}} << QByteArrayList{};
    // A key must match the whole name, so "AABUTTON1" is not taken as ABUTTON1 and stays a row.
    QTest::newRow("AABUTTON is not a key")
        << QByteArray("AABUTTON1=5\r\n") << Values{} << QByteArrayList{"AABUTTON1=5"};
}

void TestConfigurationFile::loadTakesKeyRows() {
    QFETCH(QByteArray, file);
    QFETCH(QList<LoadedKeyValue>, values);
    QFETCH(QByteArrayList, rows);
    const ConfigurationLoad load = parseConfiguration(file);
    QVERIFY(load.error.isEmpty());
    QCOMPARE(load.editBoxValues, values);
    // None of these files names a parameter string, so no parameter may be taken.
    QCOMPARE(load.parameters.size(), 0);
    QCOMPARE(load.rows, rowsOf(rows));
}

void TestConfigurationFile::loadTakesParameterRows_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<LoadedParameter>>("parameters");
    QTest::addColumn<QByteArrayList>("rows");
    using Params = QList<LoadedParameter>;
    // Short names for the ParameterString values used in the rows below.
    const auto oxa = ParameterString::Oxa;
    const auto rl1 = ParameterString::Relay1;
    const auto rl2 = ParameterString::Relay2;
    const auto key = ParameterString::Key;
    QTest::newRow("saved names")
        << QByteArray("PARAMOXA=1#1#1#1#1#1#1#1\r\nPARAMRL1=5#2#03#0\r\nPARAMRL2=6#3#03#0\r\n")
        << Params{{oxa, "1#1#1#1#1#1#1#1"}, {rl1, "5#2#03#0"}, {rl2, "6#3#03#0"}} << QByteArrayList{};
    // The PAR names are taken in any letter case, including PARKEY, which saving does not write;
    // the parameters come out as Oxa, Relay2, Key whatever the file's order.
    QTest::newRow("SIM names, any case, in key order")
        << QByteArray("parkey=3#1\r\nParRl2=6#3#03#0\r\nPAROXA=1#1#1#1#1#1#1#1\r\n")
        << Params{{oxa, "1#1#1#1#1#1#1#1"}, {rl2, "6#3#03#0"}, {key, "3#1"}} << QByteArrayList{};
    // PARAMRL1 and PARRL1 name the same string: only the first line of either is taken, and the
    // two later lines stay rows.
    QTest::newRow("first row of either name wins")
        << QByteArray("PARAMRL1=5#2#03#0\r\nPARRL1=5#4#03#0\r\nparamrl1=5#0#03#0\r\n")
        << Params{{rl1, "5#2#03#0"}} << QByteArrayList{"PARRL1=5#4#03#0", "paramrl1=5#0#03#0"};
    // PARAM and PARAMKEY are not names of any parameter string, so both lines are rows.
    QTest::newRow("no parameter rows")
        << QByteArray("PARAM=1\r\nPARAMKEY=2\r\n") << Params{} << QByteArrayList{"PARAM=1", "PARAMKEY=2"};
}

void TestConfigurationFile::loadTakesParameterRows() {
    QFETCH(QByteArray, file);
    QFETCH(QList<LoadedParameter>, parameters);
    QFETCH(QByteArrayList, rows);
    const ConfigurationLoad load = parseConfiguration(file);
    QVERIFY(load.error.isEmpty());
    QCOMPARE(load.parameters, parameters);
    QCOMPARE(load.rows, rowsOf(rows));
}

// A key's later rows stay rows and are named, with the line of the row taken; a UTF-8 signature counts
// only at the very start of the file.
void TestConfigurationFile::repeatedKeysAreNamed_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<RepeatedKeyRow>>("repeated");
    QTest::addColumn<QByteArrayList>("rows");
    using Repeated = QList<RepeatedKeyRow>;
    QTest::newRow("no key twice") << QByteArray("ADMIN1=1\r\nADMIN2=2\r\nGate=3\r\n") << Repeated{}
                                  << QByteArrayList{"Gate=3"};
    QTest::newRow("a box key three times, any case")
        << QByteArray("ADMIN1=1\r\nGate=3\r\nadmin1=2\r\nAdmin1=4\r\n")
        << Repeated{{"admin1", 1, 3}, {"Admin1", 1, 4}} << QByteArrayList{"Gate=3", "admin1=2", "Admin1=4"};
    QTest::newRow("a string under its saved and its SIM name")
        << QByteArray("PARAMRL1=5#2#03#0\r\nPARRL1=5#4#03#0\r\n") << Repeated{{"PARRL1", 1, 2}}
        << QByteArrayList{"PARRL1=5#4#03#0"};
    QTest::newRow("a signature, then a repeated key")
        << QByteArray("\xEF\xBB\xBF"
                      "ALARMON=on\r\nALARMON=off\r\n")
        << Repeated{{"ALARMON", 1, 2}} << QByteArrayList{"ALARMON=off"};
    // Bytes of a signature after the start stay part of the line's text, so that line's name no
    // longer matches ADMIN1 and it stays a row.
    QTest::newRow("a signature inside the file is text") << QByteArray("Gate=3\r\n\xEF\xBB\xBF"
                                                                       "ADMIN1=1\r\n")
                                                         << Repeated{}
                                                         << QByteArrayList{"Gate=3", "\xEF\xBB\xBF"
                                                                                     "ADMIN1=1"};
    QTest::newRow("a signature alone is an empty file")
        << QByteArray("\xEF\xBB\xBF") << Repeated{} << QByteArrayList{};
}

void TestConfigurationFile::repeatedKeysAreNamed() {
    QFETCH(QByteArray, file);
    QFETCH(QList<RepeatedKeyRow>, repeated);
    QFETCH(QByteArrayList, rows);
    const ConfigurationLoad load = parseConfiguration(file);
    QVERIFY(load.error.isEmpty());
    QCOMPARE(load.repeatedKeys, repeated);
    QCOMPARE(load.rows, rowsOf(rows));
}

// The file's value comes as it stands; the window filters it as a typed number (see the pages' tests).
void TestConfigurationFile::loadedPhoneNumberIsFilteredAndMirrored() {
    // The parser keeps the value exactly as written, letter included.
    const ConfigurationLoad load = parseConfiguration("ABUTTON4=12a34\r\n");
    QCOMPARE(load.editBoxValues.size(), 1);
    QCOMPARE(load.editBoxValues[0].key, QByteArray("ABUTTON4"));
    QCOMPARE(load.editBoxValues[0].value, QByteArray("12a34"));
    QVERIFY(isPhoneNumberKey(editBoxKeyIndex(load.editBoxValues[0].key)));
    // From "12a34" the filter keeps "12": the digits after the letter are dropped too, not only
    // the letter.
    QCOMPARE(phoneNumberFilter(QString::fromLatin1(load.editBoxValues[0].value)), QStringLiteral("12"));
}

void TestConfigurationFile::lineEndings_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    QTest::newRow("CR LF") << QByteArray("a=1\r\nb=2\r\n") << QByteArrayList{"a=1", "b=2"};
    QTest::newRow("LF") << QByteArray("a=1\nb=2\n") << QByteArrayList{"a=1", "b=2"};
    QTest::newRow("CR") << QByteArray("a=1\rb=2\r") << QByteArrayList{"a=1", "b=2"};
    // A last line without any line end is still a line.
    QTest::newRow("mixed, last unterminated")
        << QByteArray("a\r\nb\nc\rd") << QByteArrayList{"a", "b", "c", "d"};
    // "\n\r" is LF then CR, two line ends with an empty line between, unlike CR LF, which is one.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"};
    // Blank lines are not skipped; each becomes an empty row.
    QTest::newRow("blank lines are rows") << QByteArray("\r\n\r\nx\r\n") << QByteArrayList{"", "", "x"};
}

void TestConfigurationFile::lineEndings() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArrayList, lines);
    QList<QByteArray> split;
    // splitConfigurationLines reports success as its result and fills split.
    QVERIFY(splitConfigurationLines(file, split));
    QCOMPARE(split, lines);
    // No name in these files is a key, so each line becomes exactly one row.
    QCOMPARE(parseConfiguration(file).rows, rowsOf(lines));
}

// Save, then load: every box, the three saved strings and every grid row come back, also rows whose names
// look like keys in another letter case (SIM entries the unit does not treat as keys).
void TestConfigurationFile::saveLoadRoundTrip() {
    ConfigurationContent c;
    for (std::size_t i = 0; i < c.editBoxValues.size(); ++i)
        c.editBoxValues[i] = "+4201234" + QByteArray::number(qulonglong(i));
    // Box 5 is left empty to check that an empty value also comes back.
    c.editBoxValues[5].clear();
    c.strings = {"3#5#1#1#0#3#1#5", "1#0#05#0", "9#4#99#0", "9#1"};
    // "admin1=junk", "PARAMOXA=old junk" and "paroxa=..." come after the saved ADMIN1 and PARAMOXA
    // lines, so the first-row rule leaves them as rows; "" and "a=b=c" test an empty row and a
    // phone holding "=".
    c.rows = rowsOf({"Gate=555", "=", "", "admin1=junk", "PARAMOXA=old junk", "paroxa=1#1#1#1#1#1#1#1",
                     "M12-1=777", "Gate=556", "DETECT=1", "a=b=c"});
    const ConfigurationLoad load = parseConfiguration(buildConfigurationFile(c));
    QVERIFY(load.error.isEmpty());
    QCOMPARE(load.editBoxValues.size(), 23);
    for (std::size_t i = 0; i < c.editBoxValues.size(); ++i)
        QCOMPARE(load.editBoxValues[qsizetype(i)], (LoadedKeyValue{kEditBoxKeys[i], c.editBoxValues[i]}));
    // Only Oxa, Relay1 and Relay2 come back, as the Key string is not written to the file.
    QCOMPARE(load.parameters, (QList<LoadedParameter>{{ParameterString::Oxa, c.strings.paroxa},
                                                      {ParameterString::Relay1, c.strings.parrl1},
                                                      {ParameterString::Relay2, c.strings.parrl2}}));
    // Lines without "=" come back with one; everything a row shows is unchanged.
    QList<PhoneBookRow> expected = c.rows;
    for (PhoneBookRow &r : expected)
        r.separator = true;
    QCOMPARE(load.rows, expected);
}

void TestConfigurationFile::everyByteValueRoundTrips() {
    ConfigurationContent c = startupContent();
    // CR and LF are left out because either would end the line.
    const QByteArray text = allBytesExcept("\r\n");
    // Box 21 is ALARMON.
    c.editBoxValues[21] = text;
    // The name also leaves out "=", since the first "=" ends the name; the phone may hold "=" and
    // every other byte.
    c.rows = {{allBytesExcept("=\r\n"), text, true}};
    const ConfigurationLoad load = parseConfiguration(buildConfigurationFile(c));
    QCOMPARE(load.editBoxValues[21].value, text);
    // Both the edit-box value and the row come back byte for byte, NUL and bytes above 127
    // included.
    QCOMPARE(load.rows, c.rows);
    // The window shows bytes as Latin-1 characters; that mapping is lossless too.
    const QByteArray all = allBytesExcept({});
    QCOMPARE(all.size(), 256);
    QCOMPARE(QString::fromLatin1(all).toLatin1(), all);
}

void TestConfigurationFile::refusesHugeInput() {
    // One byte over the size limit is refused whole: an error and nothing loaded.
    const QByteArray tooBig(kMaxConfigurationFileSize + 1, 'x');
    ConfigurationLoad load = parseConfiguration(tooBig);
    QVERIFY(!load.error.isEmpty());
    QVERIFY(load.rows.isEmpty() && load.editBoxValues.isEmpty() && load.parameters.isEmpty());

    // N newlines make N lines, so this is one line over the limit.
    load = parseConfiguration(QByteArray(kMaxConfigurationLines + 1, '\n'));
    QVERIFY(!load.error.isEmpty());
    QVERIFY(load.rows.isEmpty());

    // The unterminated last line makes kMaxConfigurationLines + 1 lines, still one too many.
    load = parseConfiguration(QByteArray(kMaxConfigurationLines, '\n') + "ADMIN1=1");
    QVERIFY(!load.error.isEmpty());

    // kMaxConfigurationLines - 1 empty lines plus the ADMIN1 line is exactly the limit: the empty
    // lines become rows and ADMIN1 its value.
    load = parseConfiguration(QByteArray(kMaxConfigurationLines - 1, '\n') + "ADMIN1=1");
    QVERIFY(load.error.isEmpty());
    QCOMPARE(load.rows.size(), kMaxConfigurationLines - 1);
    QCOMPARE(load.editBoxValues, (QList<LoadedKeyValue>{{"ADMIN1", "1"}}));
}

void TestConfigurationFile::binaryInputLoads() {
    // A fixed seed gives the same 256 KiB of noise on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    for (char &b : noise)
        b = char(random.bounded(256));
    const ConfigurationLoad load = parseConfiguration(noise);
    // The test expects no error, so this noise stays within both the size and the line limits.
    QVERIFY(load.error.isEmpty());
    QList<QByteArray> lines;
    QVERIFY(splitConfigurationLines(noise, lines));
    // Each line the splitter finds is taken exactly once, as a row, an edit-box value or a
    // parameter.
    QCOMPARE(load.rows.size() + load.editBoxValues.size() + load.parameters.size(), lines.size());
    qsizetype bytesInRows = 0;
    for (const PhoneBookRow &r : load.rows)
        bytesInRows += r.name.size() + r.phone.size() + (r.separator ? 1 : 0);
    qsizetype bytesInLines = 0;
    for (const QByteArray &l : lines)
        bytesInLines += l.size();
    // The totals match only when every line became a row with none of its bytes lost or added,
    // which this noise is expected to give.
    QCOMPARE(bytesInRows, bytesInLines);
}

void TestConfigurationFile::fileAccess() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QTemporaryDir removes the directory and its files when dir goes out of scope.
    const QString path = dir.filePath(QStringLiteral("unit.oxa"));
    ConfigurationContent c = startupContent();
    c.editBoxValues[0] = "+420600111222";
    c.rows = rowsOf({"Gate=555"});
    const QByteArray bytes = buildConfigurationFile(c);
    // An empty QString means the write succeeded; otherwise it holds the error text.
    QCOMPARE(writeConfigurationFile(path, bytes), QString());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file holds exactly the built bytes, with no line-end or text conversion.
    QCOMPARE(written.readAll(), bytes);

    const ConfigurationLoad load = readConfigurationFile(path);
    QVERIFY(load.error.isEmpty());
    QCOMPARE(load.editBoxValues.first(), (LoadedKeyValue{"ADMIN1", "+420600111222"}));
    QCOMPARE(load.rows, rowsOf({"Gate=555"}));

    const QString missing = dir.filePath(QStringLiteral("missing.oxa"));
    const ConfigurationLoad failed = readConfigurationFile(missing);
    // A missing file gives an error naming it and loads nothing.
    QVERIFY(failed.error.contains(QStringLiteral("missing.oxa")));
    QVERIFY(failed.rows.isEmpty());

    // Reading a directory fails, and the message shows its path with the platform's native
    // separators.
    QVERIFY(readConfigurationFile(dir.path()).error.contains(QDir::toNativeSeparators(dir.path())));

    const QString noDir = dir.filePath(QStringLiteral("no/such/dir/unit.oxa"));
    // Writing into a directory that does not exist fails with a message naming the file and leaves
    // no file behind.
    QVERIFY(writeConfigurationFile(noDir, bytes).contains(QStringLiteral("unit.oxa")));
    QVERIFY(!QFile::exists(noDir));

    QFile big(dir.filePath(QStringLiteral("big.oxa")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Ten bytes over the limit; the read must refuse the file and name it.
    big.write(QByteArray(kMaxConfigurationFileSize + 10, 'A'));
    big.close();
    QVERIFY(readConfigurationFile(big.fileName()).error.contains(QStringLiteral("big.oxa")));

    // A device that never ends is read only up to the limit.
    if (QFile::exists(QStringLiteral("/dev/zero")))
        QVERIFY(!readConfigurationFile(QStringLiteral("/dev/zero")).error.isEmpty());
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestConfigurationFile)
#include "tst_params_configfile.moc"
