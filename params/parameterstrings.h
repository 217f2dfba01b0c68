#pragma once

#include "params/codepagecodec.h"
#include "params/keyentries.h"
#include "params/unitsettings.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace oxa {

// The four parameter strings, held by the configuration beside the settings they decode to.
//   PAROXA  "v#v#p#s#c#t#o#w" (15): mic volume, speaker volume, pick-up, opening SMSs, clock from GSM,
//           info tones (1 beeps + 2 ring tones + 4 voice), port, waiting item index
//   PARRLn  "c#m#tt#r" (8): switching code, relay mode (5 = switch + all ringing), switching time, ringing
//   PARKEY  "w#d" (3): waiting to number, direct call
struct ParameterStrings {
    QByteArray paroxa;
    QByteArray parrl1;
    QByteArray parrl2;
    QByteArray parkey;

    QByteArray &operator[](ParameterString which);
    const QByteArray &operator[](ParameterString which) const;
    friend bool operator==(const ParameterStrings &, const ParameterStrings &) = default;
};

// What start-up sets: the relay texts are 9 characters on purpose, so the first decoding replaces them.
ParameterStrings startupParameterStrings();
// What decoding stores in place of a string it cannot read.
QByteArray parameterFallback(ParameterString which);
// The string as decoding keeps it: itself when its length is right and every character read as a number
// is a digit, otherwise the fallback. Relay strings need the length only (their code and time go through
// the box filters).
QByteArray validatedParameterString(ParameterString which, const QByteArray &text);

struct DecodedRelay {
    QString code;                  // the relay's code, already filtered ("" when the field is blank)
    std::optional<RelayMode> mode; // nullopt: keep the previous choice (characters other than "0".."4")
    QString time;                  // the relay's time, already filtered
    bool ring = false;             // check SIM ringing
    bool ringAll = false;          // then check all ringing (mode "5" with ringing "1")
    friend bool operator==(const DecodedRelay &, const DecodedRelay &) = default;
};

// Everything decoding sets, field by field, before the selection rules act on it.
struct DecodedParameters {
    ParameterStrings strings; // the strings as held afterwards, fallbacks substituted
    int volMicPosition = 4;   // 8 - value, clamped to 1..7
    int volSpkPosition = 4;
    std::optional<PickUp> pickUp; // nullopt: keep the previous choice
    bool sendSMS = false;
    bool clockGSM = false;
    bool tonBeep = false;
    bool tonRing = false;
    bool tonVoice = false;
    Port port = Port::None; // None: none of the three selected
    int waitingIndex = 0;   // 0..9
    DecodedRelay relay1;
    DecodedRelay relay2;
    int waitBufIndex = 1; // -1..8; -1 leaves WaitBUF with no item and an empty text
    bool directCall = false;
    friend bool operator==(const DecodedParameters &, const DecodedParameters &) = default;
};

DecodedParameters decodeParameters(const ParameterStrings &strings);

// The changes that put decoded values into the settings, in the order that makes the selection rules
// give the right result (a relay's ringing switch overrides the pick-up choice and its own mode):
//  1. reset: clear the tones, opening SMSs, clock from GSM, the port choice, both relays' ringing boxes and
//     direct call; waiting-to-number item 1
//  2. both volumes; select the pick-up choice; check opening SMSs, clock from GSM, the tones; select the
//     port; the waiting item
//  3. relay 1: its code; select its mode; its time; check SIM ringing; check all ringing
//  4. relay 2 likewise
//  5. the waiting-to-number item; check direct call
// Only "check" and "select" steps whose value is set appear; applied one after the other, each with the
// selection rules it raises.
QList<SettingChange> decodeChanges(const DecodedParameters &decoded);

// The settings after decoding, starting from `before`.
UnitSettings decodedSettings(const UnitSettings &before, const ParameterStrings &strings);

// Rebuilds all four strings from the settings. Texts go in as they stand, so an emptied relay code gives
// a short string that the next decoding replaces by its fallback. The waiting-to-number text (which takes
// any text) goes in as its bytes in `codec`; one the code page cannot hold goes in as nothing, never as
// "?".
ParameterStrings encodeParameters(const UnitSettings &settings, const CodePageCodec &codec);

} // namespace oxa
