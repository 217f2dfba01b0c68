/*
 * Converts between the four parameter strings and the settings. Decoding first replaces each
 * string that has the wrong length, or a non-digit at a position read as a number, by its
 * fallback. It then reads fixed character positions into DecodedParameters, which decodeChanges
 * turns into an ordered list of setting changes for UnitSettings::applied. Encoding goes the other
 * way, joining the settings' numbers and texts with '#'. Because validation runs first, every
 * position decoding reads lies inside its string.
 */
#include "params/parameterstrings.h"

#include "params/inputfilters.h"

#include <algorithm>

namespace oxa {

namespace {

// Lengths of the '#'-joined strings: PAROXA has eight one-character fields and seven separators
// (15), a relay string 1+1+2+1 characters and three separators (8), PARKEY two fields and one
// separator (3).
constexpr qsizetype kParoxaLength = 15;
constexpr qsizetype kRelayLength = 8;
constexpr qsizetype kParkeyLength = 3;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
int digit(const QByteArray &s, qsizetype i) {
    // Callers use it only at positions validatedParameterString has checked to be digits, so the
    // result is 0..9.
    return s[i] - '0';
}
QString latin1(const QByteArray &bytes) {
    return QString::fromLatin1(bytes);
}

qsizetype expectedLength(ParameterString which) {
    switch (which) {
    case ParameterString::Oxa:
        return kParoxaLength;
    case ParameterString::Relay1:
    case ParameterString::Relay2:
        return kRelayLength;
    case ParameterString::Key:
        return kParkeyLength;
    }
    return 0;
}

// 0-based positions read as numbers; a non-digit there makes the string unreadable.
QList<qsizetype> numberPositions(ParameterString which) {
    switch (which) {
    case ParameterString::Oxa:
        return {0, 2, 10, 14};
    case ParameterString::Key:
        return {0};
    case ParameterString::Relay1:
    case ParameterString::Relay2:
        break;
    }
    // Relay strings land here with an empty list, so only their length is checked.
    return {};
}

DecodedRelay decodeRelay(const QByteArray &s) {
    DecodedRelay r;
    // Reads the code at 0, mode at 2, time at 4..5 and ringing at 7, the positions of "c#m#tt#r";
    // decodeParameters passes only validated strings of length 8.
    r.code = relayCodeFilter(latin1(s.mid(0, 1)));
    switch (s[2]) {
    case '0':
        r.mode = RelayMode::SMSSwitch;
        break;
    case '1':
        r.mode = RelayMode::Switch;
        break;
    case '2':
        r.mode = RelayMode::Camera;
        break;
    case '3':
        r.mode = RelayMode::Light;
        break;
    case '4':
        r.mode = RelayMode::Button;
        break;
    // Mode '5' and any other character leave mode unset, so the earlier relay mode stays selected.
    default:
        break;
    }
    r.time = relayTimeFilter(latin1(s.mid(4, 2)));
    r.ring = s[7] == '1';
    // Mode '5' counts as all ringing only with ringing '1': "5#5#03#1" sets ring and ringAll,
    // "5#5#03#0" sets neither and keeps the earlier mode.
    r.ringAll = r.ring && s[2] == '5';
    return r;
}

void appendRelayChanges(QList<SettingChange> &changes, const DecodedRelay &r, int n) {
    // Code and time are always set; the checks appear only when set, with SIM ringing after the
    // mode and all ringing last, so the ringing choice is the one the selection rules leave
    // standing.
    changes << SettingChange::setText(relaySetting(Setting::RelayCode, n), r.code);
    if (r.mode)
        changes << SettingChange::check(relaySetting(settingOf(*r.mode), n), true);
    changes << SettingChange::setText(relaySetting(Setting::RelayTime, n), r.time);
    if (r.ring)
        changes << SettingChange::check(relaySetting(Setting::RelaySimRinging, n), true);
    if (r.ringAll)
        changes << SettingChange::check(relaySetting(Setting::RelayAllRinging, n), true);
}

QByteArray bit(bool on) {
    return on ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
}

QByteArray encodeRelay(const RelaySettings &r) {
    int mode = 0;
    // SMSSwitch and None both write mode 0.
    switch (r.mode) {
    case RelayMode::Switch:
        mode = 1;
        break;
    case RelayMode::Camera:
        mode = 2;
        break;
    case RelayMode::Light:
        mode = 3;
        break;
    case RelayMode::Button:
        mode = 4;
        break;
    case RelayMode::SMSSwitch:
    case RelayMode::None:
        break;
    }
    // All ringing adds 4 to the mode and 1 to the ringing digit: Switch with both flags writes
    // mode 5 and ringing 2; ring alone writes ringing 1.
    mode += 4 * int(r.ringAll);
    const int ringing = int(r.ring) + int(r.ringAll);
    return QList<QByteArray>{r.code.toLatin1(), QByteArray::number(mode), r.time.toLatin1(),
                             QByteArray::number(ringing)}
        .join('#');
}

} // namespace

QByteArray &ParameterStrings::operator[](ParameterString which) {
    // Key, and any value outside the enumerators, gives parkey.
    switch (which) {
    case ParameterString::Oxa:
        return paroxa;
    case ParameterString::Relay1:
        return parrl1;
    case ParameterString::Relay2:
        return parrl2;
    case ParameterString::Key:
        break;
    }
    return parkey;
}

const QByteArray &ParameterStrings::operator[](ParameterString which) const {
    // The cast only reaches the non-const overload to pick the member; nothing is written through
    // it.
    return const_cast<ParameterStrings &>(*this)[which];
}

ParameterStrings startupParameterStrings() {
    // PAROXA and PARKEY here have their right lengths (15 and 3) and survive the first decoding.
    return {QByteArrayLiteral("4#4#0#0#1#7#2#0"), QByteArrayLiteral("55#1#03#1"),
            QByteArrayLiteral("66#1#03#1"), QByteArrayLiteral("2#0")};
}

QByteArray parameterFallback(ParameterString which) {
    switch (which) {
    case ParameterString::Oxa:
        return QByteArrayLiteral("4#4#0#0#1#5#0#2");
    case ParameterString::Relay1:
        return QByteArrayLiteral("5#1#03#1");
    case ParameterString::Relay2:
        return QByteArrayLiteral("6#1#03#1");
    case ParameterString::Key:
        break;
    }
    return QByteArrayLiteral("2#0");
}

QByteArray validatedParameterString(ParameterString which, const QByteArray &text) {
    // The length is checked before any index is read, so the digit loop never reads past the
    // string; e.g. the 9-character "55#1#03#1" as Relay1 gives "5#1#03#1".
    if (text.size() != expectedLength(which))
        return parameterFallback(which);
    for (qsizetype i : numberPositions(which)) {
        if (!isDigit(text[i]))
            return parameterFallback(which);
    }
    return text;
}

DecodedParameters decodeParameters(const ParameterStrings &strings) {
    DecodedParameters d;
    // Every later read in this function uses these validated copies, not the input strings.
    for (ParameterString which : kParameterStrings)
        d.strings[which] = validatedParameterString(which, strings[which]);

    const QByteArray &oxa = d.strings.paroxa;
    // The stored digit counts down from the slider: digit 4 gives position 4, digit 0 gives 8
    // clamped to 7, digit 9 gives -1 clamped to 1.
    d.volMicPosition = std::clamp(8 - digit(oxa, 0), 1, 7);
    d.volSpkPosition = std::clamp(8 - digit(oxa, 2), 1, 7);
    switch (oxa[4]) {
    case '0':
        d.pickUp = PickUp::NoCall;
        break;
    case '1':
        d.pickUp = PickUp::SIMCall;
        break;
    case '2':
        d.pickUp = PickUp::AllCall;
        break;
    // Any other character leaves pickUp unset, so the earlier choice stays.
    default:
        break;
    }
    d.sendSMS = oxa[6] == '1';
    d.clockGSM = oxa[8] == '1';
    // The tone digit is a set of bits: 5 = 1 + 4 turns on beeps and voice but not ring tones.
    const int tones = digit(oxa, 10);
    d.tonBeep = tones & 1;
    d.tonRing = tones & 2;
    d.tonVoice = tones & 4;
    switch (oxa[12]) {
    case '0':
        d.port = Port::Disable;
        break;
    case '1':
        d.port = Port::EnableTones;
        break;
    case '2':
        d.port = Port::EnableSMS;
        break;
    default:
        // Unlike pick-up, an unknown port character selects none of the three, and decodeChanges
        // leaves all three cleared.
        d.port = Port::None;
        break;
    }
    d.waitingIndex = digit(oxa, 14);

    d.relay1 = decodeRelay(d.strings.parrl1);
    d.relay2 = decodeRelay(d.strings.parrl2);

    // PARKEY stores the item one above the index: '0' gives -1, '9' gives 8.
    d.waitBufIndex = digit(d.strings.parkey, 0) - 1;
    d.directCall = d.strings.parkey[2] == '1';
    return d;
}

QList<SettingChange> decodeChanges(const DecodedParameters &d) {
    QList<SettingChange> changes;
    // Clearing first makes each later check decide alone: a box the strings leave unset ends
    // unchecked even when it was checked before.
    for (Setting box : {Setting::BeepTone, Setting::RingTone, Setting::VoiceTone, Setting::OpeningSms,
                        Setting::ClockFromGsm, Setting::PortDisabled, Setting::PortTones, Setting::PortSms})
        changes << SettingChange::check({box, 0}, false);
    for (int n = 1; n <= 2; ++n)
        changes << SettingChange::check(relaySetting(Setting::RelaySimRinging, n), false)
                << SettingChange::check(relaySetting(Setting::RelayAllRinging, n), false);
    changes << SettingChange::check({Setting::DirectCall, 0}, false);
    changes << SettingChange::index({Setting::WaitingToNumber, 0}, 1);

    changes << SettingChange::position({Setting::MicrophoneVolume, 0}, d.volMicPosition)
            << SettingChange::position({Setting::SpeakerVolume, 0}, d.volSpkPosition);
    // PickUp::None is skipped like an unset pick-up and never passed to settingOf.
    if (d.pickUp && *d.pickUp != PickUp::None)
        changes << SettingChange::check({settingOf(*d.pickUp), 0}, true);
    if (d.sendSMS)
        changes << SettingChange::check({Setting::OpeningSms, 0}, true);
    if (d.clockGSM)
        changes << SettingChange::check({Setting::ClockFromGsm, 0}, true);
    if (d.tonBeep)
        changes << SettingChange::check({Setting::BeepTone, 0}, true);
    if (d.tonRing)
        changes << SettingChange::check({Setting::RingTone, 0}, true);
    if (d.tonVoice)
        changes << SettingChange::check({Setting::VoiceTone, 0}, true);
    if (d.port != Port::None)
        changes << SettingChange::check({settingOf(d.port), 0}, true);
    changes << SettingChange::index({Setting::WaitingTime, 0}, d.waitingIndex);

    appendRelayChanges(changes, d.relay1, 1);
    appendRelayChanges(changes, d.relay2, 2);

    changes << SettingChange::index({Setting::WaitingToNumber, 0}, d.waitBufIndex);
    if (d.directCall)
        changes << SettingChange::check({Setting::DirectCall, 0}, true);
    return changes;
}

UnitSettings decodedSettings(const UnitSettings &before, const ParameterStrings &strings) {
    // Validation, field decoding and the change list run in that order; `before` supplies every
    // value the changes leave alone.
    return before.applied(decodeChanges(decodeParameters(strings)));
}

ParameterStrings encodeParameters(const UnitSettings &c, const CodePageCodec &codec) {
    ParameterStrings s;
    // NoCall and any other value write 0, the same for the port below.
    const int pickUp = c.pickUp == PickUp::SIMCall ? 1 : c.pickUp == PickUp::AllCall ? 2 : 0;
    // The tones pack as 1 + 2 + 4, so beeps and voice write 5, the value decoding splits back into
    // bits.
    const int tones = int(c.tonBeep) + 2 * int(c.tonRing) + 4 * int(c.tonVoice);
    const int port = c.port == Port::EnableTones ? 1 : c.port == Port::EnableSMS ? 2 : 0;
    // The waiting field is the first character of the item's text, so item 0 ("20") writes "2".
    const QByteArray waiting =
        (c.waiting >= 0 && c.waiting < 10) ? QByteArray(kWaitingItems[c.waiting]).left(1) : QByteArray();
    // 8 - value matches decoding's 8 - digit, e.g. position 3 writes 5.
    s.paroxa = QList<QByteArray>{QByteArray::number(8 - c.volMic),
                                 QByteArray::number(8 - c.volSpk),
                                 QByteArray::number(pickUp),
                                 bit(c.sendSMS),
                                 bit(c.clockGSM),
                                 QByteArray::number(tones),
                                 QByteArray::number(port),
                                 waiting}
                   .join('#');
    s.parrl1 = encodeRelay(c.relay1);
    s.parrl2 = encodeRelay(c.relay2);
    // A text the code page cannot hold writes "#0" or "#1", two characters, which the next
    // decoding replaces by "2#0".
    s.parkey = codec.encode(c.waitBuf).value_or(QByteArray()) + '#' + bit(c.directCall);
    return s;
}

} // namespace oxa
