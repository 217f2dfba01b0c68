/*
 * Checks the four parameter strings (PAROXA, PARRL1, PARRL2 and PARKEY) against UnitSettings.
 * decodeParameters validates each string, replacing any it cannot read with its fallback, and
 * decodedSettings lays the decoded values over existing settings. encodeParameters writes settings
 * back through a CodePageCodec, which turns WaitBUF text into bytes. The toString overloads let
 * QCOMPARE print both ParameterStrings and RelaySettings when a comparison fails.
 */
#include "params/parameterstrings.h"

#include <QTest>

using namespace oxa;

namespace oxa {
// QTest finds these overloads by argument-dependent lookup in namespace oxa. The four strings are
// printed joined by " | ".
char *toString(const ParameterStrings &s) {
    return QTest::toString(QByteArray(s.paroxa + " | " + s.parrl1 + " | " + s.parrl2 + " | " + s.parkey));
}
char *toString(const RelaySettings &r) {
    return QTest::toString(QStringLiteral("code %1 mode %2 time %3 ring %4 ringAll %5")
                               .arg(r.code)
                               .arg(int(r.mode))
                               .arg(r.time)
                               .arg(r.ring)
                               .arg(r.ringAll));
}
} // namespace oxa

namespace {

// The arguments are given in the order PAROXA, PARRL1, PARRL2, PARKEY.
ParameterStrings strings(const char *oxa, const char *rl1, const char *rl2, const char *key) {
    return {QByteArray(oxa), QByteArray(rl1), QByteArray(rl2), QByteArray(key)};
}

// Well-formed relay and keyboard strings with their ringing switches off.
const char *kRelay1 = "5#1#03#0";
const char *kRelay2 = "6#1#03#0";
const char *kKey = "2#0";

} // namespace

class TestParameterStrings : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void decodesStartupOxaString();
    void decodesVolumeNineToTopPosition();
    void fallbackReplacesUnreadableString_data();
    void fallbackReplacesUnreadableString();
    void keepsPreviousChoiceForUnknownCharacters();
    void resetClearsEveryCheckBox();
    void decodingTwiceChangesNothing();
    void startupStringsDecodeToFallbackRelays();
    void shortStringsFromEditedBoxesComeBackAsFallbacks_data();
    void shortStringsFromEditedBoxesComeBackAsFallbacks();
    void waitBufTextInTheCodePage_data();
    void waitBufTextInTheCodePage();
    void encodesSettings();
};

// Decoding into freshly created controls, then encoding.
void TestParameterStrings::roundTrip_data() {
    QTest::addColumn<ParameterStrings>("in");
    QTest::addColumn<ParameterStrings>("out");
    // These rows are expected to come back unchanged.
    auto same = [](const char *name, ParameterStrings s) { QTest::newRow(name) << s << s; };
    same("well-formed", strings("3#5#1#1#0#3#1#5", "1#0#05#0", "9#4#99#0", "9#1"));
    same("all modes and ports", strings("7#1#2#0#1#6#0#9", "0#2#12#0", "3#3#01#0", "1#0"));
    same("mode 5 ringing", strings("4#4#0#0#1#7#2#3", "5#5#03#1", "6#1#03#0", "2#1"));
    same("fallback texts", strings("4#4#0#0#1#5#0#2", "5#1#03#1", "6#1#03#1", "2#0"));
    // A waiting digit of 0 is written back as 2.
    QTest::newRow("waiting 0 comes back as 2") << strings("4#4#0#0#1#7#2#0", kRelay1, kRelay2, kKey)
                                               << strings("4#4#0#0#1#7#2#2", kRelay1, kRelay2, kKey);
    // Volume digits are held to 1 through 7, so 0 becomes 1 and 8 becomes 7.
    QTest::newRow("volumes 0, 8, 9 clamp") << strings("0#8#0#0#1#7#2#1", kRelay1, kRelay2, kKey)
                                           << strings("1#7#0#0#1#7#2#1", kRelay1, kRelay2, kKey);
    QTest::newRow("volume 9") << strings("9#4#0#0#1#7#2#1", kRelay1, kRelay2, kKey)
                              << strings("7#4#0#0#1#7#2#1", kRelay1, kRelay2, kKey);
    // The relay-time filter turns "00" into "01".
    QTest::newRow("relay time 00") << strings("4#4#0#0#1#7#2#1", "5#1#00#0", kRelay2, kKey)
                                   << strings("4#4#0#0#1#7#2#1", "5#1#01#0", kRelay2, kKey);
    QTest::newRow("relay code X") << strings("4#4#0#0#1#7#2#1", "X#1#03#0", kRelay2, kKey)
                                  << strings("4#4#0#0#1#7#2#1", "0#1#03#0", kRelay2, kKey);
    // A port digit outside the known values gives no port, which is written as 0.
    QTest::newRow("port outside values") << strings("4#4#0#0#1#7#9#1", kRelay1, kRelay2, kKey)
                                         << strings("4#4#0#0#1#7#0#1", kRelay1, kRelay2, kKey);
    // An unknown pick-up digit keeps the earlier choice, and a fresh UnitSettings has none, so 0
    // is written.
    QTest::newRow("pick-up outside values, nothing before")
        << strings("4#4#7#0#1#7#2#1", kRelay1, kRelay2, kKey)
        << strings("4#4#0#0#1#7#2#1", kRelay1, kRelay2, kKey);
    // A ringing relay is in switch mode, so mode 2 with ringing on is written back as mode 1.
    QTest::newRow("mode 2 with ringing is switch") << strings("4#4#1#0#1#7#2#1", "5#2#03#1", kRelay2, kKey)
                                                   << strings("4#4#0#0#1#7#2#1", "5#1#03#1", kRelay2, kKey);
    // Ringing on relay 2 forces no-call pick-up, so pick-up 2 is written back as 0.
    QTest::newRow("relay 2 ringing overrides pick-up 2")
        << strings("4#4#2#0#1#7#2#1", kRelay1, "6#1#03#1", kKey)
        << strings("4#4#0#0#1#7#2#1", kRelay1, "6#1#03#1", kKey);
    QTest::newRow("mode 5 without ringing leaves the mode")
        << strings("4#4#2#0#1#7#2#1", "5#5#03#0", kRelay2, kKey)
        << strings("4#4#2#0#1#7#2#1", "5#0#03#0", kRelay2, kKey);
    // Separators are not checked; only the character positions are read, and encoding writes '#'
    // between fields.
    QTest::newRow("separators not checked") << strings("4x4x0x0x1x7x2x1", "5-1-03-0", kRelay2, "2 1")
                                            << strings("4#4#0#0#1#7#2#1", kRelay1, kRelay2, "2#1");
    // PAROXA must be exactly 15 characters, so 14 or 16 characters give the fallback.
    QTest::newRow("PAROXA 14 chars") << strings("4#4#0#0#1#7#2#", kRelay1, kRelay2, kKey)
                                     << strings("4#4#0#0#1#5#0#2", kRelay1, kRelay2, kKey);
    QTest::newRow("PAROXA 16 chars") << strings("4#4#0#0#1#7#2#00", kRelay1, kRelay2, kKey)
                                     << strings("4#4#0#0#1#5#0#2", kRelay1, kRelay2, kKey);
    // WaitBUF item 0 encodes as no character, which leaves PARKEY just "#1".
    QTest::newRow("PARKEY 0#1: no WaitBUF item, 2 characters")
        << strings("4#4#0#0#1#7#2#1", kRelay1, kRelay2, "0#1")
        << strings("4#4#0#0#1#7#2#1", kRelay1, kRelay2, "#1");
    // Every empty string is replaced by its fallback, and both relay fallbacks have ringing on.
    QTest::newRow("everything empty")
        << strings("", "", "", "") << strings("4#4#0#0#1#5#0#2", "5#1#03#1", "6#1#03#1", "2#0");
}

void TestParameterStrings::roundTrip() {
    QFETCH(ParameterStrings, in);
    QFETCH(ParameterStrings, out);
    // The input is decoded into default settings and encoded with a default-constructed
    // CodePageCodec.
    QCOMPARE(encodeParameters(decodedSettings(UnitSettings{}, in), CodePageCodec()), out);
}

// The waiting digit 0 is held as 0 here, even though encoding writes it back as 2. PARKEY "2#0"
// gives waitBuf "2" with direct call off.
void TestParameterStrings::decodesStartupOxaString() {
    const UnitSettings c =
        decodedSettings(UnitSettings{}, strings("4#4#0#0#1#7#2#0", kRelay1, kRelay2, kKey));
    QCOMPARE(c.volMic, 4);
    QCOMPARE(c.volSpk, 4);
    QCOMPARE(c.pickUp, PickUp::NoCall);
    QVERIFY(!c.sendSMS);
    QVERIFY(c.clockGSM);
    QVERIFY(c.tonBeep && c.tonRing && c.tonVoice);
    QCOMPARE(c.port, Port::EnableSMS);
    QCOMPARE(c.waiting, 0);
    QCOMPARE(c.relay1, (RelaySettings{"5", RelayMode::Switch, "03", false, false}));
    QCOMPARE(c.waitBuf, QStringLiteral("2"));
    QVERIFY(!c.directCall);
}

// The slider positions run against the digits: mic digit 9 gives position 1 and speaker digit 1
// gives position 7.
void TestParameterStrings::decodesVolumeNineToTopPosition() {
    const DecodedParameters d = decodeParameters(strings("9#1#0#0#1#7#2#0", kRelay1, kRelay2, kKey));
    QCOMPARE(d.volMicPosition, 1);
    QCOMPARE(d.volSpkPosition, 7);
}

// A string of the wrong length, or with a non-digit where a number is read, is replaced by the fallback,
// which decoding stores and uses; nothing is reported.
void TestParameterStrings::fallbackReplacesUnreadableString_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("held");
    const int oxa = int(ParameterString::Oxa);
    const int rl1 = int(ParameterString::Relay1);
    const int rl2 = int(ParameterString::Relay2);
    const int key = int(ParameterString::Key);
    // The rows show that PAROXA is kept only at 15 characters, and the fields changed in the mic,
    // speaker, tones and waiting rows must be digits. The pick-up row shows that letters in the
    // other fields still pass.
    QTest::newRow("oxa ok") << oxa << QByteArray("1#2#1#1#0#0#1#9") << QByteArray("1#2#1#1#0#0#1#9");
    QTest::newRow("oxa 14") << oxa << QByteArray("1#2#1#1#0#0#1#") << QByteArray("4#4#0#0#1#5#0#2");
    QTest::newRow("oxa 16") << oxa << QByteArray("1#2#1#1#0#0#1#90") << QByteArray("4#4#0#0#1#5#0#2");
    QTest::newRow("oxa mic A") << oxa << QByteArray("A#2#1#1#0#0#1#9") << QByteArray("4#4#0#0#1#5#0#2");
    QTest::newRow("oxa speaker blank")
        << oxa << QByteArray("1# #1#1#0#0#1#9") << QByteArray("4#4#0#0#1#5#0#2");
    QTest::newRow("oxa tones -") << oxa << QByteArray("1#2#1#1#0#-#1#9") << QByteArray("4#4#0#0#1#5#0#2");
    QTest::newRow("oxa waiting #") << oxa << QByteArray("1#2#1#1#0#0#1##") << QByteArray("4#4#0#0#1#5#0#2");
    QTest::newRow("oxa pick-up letter is readable")
        << oxa << QByteArray("1#2#x#y#z#0#w#9") << QByteArray("1#2#x#y#z#0#w#9");
    // A relay string is kept only at 8 characters, whatever its characters are, so the 9- and
    // 7-character strings give the fallbacks.
    QTest::newRow("relay 9 startup") << rl1 << QByteArray("55#1#03#1") << QByteArray("5#1#03#1");
    QTest::newRow("relay 2 9 startup") << rl2 << QByteArray("66#1#03#1") << QByteArray("6#1#03#1");
    QTest::newRow("relay letters are readable") << rl1 << QByteArray("X#Y#ab#c") << QByteArray("X#Y#ab#c");
    QTest::newRow("relay 7") << rl2 << QByteArray("#1#03#0") << QByteArray("6#1#03#1");
    // PARKEY is kept only at 3 characters with a digit first.
    QTest::newRow("key ok") << key << QByteArray("0#1") << QByteArray("0#1");
    QTest::newRow("key letter") << key << QByteArray("x#1") << QByteArray("2#0");
    QTest::newRow("key 4") << key << QByteArray("12#1") << QByteArray("2#0");
    QTest::newRow("key 2") << key << QByteArray("#1") << QByteArray("2#0");
}

void TestParameterStrings::fallbackReplacesUnreadableString() {
    QFETCH(int, which);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, held);
    const auto w = ParameterString(which);
    // Each string is checked alone and also through decodeParameters, with the other three taken
    // from the startup strings.
    QCOMPARE(validatedParameterString(w, text), held);
    ParameterStrings in = startupParameterStrings();
    in[w] = text;
    QCOMPARE(decodeParameters(in).strings[w], held);
}

// Unknown pick-up and relay-mode characters, and mode 5 without ringing, keep the earlier choices,
// while an unknown port gives no port. Encoding then writes the kept choices as digits: SIM call
// as 1, camera as 2, light as 3 and no port as 0.
void TestParameterStrings::keepsPreviousChoiceForUnknownCharacters() {
    UnitSettings before;
    before.pickUp = PickUp::SIMCall;
    before.relay1.mode = RelayMode::Camera;
    before.relay2.mode = RelayMode::Light;
    before.port = Port::EnableTones;
    const ParameterStrings in = strings("4#4#?#0#1#7#?#1", "5#9#03#0", "6#5#03#0", kKey);
    const UnitSettings c = decodedSettings(before, in);
    QCOMPARE(c.pickUp, PickUp::SIMCall);
    QCOMPARE(c.relay1.mode, RelayMode::Camera);
    QCOMPARE(c.relay2.mode, RelayMode::Light);
    QCOMPARE(c.port, Port::None);
    QCOMPARE(encodeParameters(c, CodePageCodec()), strings("4#4#1#0#1#7#0#1", "5#2#03#0", "6#3#03#0", kKey));
}

// Before new values are applied, decoding clears every check box, both relays' ringing flags and
// waitBuf. Only what the strings set comes back, here waitBuf "3" and SIM-call pick-up.
void TestParameterStrings::resetClearsEveryCheckBox() {
    UnitSettings dirty;
    dirty.sendSMS = dirty.clockGSM = dirty.tonBeep = dirty.tonRing = dirty.tonVoice = dirty.directCall = true;
    dirty.port = Port::EnableSMS;
    dirty.relay1.ring = true;
    dirty.relay2.ringAll = true;
    dirty.waitBuf = QStringLiteral("77");
    const ParameterStrings in = strings("4#4#1#0#0#0#?#1", "5#1#03#0", "6#1#03#0", "3#0");
    const UnitSettings c = decodedSettings(dirty, in);
    QVERIFY(!c.sendSMS && !c.clockGSM && !c.tonBeep && !c.tonRing && !c.tonVoice && !c.directCall);
    QCOMPARE(c.port, Port::None);
    QVERIFY(!c.relay1.ring && !c.relay1.ringAll && !c.relay2.ring && !c.relay2.ringAll);
    QCOMPARE(c.waitBuf, QStringLiteral("3"));
    QCOMPARE(c.pickUp, PickUp::SIMCall);
}

void TestParameterStrings::decodingTwiceChangesNothing() {
    for (const ParameterStrings &in :
         {startupParameterStrings(), strings("4#4#x#0#1#7#2#1", "5#5#03#1", "6#9#03#0", "0#1"),
          strings("1#1#2#1#1#1#1#1", "5#4#10#0", "6#5#03#1", "9#1")}) {
        // The inputs include unreadable pick-up and mode characters, so the earlier settings could
        // leak in. Decoding onto the first result must give that same result.
        const UnitSettings once = decodedSettings(UnitSettings{}, in);
        QCOMPARE(decodedSettings(once, in), once);
    }
}

void TestParameterStrings::startupStringsDecodeToFallbackRelays() {
    const DecodedParameters d = decodeParameters(startupParameterStrings());
    QCOMPARE(d.strings, strings("4#4#0#0#1#7#2#0", "5#1#03#1", "6#1#03#1", "2#0"));
    // decodeChanges followed by applied is the two-step form of decodedSettings. Ringing on both
    // fallback relays leaves no-call pick-up.
    const UnitSettings c = UnitSettings{}.applied(decodeChanges(d));
    QCOMPARE(c.pickUp, PickUp::NoCall);
    QCOMPARE(c.relay1, (RelaySettings{"5", RelayMode::Switch, "03", true, false}));
    QCOMPARE(c.relay2, (RelaySettings{"6", RelayMode::Switch, "03", true, false}));
}

// Boxes the user may leave in odd states give strings that the unit gets as they are and that the next
// decoding replaces by the fallbacks.
void TestParameterStrings::shortStringsFromEditedBoxesComeBackAsFallbacks_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QByteArray>("encoded");
    // Each box is emptied or altered on top of the decoded startup settings. An empty relay code
    // gives a 7-character PARRL1, an empty time a 6-character PARRL2, and a two-character WaitBUF
    // a 4-character PARKEY.
    UnitSettings emptyCode = decodedSettings(UnitSettings{}, startupParameterStrings());
    emptyCode.relay1.code.clear();
    QTest::newRow("emptied code box")
        << int(ParameterString::Relay1) << encodeParameters(emptyCode, CodePageCodec()).parrl1;
    UnitSettings emptyTime = emptyCode;
    emptyTime.relay2.time.clear();
    QTest::newRow("emptied time box")
        << int(ParameterString::Relay2) << encodeParameters(emptyTime, CodePageCodec()).parrl2;
    UnitSettings longWait = emptyCode;
    longWait.waitBuf = QStringLiteral("12");
    QTest::newRow("two-character WaitBUF")
        << int(ParameterString::Key) << encodeParameters(longWait, CodePageCodec()).parkey;
    // forName's result is dereferenced without a check, so the windows-1250 name must be one that
    // CodePageCodec knows.
    const CodePageCodec czech = *CodePageCodec::forName("windows-1250");
    UnitSettings letterWait = emptyCode;
    letterWait.waitBuf = QStringLiteral("ř");
    QTest::newRow("WaitBUF letter") << int(ParameterString::Key)
                                    << encodeParameters(letterWait, czech).parkey;
    letterWait.waitBuf = QStringLiteral("Ω");
    QTest::newRow("WaitBUF outside the code page")
        << int(ParameterString::Key) << encodeParameters(letterWait, czech).parkey;
}

// WaitBUF takes any text: a letter goes in as its byte in the code page, one the code page cannot hold
// as nothing (never as "?").
void TestParameterStrings::waitBufTextInTheCodePage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("parkey");
    QTest::newRow("item") << "2" << QByteArray("2#0");
    QTest::newRow("letter of the code page") << "ř" << QByteArray("\xf8#0");
    QTest::newRow("outside the code page") << "Ω" << QByteArray("#0");
}

void TestParameterStrings::waitBufTextInTheCodePage() {
    QFETCH(QString, text);
    QFETCH(QByteArray, parkey);
    // Only waitBuf is replaced after decoding the startup strings, so only PARKEY's first
    // characters can differ.
    UnitSettings c = decodedSettings(UnitSettings{}, startupParameterStrings());
    c.waitBuf = text;
    QCOMPARE(encodeParameters(c, *CodePageCodec::forName("windows-1250")).parkey, parkey);
}

void TestParameterStrings::shortStringsFromEditedBoxesComeBackAsFallbacks() {
    QFETCH(int, which);
    QFETCH(QByteArray, encoded);
    const auto w = ParameterString(which);
    // A relay string must differ in length from the startup one. PARKEY is exempt because a letter
    // in the code page encodes to one byte, giving the usual 3 characters, and it is replaced only
    // because its first character is not a digit.
    QVERIFY(encoded.size() != startupParameterStrings()[w].size() || w == ParameterString::Key);
    // Starting from the validated startup strings means only the string under test can be
    // replaced.
    ParameterStrings in = decodeParameters(startupParameterStrings()).strings;
    in[w] = encoded;
    QCOMPARE(decodeParameters(in).strings[w], parameterFallback(w));
}

// The expected digits follow the fields. Mic 1 and speaker 7 come first, then all-call pick-up as
// 2, SMS on, GSM clock off, ring tone alone as 2, tone port as 1 and waiting 1. Relay 1 in button
// mode is written as 4, and relay 2 with all-ringing as switch mode 5 with its ringing digit 1.
// Direct call is written as the 1 after WaitBUF "9".
void TestParameterStrings::encodesSettings() {
    UnitSettings c;
    c.volMic = 1;
    c.volSpk = 7;
    c.pickUp = PickUp::AllCall;
    c.sendSMS = true;
    c.tonRing = true;
    c.port = Port::EnableTones;
    c.waiting = 1;
    c.relay1 = {"0", RelayMode::Button, "99", false, false};
    c.relay2 = {"6", RelayMode::Switch, "03", false, true};
    c.waitBuf = QStringLiteral("9");
    c.directCall = true;
    QCOMPARE(encodeParameters(c, CodePageCodec()), strings("7#1#2#1#0#2#1#1", "0#4#99#0", "6#5#03#1", "9#1"));
    c.pickUp = PickUp::None;
    c.port = Port::None;
    c.relay1.mode = RelayMode::None;
    c.waiting = 0;
    // No pick-up and no port are written as 0, and waiting 0 is written as 2.
    QCOMPARE(encodeParameters(c, CodePageCodec()).paroxa, QByteArray("7#1#0#1#0#2#0#2"));
    // Relay mode none is written as 0.
    QCOMPARE(encodeParameters(c, CodePageCodec()).parrl1, QByteArray("0#0#99#0"));
}

QTEST_APPLESS_MAIN(TestParameterStrings)
#include "tst_params_strings.moc"
