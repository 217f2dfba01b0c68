#pragma once

#include <QList>
#include <QString>

namespace oxa {

// The settings of the Calls, Relays, SMSs and keyboard-parameter groups that the parameter strings carry,
// as plain values, and the selection rules between them. The configuration holds them; the window's
// controls show them and hand the user's changes to them.

enum class PickUp { None, NoCall, SIMCall, AllCall };
enum class Port { None, Disable, EnableTones, EnableSMS };
enum class RelayMode { None, SMSSwitch, Switch, Camera, Light, Button };

// One setting as the user changes it. The relay settings exist once for each of the two relays.
enum class Setting {
    MicrophoneVolume, // position 1..7; the value is 8 - position
    SpeakerVolume,
    PickUpNoCall, // the pick-up choice, one of three
    PickUpSimCall,
    PickUpAllCall,
    OpeningSms, // check boxes
    ClockFromGsm,
    BeepTone,
    RingTone,
    VoiceTone,
    PortDisabled, // the port choice, one of three
    PortTones,
    PortSms,
    WaitingTime,     // item index of the waiting list
    WaitingToNumber, // text (any: the list's items are "1" ... "9")
    DirectCall,      // check box
    RelayCode,       // text, one digit
    RelayTime,       // text, two digits
    RelaySmsSwitch,  // the relay's mode, one of five
    RelaySwitch,
    RelayCamera,
    RelayLight,
    RelayButton,
    RelaySimRinging, // "switch SIM ringing" (check box)
    RelayAllRinging, // "switch all ringing" (check box)
};

struct SettingId {
    Setting setting = Setting::MicrophoneVolume;
    int relay = 0; // 1 or 2 for the relay settings, 0 otherwise
    friend bool operator==(const SettingId &, const SettingId &) = default;
};

inline SettingId relaySetting(Setting setting, int relay) {
    return {setting, relay};
}

// The setting that selects a choice (a relay mode is selected for relay 1 or 2). None is selected by no
// setting: the group's first choice stands in for it.
Setting settingOf(PickUp choice);
Setting settingOf(Port choice);
Setting settingOf(RelayMode mode);

// Every setting, in a fixed order (the relay settings for relay 1, then for relay 2).
QList<SettingId> allSettings();

// One change of a setting, made as the setting's control takes it.
//  Checked:  a check box's new state; a choice (radio button) selected, or with false cleared (decoding
//            clears the port choice that way).
//  Text:     a text box's new text (the relay boxes filter it, as their boxes do).
//  Position: a volume's new position (held to 1..7).
//  Index:    the waiting list's item; for the waiting-to-number list, item i gives the text "i+1", and -1
//            (like any index outside the items) no item and an empty text.
struct SettingChange {
    enum class Kind { Checked, Text, Position, Index };
    Kind kind = Kind::Checked;
    SettingId setting;
    bool checked = false;
    QString text;
    int value = 0;

    static SettingChange check(SettingId setting, bool checked) {
        return {Kind::Checked, setting, checked, {}, 0};
    }
    static SettingChange setText(SettingId setting, const QString &text) {
        return {Kind::Text, setting, false, text, 0};
    }
    static SettingChange position(SettingId setting, int value) {
        return {Kind::Position, setting, false, {}, value};
    }
    static SettingChange index(SettingId setting, int value) {
        return {Kind::Index, setting, false, {}, value};
    }
    friend bool operator==(const SettingChange &, const SettingChange &) = default;
};

struct RelaySettings {
    QString code; // one digit, "" when blank
    RelayMode mode = RelayMode::None;
    QString time; // two digits, "" when blank
    bool ring = false;
    bool ringAll = false;
    friend bool operator==(const RelaySettings &, const RelaySettings &) = default;
};

// Items of the waiting list; the first is "20", not "0".
inline constexpr const char *kWaitingItems[10] = {"20", "10", "20", "30", "40", "50", "60", "70", "80", "90"};
// The waiting-to-number list's items are "1" ... "9".
inline constexpr int kWaitBufItemCount = 9;

// Defaults are the settings as the window shows them when it opens.
struct UnitSettings {
    int volMic = 7; // positions, 1..7; the value is 8 - position
    int volSpk = 7;
    PickUp pickUp = PickUp::None;
    bool sendSMS = false;
    bool clockGSM = false;
    bool tonBeep = false;
    bool tonRing = false;
    bool tonVoice = false;
    Port port = Port::None;
    int waiting = 2; // item index of the waiting list, -1 when none
    RelaySettings relay1{QStringLiteral("5"), RelayMode::None, QStringLiteral("03")};
    RelaySettings relay2{QStringLiteral("6"), RelayMode::None, QStringLiteral("03")};
    QString waitBuf = QStringLiteral("2"); // text of the waiting-to-number list
    bool directCall = false;
    friend bool operator==(const UnitSettings &, const UnitSettings &) = default;

    // Takes one change as the setting's control would, and then the selection rules it raises, each of
    // which may raise further rules: a choice selected clears the others of its group, a change only
    // when something changes, the relay texts filtered, positions held to 1..7. Returns false for a
    // change this setting cannot take (nothing changes).
    bool apply(const SettingChange &change);
    UnitSettings applied(const QList<SettingChange> &changes) const;

    // A setting's state as its control shows it.
    bool checked(SettingId setting) const;
    QString text(SettingId setting) const;
    // A volume's position, or the waiting list's item index (-1: none).
    int value(SettingId setting) const;

    // The selection rules. `changed` became `checked` (a choice: selected or cleared; a check box: its
    // new state); `noCallSelected` is the pick-up choice at that moment. Returns what changes next, in
    // order; empty when the change raises no rule.
    //  1. SIM call or all calls selected, no call not selected: clear SIM ringing of both relays.
    //  2. A relay's SIM ringing checked: select no call, select the relay's switch mode, clear its all
    //     ringing.
    //  3. A relay's all ringing checked: select no call, select the relay's switch mode, clear its SIM
    //     ringing.
    //  4. A relay's camera, light, button or SMS mode selected: clear both its ringing boxes.
    static QList<SettingChange> ruleChanges(SettingId changed, bool checked, bool noCallSelected);
    // The 14 settings whose change can raise a rule.
    static QList<SettingId> ruleSettings();
};

} // namespace oxa
