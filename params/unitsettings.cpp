/*
 * Models the unit's settings keyed by SettingId (a Setting plus a relay number, 0 for settings of
 * no relay). apply routes a checked change to a box or a choice group; only when that really
 * changes something does it apply ruleChanges recursively. Text, position and index changes are
 * handled in place. checked, text and value read the same fields back. settingOf maps a choice to
 * its Setting, and the first entry of each group stands for None or any unlisted value.
 */
#include "params/unitsettings.h"

#include "params/inputfilters.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace oxa {

namespace {

// Each choice of a group and the setting that selects it; the first stands in for none.
template <typename T> using ChoiceSettings = std::initializer_list<std::pair<T, Setting>>;
// Each table's first entry is the fallback that settingOfChoice returns.
constexpr ChoiceSettings<PickUp> kPickUps = {{PickUp::NoCall, Setting::PickUpNoCall},
                                             {PickUp::SIMCall, Setting::PickUpSimCall},
                                             {PickUp::AllCall, Setting::PickUpAllCall}};
constexpr ChoiceSettings<Port> kPorts = {{Port::Disable, Setting::PortDisabled},
                                         {Port::EnableTones, Setting::PortTones},
                                         {Port::EnableSMS, Setting::PortSms}};
constexpr ChoiceSettings<RelayMode> kModes = {{RelayMode::SMSSwitch, Setting::RelaySmsSwitch},
                                              {RelayMode::Switch, Setting::RelaySwitch},
                                              {RelayMode::Camera, Setting::RelayCamera},
                                              {RelayMode::Light, Setting::RelayLight},
                                              {RelayMode::Button, Setting::RelayButton}};

template <typename T> Setting settingOfChoice(ChoiceSettings<T> choices, T value) {
    for (const auto &[choice, setting] : choices)
        if (choice == value)
            return setting;
    // For example, settingOf(PickUp::None) gives PickUpNoCall. The table must not be empty.
    return choices.begin()->second;
}

RelaySettings *relayOf(UnitSettings &s, int relay) {
    return relay == 1 ? &s.relay1 : relay == 2 ? &s.relay2 : nullptr;
}
const RelaySettings *relayOf(const UnitSettings &s, int relay) {
    // Casts away const only to reuse the lookup; the result is returned as a const pointer.
    return relayOf(const_cast<UnitSettings &>(s), relay);
}

// The relay ring boxes need relay 1 or 2. Other settings give nullptr, so apply goes on to the
// choice groups.
bool *checkBoxOf(UnitSettings &s, SettingId id) {
    switch (id.setting) {
    case Setting::OpeningSms:
        return &s.sendSMS;
    case Setting::ClockFromGsm:
        return &s.clockGSM;
    case Setting::BeepTone:
        return &s.tonBeep;
    case Setting::RingTone:
        return &s.tonRing;
    case Setting::VoiceTone:
        return &s.tonVoice;
    case Setting::DirectCall:
        return &s.directCall;
    case Setting::RelaySimRinging:
        if (RelaySettings *r = relayOf(s, id.relay))
            return &r->ring;
        return nullptr;
    case Setting::RelayAllRinging:
        if (RelaySettings *r = relayOf(s, id.relay))
            return &r->ringAll;
        return nullptr;
    default:
        return nullptr;
    }
}

// A choice of the settings: where its selection is held and which value this setting stands for.
template <typename T> struct Choice {
    T *group = nullptr;
    T value{};
    T none{};
};

// The choice `id` selects in `group` (held at `held`); none when `id` selects nothing there.
template <typename T> Choice<T> choiceOf(T *held, ChoiceSettings<T> choices, T none, SettingId id) {
    for (const auto &[choice, setting] : choices)
        if (held && setting == id.setting)
            return {held, choice, none};
    return {};
}

Choice<PickUp> pickUpChoice(UnitSettings &s, SettingId id) {
    return choiceOf(&s.pickUp, kPickUps, PickUp::None, id);
}

Choice<Port> portChoice(UnitSettings &s, SettingId id) {
    return choiceOf(&s.port, kPorts, Port::None, id);
}

Choice<RelayMode> relayModeChoice(UnitSettings &s, SettingId id) {
    RelaySettings *r = relayOf(s, id.relay);
    return choiceOf(r ? &r->mode : nullptr, kModes, RelayMode::None, id);
}

// Returns whether the choice changed; the caller raises the rules.
template <typename T> bool setChoice(Choice<T> c, bool checked) {
    if (checked) {
        if (*c.group == c.value)
            return false;
        *c.group = c.value;
        return true;
    }
    if (*c.group != c.value)
        return false;
    *c.group = c.none;
    return true;
}

// True for all five modes, including RelaySwitch, which ruleChanges excludes on its own.
bool isRelayMode(Setting setting) {
    return std::any_of(kModes.begin(), kModes.end(),
                       [setting](const auto &mode) { return mode.second == setting; });
}

} // namespace

Setting settingOf(PickUp choice) {
    return settingOfChoice(kPickUps, choice);
}

Setting settingOf(Port choice) {
    return settingOfChoice(kPorts, choice);
}

Setting settingOf(RelayMode mode) {
    return settingOfChoice(kModes, mode);
}

// The 16 settings of no relay carry relay 0, followed by nine settings for each of relays 1 and 2.
QList<SettingId> allSettings() {
    QList<SettingId> all;
    for (Setting s :
         {Setting::MicrophoneVolume, Setting::SpeakerVolume, Setting::PickUpNoCall, Setting::PickUpSimCall,
          Setting::PickUpAllCall, Setting::OpeningSms, Setting::ClockFromGsm, Setting::BeepTone,
          Setting::RingTone, Setting::VoiceTone, Setting::PortDisabled, Setting::PortTones, Setting::PortSms,
          Setting::WaitingTime, Setting::WaitingToNumber, Setting::DirectCall})
        all << SettingId{s, 0};
    for (int relay = 1; relay <= 2; ++relay) {
        for (Setting s : {Setting::RelayCode, Setting::RelayTime, Setting::RelaySmsSwitch,
                          Setting::RelaySwitch, Setting::RelayCamera, Setting::RelayLight,
                          Setting::RelayButton, Setting::RelaySimRinging, Setting::RelayAllRinging})
            all << relaySetting(s, relay);
    }
    return all;
}

// For example, checking {RelayAllRinging, 1} checks PickUpNoCall and relay 1's RelaySwitch and
// unchecks relay 1's RelaySimRinging.
QList<SettingChange> UnitSettings::ruleChanges(SettingId changed, bool checked, bool noCallSelected) {
    if (!checked)
        return {};
    if (changed.setting == Setting::PickUpSimCall || changed.setting == Setting::PickUpAllCall) {
        if (noCallSelected)
            return {};
        return {SettingChange::check(relaySetting(Setting::RelaySimRinging, 1), false),
                SettingChange::check(relaySetting(Setting::RelaySimRinging, 2), false)};
    }
    // Settings of no relay raise nothing beyond the pick-up rules above.
    if (changed.relay == 0)
        return {};
    const int n = changed.relay;
    if (changed.setting == Setting::RelaySimRinging || changed.setting == Setting::RelayAllRinging) {
        const Setting other =
            changed.setting == Setting::RelaySimRinging ? Setting::RelayAllRinging : Setting::RelaySimRinging;
        return {SettingChange::check({Setting::PickUpNoCall, 0}, true),
                SettingChange::check(relaySetting(Setting::RelaySwitch, n), true),
                SettingChange::check(relaySetting(other, n), false)};
    }
    // RelaySwitch is excluded because checking a ring box selects it; if it cleared the ring
    // boxes, the cascade would uncheck the box just checked.
    if (isRelayMode(changed.setting) && changed.setting != Setting::RelaySwitch)
        return {SettingChange::check(relaySetting(Setting::RelaySimRinging, n), false),
                SettingChange::check(relaySetting(Setting::RelayAllRinging, n), false)};
    return {};
}

// The same settings that ruleChanges answers with changes.
QList<SettingId> UnitSettings::ruleSettings() {
    QList<SettingId> settings = {{Setting::PickUpSimCall, 0}, {Setting::PickUpAllCall, 0}};
    for (int n = 1; n <= 2; ++n) {
        for (Setting s : {Setting::RelaySimRinging, Setting::RelayAllRinging, Setting::RelayCamera,
                          Setting::RelayLight, Setting::RelayButton, Setting::RelaySmsSwitch})
            settings << relaySetting(s, n);
    }
    return settings;
}

// Returns whether the setting exists for the change's kind. The recursion ends because a rule that
// finds its target already set changes nothing and raises nothing.
bool UnitSettings::apply(const SettingChange &change) {
    const SettingId id = change.setting;
    switch (change.kind) {
    case SettingChange::Kind::Checked: {
        bool changed = false;
        if (bool *box = checkBoxOf(*this, id)) {
            changed = *box != change.checked;
            *box = change.checked;
        } else if (auto c = pickUpChoice(*this, id); c.group) {
            changed = setChoice(c, change.checked);
        } else if (auto p = portChoice(*this, id); p.group) {
            changed = setChoice(p, change.checked);
        } else if (auto m = relayModeChoice(*this, id); m.group) {
            changed = setChoice(m, change.checked);
        } else {
            return false;
        }
        if (changed) {
            // pickUp is read after this change has been stored.
            for (const SettingChange &next : ruleChanges(id, change.checked, pickUp == PickUp::NoCall))
                apply(next);
        }
        return true;
    }
    case SettingChange::Kind::Text: {
        if (id.setting == Setting::WaitingToNumber) {
            // The waiting-to-number text is stored unfiltered.
            waitBuf = change.text;
            return true;
        }
        RelaySettings *r = relayOf(*this, id.relay);
        if (!r || (id.setting != Setting::RelayCode && id.setting != Setting::RelayTime))
            return false;
        QString &box = id.setting == Setting::RelayCode ? r->code : r->time;
        // The same text again is no change, so it is not filtered again.
        if (box != change.text)
            box = id.setting == Setting::RelayCode ? relayCodeFilter(change.text)
                                                   : relayTimeFilter(change.text);
        return true;
    }
    case SettingChange::Kind::Position:
        if (id.setting == Setting::MicrophoneVolume)
            volMic = std::clamp(change.value, 1, 7);
        else if (id.setting == Setting::SpeakerVolume)
            volSpk = std::clamp(change.value, 1, 7);
        else
            return false;
        return true;
    case SettingChange::Kind::Index:
        if (id.setting == Setting::WaitingTime) {
            // Indexes 0..9 are kept and anything else becomes -1.
            waiting = (change.value >= 0 && change.value < 10) ? change.value : -1;
        } else if (id.setting == Setting::WaitingToNumber) {
            const bool valid = change.value >= 0 && change.value < kWaitBufItemCount;
            // Stored as 1-based text, so index 0 becomes "1"; an index out of range becomes an
            // empty string.
            waitBuf = valid ? QString::number(change.value + 1) : QString();
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// Applies the changes in order to a copy; each change's result is ignored.
UnitSettings UnitSettings::applied(const QList<SettingChange> &changes) const {
    UnitSettings after = *this;
    for (const SettingChange &change : changes)
        after.apply(change);
    return after;
}

bool UnitSettings::checked(SettingId id) const {
    // Casts away const only to reuse the mutable lookups; nothing is written.
    auto &self = const_cast<UnitSettings &>(*this);
    if (const bool *box = checkBoxOf(self, id))
        return *box;
    // A choice reads as checked when its group holds this choice's value.
    if (auto c = pickUpChoice(self, id); c.group)
        return *c.group == c.value;
    if (auto p = portChoice(self, id); p.group)
        return *p.group == p.value;
    if (auto m = relayModeChoice(self, id); m.group)
        return *m.group == m.value;
    return false;
}

QString UnitSettings::text(SettingId id) const {
    if (id.setting == Setting::WaitingToNumber)
        return waitBuf;
    if (const RelaySettings *r = relayOf(*this, id.relay)) {
        if (id.setting == Setting::RelayCode)
            return r->code;
        if (id.setting == Setting::RelayTime)
            return r->time;
    }
    return {};
}

int UnitSettings::value(SettingId id) const {
    switch (id.setting) {
    case Setting::MicrophoneVolume:
        return volMic;
    case Setting::SpeakerVolume:
        return volSpk;
    case Setting::WaitingTime:
        return waiting;
    default:
        // Settings with no numeric value give -1, the same value as an unset waiting index.
        return -1;
    }
}

} // namespace oxa
