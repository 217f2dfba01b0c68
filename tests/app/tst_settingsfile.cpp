// The settings file read and written as Windows reads and writes INI files: a value in quotes, a key
// written twice, and what writing a value back leaves of the lines a translator wrote.
#include "settings/inifile.h"

#include <QTest>

using namespace oxa;

// Each test slot is driven by the rows of its matching _data slot, and QFETCH picks up one column
// per row.
class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void readsValuesAsWindowsDoes_data();
    void readsValuesAsWindowsDoes();
    void writingKeepsLinesThatReadTheSame_data();
    void writingKeepsLinesThatReadTheSame();
};

void TestSettingsFile::readsValuesAsWindowsDoes_data() {
    // Each row's lines are put under a [Language] header by the test itself, so a row only needs
    // the key lines.
    QTest::addColumn<QByteArray>("lines"); // of section [Language]
    QTest::addColumn<QString>("run");      // what key Run reads

    QTest::newRow("double quotes") << QByteArray("Run=\"Start\"") << "Start";
    QTest::newRow("single quotes") << QByteArray("Run='Start'") << "Start";
    // Quotes are stripped only as one matching pair at both ends, so blanks inside them survive.
    QTest::newRow("blanks inside quotes stay") << QByteArray("Run=\" Start \"") << " Start ";
    // Blanks around the key and value are trimmed before the quotes are looked at, so "Run " still
    // names Run and the trailing blanks don't hide the closing quote.
    QTest::newRow("blanks outside quotes go") << QByteArray("Run =  \"Start\"  ") << "Start";
    // Only the outer pair goes: ""Start"" loses its first and last character and reads "Start"
    // with its quotes.
    QTest::newRow("one pair only") << QByteArray("Run=\"\"Start\"\"") << "\"Start\"";
    // A double quote at the start and a single one at the end are no pair, so both stay.
    QTest::newRow("quotes that differ") << QByteArray("Run=\"Start'") << "\"Start'";
    // A single quote character is both the first and the last character but not a pair, so it is
    // read as it stands.
    QTest::newRow("a lone quote") << QByteArray("Run=\"") << "\"";
    QTest::newRow("empty quotes") << QByteArray("Run=\"\"") << "";
    // Quotes that are not at both ends of the value are plain characters.
    QTest::newRow("quotes inside") << QByteArray("Run=Sta\"rt\"") << "Sta\"rt\"";
    // The first Run line wins. The Stop line in between makes this the one row where the section
    // has two keys.
    QTest::newRow("first of two lines") << QByteArray("Run=Start\nStop=Halt\nRun=Go") << "Start";
    // Key names match without regard to case, and the first line wins whatever its spelling.
    QTest::newRow("first of two spellings") << QByteArray("RUN=Start\nrun=Go") << "Start";
}

// The default "default" is a value no row expects, so a failed lookup shows up as a mismatch
// rather than passing by chance.
void TestSettingsFile::readsValuesAsWindowsDoes() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, run);
    IniFile ini;
    // The trailing newline ends the last row line, so every row is read with a terminated last
    // line.
    ini.loadFromBytes("[Language]\n" + lines + "\n");
    QCOMPARE(ini.readString("Language", "Run", "default"), run);
    // hasKey is asked with a lower-case name, which only passes if lookup ignores case.
    QVERIFY(ini.hasKey("Language", "run"));
    // A key written twice is still one key.
    QCOMPARE(ini.keys("Language").size(), lines.contains("Stop") ? 2 : 1);
}

// The file column holds the whole file as loaded, and saved holds the exact bytes toBytes must
// give after Run is written.
void TestSettingsFile::writingKeepsLinesThatReadTheSame_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("written"); // written to [Language] Run
    QTest::addColumn<QByteArray>("saved");

    // The lines end in CR LF, and every expected output keeps CR LF, so writing must not change
    // line endings.
    const QByteArray quoted = "[Language]\r\nRun=\"Start\"\r\n";
    // Writing the value the quoted line already reads leaves that line byte for byte, quotes
    // included.
    QTest::newRow("quoted value written back") << quoted << "Start" << quoted;
    QTest::newRow("new value needs no quotes") << quoted << "Go" << QByteArray("[Language]\r\nRun=Go\r\n");
    // Without quotes the blanks would be trimmed on the next read, so a value with blanks at
    // either end is written in double quotes.
    QTest::newRow("blanks at the ends are quoted")
        << quoted << " Go " << QByteArray("[Language]\r\nRun=\" Go \"\r\n");
    // The value 'Go' already has a matching pair at its ends. Written bare, it would read back as
    // Go, so it is wrapped: "'Go'" reads back as 'Go'.
    QTest::newRow("a value in quotes is quoted again")
        << quoted << "'Go'" << QByteArray("[Language]\r\nRun=\"'Go'\"\r\n");
    // A lone double quote reads back as itself (see the reading test), so it is written bare.
    QTest::newRow("a lone quote needs none") << quoted << "\"" << QByteArray("[Language]\r\nRun=\"\r\n");
    QTest::newRow("empty value") << quoted << "" << QByteArray("[Language]\r\nRun=\r\n");

    // LF line endings here. The second Run line is never read, but it must still be kept.
    const QByteArray twice = "[Language]\nRun=Start\nRun=Go\n";
    QTest::newRow("first line unchanged, both kept") << twice << "Start" << twice;
    QTest::newRow("first line changed, second kept")
        << twice << "Halt" << QByteArray("[Language]\nRun=Halt\nRun=Go\n");
    // The library writes a key's lines together: the later line moves up below the first, which is
    // still the one read.
    QTest::newRow("second line joins the first")
        << QByteArray("[Language]\nRun=Start\nStop=Halt\nRun=Go\n") << "Start"
        << QByteArray("[Language]\nRun=Start\nRun=Go\nStop=Halt\n");
    // The expected bytes show a blank line added before each comment line, and each Run line
    // keeping the comment above it.
    QTest::newRow("comments stay with their lines")
        << QByteArray("[Language]\n; first\nRun=Start\n; second\nRun=Go\n") << "Halt"
        << QByteArray("[Language]\n\n; first\nRun=Halt\n\n; second\nRun=Go\n");

    // The section and key keep their lower-case spelling. The quotes are dropped because Go needs
    // none.
    QTest::newRow("key keeps its spelling")
        << QByteArray("[language]\nrun=\"Start\"\n") << "Go" << QByteArray("[language]\nrun=Go\n");
    // A key that is missing is appended at the end of its section, after the keys already there.
    QTest::newRow("missing key is added")
        << QByteArray("[Language]\nStop=Halt\n") << "Go" << QByteArray("[Language]\nStop=Halt\nRun=Go\n");
}

// Three checks: the exact saved bytes, the value read from the same object, and the value read by
// a fresh IniFile from those bytes alone.
void TestSettingsFile::writingKeepsLinesThatReadTheSame() {
    QFETCH(QByteArray, file);
    QFETCH(QString, written);
    QFETCH(QByteArray, saved);
    IniFile ini;
    ini.loadFromBytes(file);
    ini.writeString("Language", "Run", written);
    QCOMPARE(ini.toBytes(), saved);
    QCOMPARE(ini.readString("Language", "Run", "default"), written);
    IniFile reloaded;
    reloaded.loadFromBytes(saved);
    QCOMPARE(reloaded.readString("Language", "Run", "default"), written);
}

// Runs without a GUI application. The .moc include is needed because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
