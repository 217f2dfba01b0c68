// The four parameter strings decoded into the window's controls and encoded back from them.
#include "pageswindow.h"

#include "params/parameterstrings.h"

#include <QDir>
#include <QTabWidget>
#include <QTest>

using namespace oxa;
using namespace oxa::test;

// Each slot builds its own PagesWindow, puts raw parameter strings into it with setStrings, then
// drives the form's decodeSettings and encodeSettings and compares the checked buttons, the
// control values and the held strings.
class TestParameterStrings : public QObject {
    Q_OBJECT
private slots:
    void decodeThenEncode_data();
    void decodeThenEncode();
    void unreadableCharactersKeepEarlierChoices();
    void userChangesReachTheStringsOnlyByEncoding();
    void oddBoxTextsGiveStringsThatDecodingReplaces();
    void grabDecodedPages();
};

namespace {

// settingsValues() of the non-button controls, in their fixed order.
QStringList values(int volMic, int volSpk, const QString &waiting, const QString &waitBuf,
                   const QString &code1, const QString &time1, const QString &code2, const QString &time2) {
    // The labels follow the order settingsValues reports the non-button controls in. Volumes are
    // given as numbers and the rest as the text expected, so a row lists only the eight values.
    return {"VolMic=" + QString::number(volMic),
            "VolSpk=" + QString::number(volSpk),
            "waiting=" + waiting,
            "WaitBUF=" + waitBuf,
            "RelCode1=" + code1,
            "RelTime1=" + time1,
            "RelCode2=" + code2,
            "RelTime2=" + time2};
}

// The checked settings buttons, in the window's fixed order.
QStringList inOrder(const QStringList &checked) {
    QStringList ordered;
    // Walking settingsControlNames lets a data row list checked buttons in any order. A name the
    // window does not list is dropped here, not reported.
    for (const QString &name : PagesWindow::settingsControlNames())
        if (checked.contains(name))
            ordered << name;
    return ordered;
}

} // namespace

// A row gives the four strings before decoding, what the controls show after decoding, the strings
// held after decoding, and the strings right after encoding. Any difference between held and
// encoded comes from encoding rewriting a field from the controls.
void TestParameterStrings::decodeThenEncode_data() {
    QTest::addColumn<QByteArrayList>("strings"); // PAROXA, PARRL1, PARRL2, PARKEY as held before decoding
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QByteArrayList>("held");    // after decoding
    QTest::addColumn<QByteArrayList>("encoded"); // encoding right after decoding

    // Decoding holds this in place of a PAROXA it cannot read. The rows below take it for a length
    // other than 15 and for a letter in a volume or tones field.
    const QByteArray oxaFallback = "4#4#0#0#1#5#0#2";
    // These buttons come from decoding oxaFallback together with the readable relay strings
    // "5#1#03#0" and "6#1#03#0".
    const QStringList fallbackChecked = {"NoCall",  "ClockGSM", "TonBeep", "TonVoice",
                                         "PortDis", "RelSW1",   "RelSW2"};

    // Decoding leaves all four strings as they were. Encoding changes only the last PAROXA field,
    // from 0 to 2, since it writes that field from the controls.
    QTest::newRow("all tones, port SMSs, waiting item 0")
        << QByteArrayList{"4#4#0#0#1#7#2#0", "5#1#03#0", "6#1#03#0", "2#0"}
        << QStringList{"NoCall", "ClockGSM", "TonBeep", "TonRing", "TonVoice", "PortESMS", "RelSW1", "RelSW2"}
        << values(4, 4, "0:20", "1:2", "5", "03", "6", "03")
        << QByteArrayList{"4#4#0#0#1#7#2#0", "5#1#03#0", "6#1#03#0", "2#0"}
        << QByteArrayList{"4#4#0#0#1#7#2#2", "5#1#03#0", "6#1#03#0", "2#0"};
    // "55#1#03#1" and "66#1#03#1" have nine characters, so decoding holds the relay fallbacks
    // "5#1#03#1" and "6#1#03#1". Their last field 1 checks RelRing1 and RelRing2.
    QTest::newRow("start-up strings")
        << QByteArrayList{"4#4#0#0#1#7#2#0", "55#1#03#1", "66#1#03#1", "2#0"}
        << QStringList{"NoCall",   "ClockGSM", "TonBeep",  "TonRing", "TonVoice",
                       "PortESMS", "RelSW1",   "RelRing1", "RelSW2",  "RelRing2"}
        << values(4, 4, "0:20", "1:2", "5", "03", "6", "03")
        << QByteArrayList{"4#4#0#0#1#7#2#0", "5#1#03#1", "6#1#03#1", "2#0"}
        << QByteArrayList{"4#4#0#0#1#7#2#2", "5#1#03#1", "6#1#03#1", "2#0"};
    // Only the value positions are read, so any character between them is accepted. The held
    // strings keep their own separators, and encoding writes '#' everywhere.
    QTest::newRow("separators are not read")
        << QByteArrayList{"4-4-0-0-1-7-2-0", "5x1x03x0", "6 1 03 0", "2;0"}
        << QStringList{"NoCall", "ClockGSM", "TonBeep", "TonRing", "TonVoice", "PortESMS", "RelSW1", "RelSW2"}
        << values(4, 4, "0:20", "1:2", "5", "03", "6", "03")
        << QByteArrayList{"4-4-0-0-1-7-2-0", "5x1x03x0", "6 1 03 0", "2;0"}
        << QByteArrayList{"4#4#0#0#1#7#2#2", "5#1#03#0", "6#1#03#0", "2#0"};
    // Fourteen characters are one too few: the whole PAROXA is replaced, while the three other
    // strings are read as usual.
    QTest::newRow("PAROXA of 14") << QByteArrayList{"7#7#2#1#1#7#2#", "5#1#03#0", "6#1#03#0", "2#0"}
                                  << fallbackChecked << values(4, 4, "2:20", "1:2", "5", "03", "6", "03")
                                  << QByteArrayList{oxaFallback, "5#1#03#0", "6#1#03#0", "2#0"}
                                  << QByteArrayList{oxaFallback, "5#1#03#0", "6#1#03#0", "2#0"};
    // Sixteen characters are one too many and give the same fallback as fourteen.
    QTest::newRow("PAROXA of 16") << QByteArrayList{"7#7#2#1#1#7#2#00", "5#1#03#0", "6#1#03#0", "2#0"}
                                  << fallbackChecked << values(4, 4, "2:20", "1:2", "5", "03", "6", "03")
                                  << QByteArrayList{oxaFallback, "5#1#03#0", "6#1#03#0", "2#0"}
                                  << QByteArrayList{oxaFallback, "5#1#03#0", "6#1#03#0", "2#0"};
    // The length is right, but a letter in the first field still makes the whole PAROXA fall back.
    QTest::newRow("letter for a volume")
        << QByteArrayList{"x#4#2#1#1#7#2#0", "5#1#03#0", "6#1#03#0", "2#0"} << fallbackChecked
        << values(4, 4, "2:20", "1:2", "5", "03", "6", "03")
        << QByteArrayList{oxaFallback, "5#1#03#0", "6#1#03#0", "2#0"}
        << QByteArrayList{oxaFallback, "5#1#03#0", "6#1#03#0", "2#0"};
    // A letter in the tones field of PAROXA and in the first field of PARKEY makes each fall back
    // separately: PARKEY becomes "2#0".
    QTest::newRow("letter for the tones")
        << QByteArrayList{"4#4#2#1#1#t#2#0", "5#1#03#0", "6#1#03#0", "x#1"} << fallbackChecked
        << values(4, 4, "2:20", "1:2", "5", "03", "6", "03")
        << QByteArrayList{oxaFallback, "5#1#03#0", "6#1#03#0", "2#0"}
        << QByteArrayList{oxaFallback, "5#1#03#0", "6#1#03#0", "2#0"};
    // All four strings are empty, so all four are replaced. The relay fallbacks end in 1, which is
    // why both ringing boxes are checked.
    QTest::newRow("nothing held yet") << QByteArrayList{"", "", "", ""}
                                      << QStringList{"NoCall", "ClockGSM", "TonBeep", "TonVoice", "PortDis",
                                                     "RelSW1", "RelRing1", "RelSW2",  "RelRing2"}
                                      << values(4, 4, "2:20", "1:2", "5", "03", "6", "03")
                                      << QByteArrayList{oxaFallback, "5#1#03#1", "6#1#03#1", "2#0"}
                                      << QByteArrayList{oxaFallback, "5#1#03#1", "6#1#03#1", "2#0"};
    // Encoding writes the third PAROXA field as 0 where 2 was held, while the relay strings come
    // back unchanged.
    QTest::newRow("mode 5 with ringing overrides pick-up")
        << QByteArrayList{"1#7#2#1#0#0#1#5", "5#5#03#1", "6#2#10#0", "2#0"}
        << QStringList{"NoCall", "SendSMS", "PortEtons", "RelSW1", "RelRingAll1", "RelCam2"}
        << values(7, 1, "5:50", "1:2", "5", "03", "6", "10")
        << QByteArrayList{"1#7#2#1#0#0#1#5", "5#5#03#1", "6#2#10#0", "2#0"}
        << QByteArrayList{"1#7#0#1#0#0#1#5", "5#5#03#1", "6#2#10#0", "2#0"};
    // Relay mode 2 with ringing set decodes to RelSW1 and RelRing1, not RelCam1, so encoding
    // writes mode 1 and the third PAROXA field 0.
    QTest::newRow("ringing overrides camera")
        << QByteArrayList{"4#4#1#0#0#0#1#1", "5#2#03#1", "6#1#03#0", "2#0"}
        << QStringList{"NoCall", "PortEtons", "RelSW1", "RelRing1", "RelSW2"}
        << values(4, 4, "1:10", "1:2", "5", "03", "6", "03")
        << QByteArrayList{"4#4#1#0#0#0#1#1", "5#2#03#1", "6#1#03#0", "2#0"}
        << QByteArrayList{"4#4#0#0#0#0#1#1", "5#1#03#1", "6#1#03#0", "2#0"};
    // PARRL2 ends in 1, so RelRing2 is checked and the pick-up shows NoCall. Encoding turns the
    // third PAROXA field from 2 to 0 and the last from 0 to 2.
    QTest::newRow("relay 2 ringing overrides All")
        << QByteArrayList{"4#4#2#0#0#0#0#0", "5#3#20#0", "6#1#03#1", "2#0"}
        << QStringList{"NoCall", "PortDis", "RelLi1", "RelSW2", "RelRing2"}
        << values(4, 4, "0:20", "1:2", "5", "20", "6", "03")
        << QByteArrayList{"4#4#2#0#0#0#0#0", "5#3#20#0", "6#1#03#1", "2#0"}
        << QByteArrayList{"4#4#0#0#0#0#0#2", "5#3#20#0", "6#1#03#1", "2#0"};
    // Every field here is one the controls show as it is, so all four strings encode unchanged.
    QTest::newRow("SIM pick-up stays without ringing")
        << QByteArrayList{"3#5#1#0#0#6#1#3", "9#4#99#0", "0#0#01#0", "9#0"}
        << QStringList{"SIMCall", "TonRing", "TonVoice", "PortEtons", "RelBut1", "RelSMS2"}
        << values(5, 3, "3:30", "8:9", "9", "99", "0", "01")
        << QByteArrayList{"3#5#1#0#0#6#1#3", "9#4#99#0", "0#0#01#0", "9#0"}
        << QByteArrayList{"3#5#1#0#0#6#1#3", "9#4#99#0", "0#0#01#0", "9#0"};
    // RelTime1 shows "01" for the held "00" and RelCode2 shows "0" for "X". The held strings keep
    // "00" and "X" until encoding writes what the boxes show.
    QTest::newRow("time 00, code X") << QByteArrayList{"4#4#0#0#1#7#2#0", "5#1#00#0", "X#1#03#0", "2#0"}
                                     << QStringList{"NoCall",   "ClockGSM", "TonBeep", "TonRing",
                                                    "TonVoice", "PortESMS", "RelSW1",  "RelSW2"}
                                     << values(4, 4, "0:20", "1:2", "5", "01", "0", "03")
                                     << QByteArrayList{"4#4#0#0#1#7#2#0", "5#1#00#0", "X#1#03#0", "2#0"}
                                     << QByteArrayList{"4#4#0#0#1#7#2#2", "5#1#01#0", "0#1#03#0", "2#0"};
    // WaitBUF shows index -1 with empty text for the held "0#1". Encoding therefore writes "#1",
    // two characters long, which the second decode in decodeThenEncode replaces with the PARKEY
    // fallback.
    QTest::newRow("PARKEY 0#1") << QByteArrayList{"4#4#0#0#0#0#0#2", "5#1#03#0", "6#1#03#0", "0#1"}
                                << QStringList{"NoCall", "PortDis", "DirectCall", "RelSW1", "RelSW2"}
                                << values(4, 4, "2:20", "-1:", "5", "03", "6", "03")
                                << QByteArrayList{"4#4#0#0#0#0#0#2", "5#1#03#0", "6#1#03#0", "0#1"}
                                << QByteArrayList{"4#4#0#0#0#0#0#2", "5#1#03#0", "6#1#03#0", "#1"};
    // The volume fields 9 and 0 show as 7 and 1 and are encoded so. PARKEY's 'x' separator is
    // accepted and rewritten as '#'.
    QTest::newRow("volumes 9 and 0") << QByteArrayList{"9#0#0#0#0#0#0#9", "5#1#03#0", "6#1#03#0", "5x1"}
                                     << QStringList{"NoCall", "PortDis", "DirectCall", "RelSW1", "RelSW2"}
                                     << values(1, 7, "9:90", "4:5", "5", "03", "6", "03")
                                     << QByteArrayList{"9#0#0#0#0#0#0#9", "5#1#03#0", "6#1#03#0", "5x1"}
                                     << QByteArrayList{"7#1#0#0#0#0#0#9", "5#1#03#0", "6#1#03#0", "5#1"};
    // Nothing was chosen before in a fresh window, so out-of-range choices leave none selected.
    QTest::newRow("choices out of range")
        << QByteArrayList{"4#4#9#0#0#0#7#0", "5#5#03#0", "6#9#03#0", "2#0"} << QStringList{}
        << values(4, 4, "0:20", "1:2", "5", "03", "6", "03")
        << QByteArrayList{"4#4#9#0#0#0#7#0", "5#5#03#0", "6#9#03#0", "2#0"}
        << QByteArrayList{"4#4#0#0#0#0#0#2", "5#0#03#0", "6#0#03#0", "2#0"};
}

// Runs one row of decodeThenEncode_data: decode, compare, encode, compare, then decode and encode
// once more to check the result is stable.
void TestParameterStrings::decodeThenEncode() {
    QFETCH(QByteArrayList, strings);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, values);
    QFETCH(QByteArrayList, held);
    QFETCH(QByteArrayList, encoded);
    PagesWindow w;
    // setStrings only places the bytes. Nothing reaches the controls until decodeSettings.
    w.setStrings(strings[0], strings[1], strings[2], strings[3]);
    w.form->decodeSettings();
    QCOMPARE(w.checkedButtons(), inOrder(checked));
    QCOMPARE(w.settingsValues(), values);
    // Decoding writes the held strings only to put a fallback in place of one it cannot read.
    QCOMPARE(w.strings(), held);
    w.form->encodeSettings();
    QCOMPARE(w.strings(), encoded);
    // None of the rows, not even the unreadable ones, may raise an error message.
    QCOMPARE(w.fakes.errors.messages, QStringList());

    // What encoding gives is a fixed point: decoded and encoded again, it comes back unchanged, unless
    // it was too short to be read and decoding put the fallback in its place.
    w.form->decodeSettings();
    const QByteArrayList reread = w.strings();
    // These are the lengths of a well-formed PAROXA, PARRL1, PARRL2 and PARKEY, matching the
    // strings in the data rows. An encoded string of any other length, such as "#1", must come
    // back as parameterFallback of its name.
    const QList<qsizetype> lengths = {15, 8, 8, 3};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(reread[i],
                 encoded[i].size() == lengths[i] ? encoded[i] : parameterFallback(kParameterStrings[i]));
    w.form->encodeSettings();
    // A second encode must give exactly what the second decode held, with no further drift.
    QCOMPARE(w.strings(), reread);
}

// A decode whose choice fields cannot be read must leave the earlier decode's selections in those
// groups.
void TestParameterStrings::unreadableCharactersKeepEarlierChoices() {
    PagesWindow w;
    // This first decode selects SIMCall, PortESMS, RelCam1 and RelBut2.
    w.setStrings("4#4#1#0#0#0#2#0", "5#2#03#0", "6#4#03#0", "2#0");
    w.form->decodeSettings();
    QCOMPARE(w.checkedButtons(), inOrder({"SIMCall", "PortESMS", "RelCam1", "RelBut2"}));

    // Pick-up and relay modes keep their choice; the port is left with none selected.
    w.setStrings("4#4#?#0#0#0#?#0", "5#?#03#0", "6#5#03#0", "2#0");
    // The '?' fields give pick-up, port and relay-1 mode no readable choice. Relay 2's mode 5 with
    // ringing 0 selects nothing, so RelBut2 stays as well.
    w.form->decodeSettings();
    QCOMPARE(w.checkedButtons(), inOrder({"SIMCall", "RelCam1", "RelBut2"}));
    // Clearing the port group must not take away auto-exclusivity from its buttons.
    for (const char *port : {"PortDis", "PortEtons", "PortESMS"})
        QVERIFY(w.button(QLatin1String(port))->autoExclusive());
    // The cleared group still works as one group for the user.
    w.button("PortDis")->click();
    // After two clicks only the second port is checked, which shows the buttons still exclude each
    // other.
    w.button("PortEtons")->click();
    QCOMPARE(w.checkedButtons(), inOrder({"SIMCall", "PortEtons", "RelCam1", "RelBut2"}));
}

// Changes made through the controls stay out of the held strings until encodeSettings is called.
void TestParameterStrings::userChangesReachTheStringsOnlyByEncoding() {
    PagesWindow w;
    w.setStrings("4#4#0#0#1#7#2#0", "5#1#03#0", "6#1#03#0", "2#0");
    w.form->decodeSettings();
    const QByteArrayList decoded = w.strings();

    // The setters and clicks below touch every group of the settings pages.
    w.form->ctl<QSlider>("VolMic")->setValue(2);
    w.form->ctl<QSlider>("VolSpk")->setValue(6);
    w.button("AllCall")->click();
    w.button("SendSMS")->click();
    w.button("TonRing")->click();
    w.button("PortEtons")->click();
    w.form->ctl<QComboBox>("waiting")->setCurrentIndex(9);
    w.button("RelLi1")->click();
    // A code box keeps a single digit, so typing "7" after "5" leaves "7".
    QTest::keyClicks(w.edit("RelCode1"), "7");
    // A time box keeps its last two digits: "03" followed by "9" becomes "39".
    QTest::keyClicks(w.edit("RelTime1"), "9");
    w.button("RelRingAll2")->click();
    // "03" followed by "12" becomes "12".
    QTest::keyClicks(w.edit("RelTime2"), "12");
    w.form->ctl<QComboBox>("WaitBUF")->setCurrentIndex(6);
    w.button("DirectCall")->click();
    // A disabled box still counts.
    w.button("TonBeep")->setEnabled(false);
    // None of the edits above may have changed the held strings.
    QCOMPARE(w.strings(), decoded);

    w.form->encodeSettings();
    // RelLi1 encodes as relay-1 mode 3 with code 7 and time 39. RelRingAll2 encodes as mode 5 with
    // ringing 1, and time 12.
    QCOMPARE(w.strings(), (QByteArrayList{"6#2#0#1#1#5#1#9", "7#3#39#0", "6#5#12#1", "7#1"}));
}

// Encoding writes box texts of the wrong width as they are, and the next decode replaces the
// strings that are too short or too long.
void TestParameterStrings::oddBoxTextsGiveStringsThatDecodingReplaces() {
    PagesWindow w;
    w.setStrings("4#4#0#0#1#7#2#0", "5#1#03#0", "6#1#03#0", "2#0");
    w.form->decodeSettings();
    // An empty RelCode1 encodes as an empty first field: "#1#03#0" has seven characters instead of
    // eight.
    w.edit("RelCode1")->clear();
    auto *waitBuf = w.form->ctl<QComboBox>("WaitBUF");
    waitBuf->lineEdit()->selectAll();
    // WaitBUF is editable, so its typed text "12" is written as the field. The result "12#0" has
    // four characters instead of three.
    QTest::keyClicks(waitBuf->lineEdit(), "12");
    w.form->encodeSettings();
    QCOMPARE(w.strings(), (QByteArrayList{"4#4#0#0#1#7#2#2", "#1#03#0", "6#1#03#0", "12#0"}));

    // Both strings of the wrong length are replaced by fallbacks. RL1 becomes "5#1#03#1" and
    // PARKEY becomes "2#0", while the readable strings stay.
    w.form->decodeSettings();
    QCOMPARE(w.strings(), (QByteArrayList{"4#4#0#0#1#7#2#2", "5#1#03#1", "6#1#03#0", "2#0"}));
    // The controls follow the fallback: code 5, and WaitBUF text "2".
    QCOMPARE(w.edit("RelCode1")->text(), QStringLiteral("5"));
    QCOMPARE(waitBuf->currentText(), QStringLiteral("2"));
    QCOMPARE(w.fakes.errors.messages, QStringList());
}

// With OXA_GRAB_DIR set, pictures of the settings pages after decoding, for a person to look at.
void TestParameterStrings::grabDecodedPages() {
    // The test runs only when OXA_GRAB_DIR names a folder to write the pictures into. Without it
    // the test is skipped, not failed.
    const QString folder = qEnvironmentVariable("OXA_GRAB_DIR");
    if (folder.isEmpty())
        QSKIP("OXA_GRAB_DIR not set");
    PagesWindow w;
    w.setStrings("3#5#1#1#1#7#1#9", "7#5#45#1", "0#3#99#0", "0#1");
    w.form->decodeSettings();
    // The three number lists are filled with long texts, and the alarm box and phone book get long
    // entries, so the pictures show how long content fits.
    for (int n = 1; n <= 7; ++n) {
        w.edit("ADMIN" + QString::number(n))->setText("+4206001112223334445" + QString::number(n));
        w.edit("ABUTTON" + QString::number(n))->setText("+4206001112223334445" + QString::number(n));
        w.edit("BBUTTON" + QString::number(n))->setText("*#1234567890123456789");
    }
    w.edit("ALARMON")->setText("Alarm on: the door has been opened by force");
    w.form->appendPhoneBookRow("A rather long name of a row", "+420600111222333444");
    w.form->show();
    QDir().mkpath(folder);
    // Every tab widget of the form is walked, and each tab is made current so it is laid out
    // before it is grabbed.
    const auto pages = w.form->findChildren<QTabWidget *>();
    for (QTabWidget *tabs : pages) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QWidget *page = tabs->widget(i);
            // Tabs without a line edit, a button or an item view give no picture.
            if (!page->findChild<QLineEdit *>() && !page->findChild<QAbstractButton *>() &&
                !page->findChild<QAbstractItemView *>())
                continue;
            // The file is named after the page's objectName, so tabs that share an objectName
            // overwrite each other's picture.
            page->grab().save(QDir(folder).filePath("decoded_" + page->objectName() + ".png"));
        }
    }
}

// QTEST_MAIN builds the application object and runs every private slot in the order declared.
QTEST_MAIN(TestParameterStrings)
#include "tst_pages_parameters.moc"
