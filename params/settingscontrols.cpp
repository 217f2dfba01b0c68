/*
 * Keeps a model of the settings page keyed by control name. applyControlOp sends each named
 * operation to a check box, a radio group, a text box, a slider position or a list index. A
 * checked operation that really changes state raises selectionRuleOps, and those operations go
 * back through applyControlOp, so one click can cascade. Relay controls end in the digit 1 or 2,
 * which picks relay1 or relay2. readSettingsControls fills the model from a ControlReader, and
 * settingsControlNames and selectionRuleControls list the names these functions use.
 */
#include "params/settingscontrols.h"

#include "params/inputfilters.h"

#include <algorithm>

namespace oxa {

namespace {

// kModeNames and kModes are parallel arrays: entry i of one names the mode at entry i of the
// other. The loops that count to 5 depend on both the pairing and the length.
const QString kModeNames[] = {QStringLiteral("RelSMS"), QStringLiteral("RelSW"), QStringLiteral("RelCam"),
                              QStringLiteral("RelLi"), QStringLiteral("RelBut")};
const RelayMode kModes[] = {RelayMode::SMSSwitch, RelayMode::Switch, RelayMode::Camera, RelayMode::Light,
                            RelayMode::Button};

// "RelRing2" -> ("RelRing", 2); 0 when the name does not end in the relay number 1 or 2.
std::pair<QString, int> splitRelayNumber(const QString &name) {
    // Only the last character is tested, so "RelRing12" splits to ("RelRing1", 2) and a
    // one-character name gives relay 0.
    if (name.size() < 2 || (name.back() != u'1' && name.back() != u'2'))
        return {name, 0};
    return {name.chopped(1), name.back() == u'1' ? 1 : 2};
}

RelayControls *relayOf(SettingsControls &c, int relay) {
    // Any other number, including 0 from a name without a relay digit, gives nullptr, and callers
    // take that as "no such control".
    return relay == 1 ? &c.relay1 : relay == 2 ? &c.relay2 : nullptr;
}

// Returns nullptr for radio buttons and unknown names, so applyChecked then tries the radio groups
// in turn.
bool *checkBoxOf(SettingsControls &c, const QString &name) {
    if (name == u"SendSMS")
        return &c.sendSMS;
    if (name == u"ClockGSM")
        return &c.clockGSM;
    if (name == u"TonBeep")
        return &c.tonBeep;
    if (name == u"TonRing")
        return &c.tonRing;
    if (name == u"TonVoice")
        return &c.tonVoice;
    if (name == u"DirectCall")
        return &c.directCall;
    // For example, "RelRingAll2" splits to ("RelRingAll", 2) and yields &relay2.ringAll.
    const auto [base, relay] = splitRelayNumber(name);
    if (RelayControls *r = relayOf(c, relay)) {
        if (base == u"RelRing")
            return &r->ring;
        if (base == u"RelRingAll")
            return &r->ringAll;
    }
    return nullptr;
}

// A radio group of the model: where its selection is held and which value this button stands for.
template <typename T> struct RadioButton {
    // A null group means the name is no button of this group, and callers test it before setRadio
    // dereferences it.
    T *group = nullptr;
    T value{};
};

RadioButton<PickUp> pickUpButton(SettingsControls &c, const QString &name) {
    if (name == u"NoCall")
        return {&c.pickUp, PickUp::NoCall};
    if (name == u"SIMCall")
        return {&c.pickUp, PickUp::SIMCall};
    if (name == u"AllCall")
        return {&c.pickUp, PickUp::AllCall};
    return {};
}

RadioButton<Port> portButton(SettingsControls &c, const QString &name) {
    if (name == u"PortDis")
        return {&c.port, Port::Disable};
    if (name == u"PortEtons")
        return {&c.port, Port::EnableTones};
    if (name == u"PortESMS")
        return {&c.port, Port::EnableSMS};
    return {};
}

RadioButton<RelayMode> relayModeButton(SettingsControls &c, const QString &name) {
    const auto [base, relay] = splitRelayNumber(name);
    RelayControls *r = relayOf(c, relay);
    if (!r)
        return {};
    // For example, "RelCam1" matches kModeNames entry 2 and gives {&relay1.mode, Camera}.
    for (int i = 0; i < 5; ++i) {
        if (base == kModeNames[i])
            return {&r->mode, kModes[i]};
    }
    return {};
}

// Returns whether the button's state changed; the caller raises the event.
template <typename T> bool setRadio(RadioButton<T> b, T none, bool checked) {
    if (checked) {
        if (*b.group == b.value)
            return false;
        *b.group = b.value;
        return true;
    }
    if (*b.group != b.value)
        return false;
    *b.group = none;
    return true;
}

void raiseRules(SettingsControls &c, const QString &name, bool checked) {
    // pickUp is read after the change has been stored, so the rules see the new selection. Each
    // resulting op can raise rules of its own.
    const QList<ControlOp> next = selectionRuleOps(name, checked, c.pickUp == PickUp::NoCall);
    for (const ControlOp &op : next)
        applyControlOp(c, op);
}

// Returns whether the name is a checkable control, not whether it changed. Rules fire only on a
// real change, which ends the cascade. For example, checking RelRing1 checks NoCall and RelSW1 and
// unchecks RelRingAll1; "RelSW" raises nothing, and an op that finds its target already set
// changes nothing and raises nothing.
bool applyChecked(SettingsControls &c, const QString &name, bool checked) {
    bool changed = false;
    if (bool *box = checkBoxOf(c, name)) {
        // The old state is compared before it is overwritten.
        changed = *box != checked;
        *box = checked;
    } else if (auto b = pickUpButton(c, name); b.group) {
        changed = setRadio(b, PickUp::None, checked);
    } else if (auto p = portButton(c, name); p.group) {
        changed = setRadio(p, Port::None, checked);
    } else if (auto m = relayModeButton(c, name); m.group) {
        changed = setRadio(m, RelayMode::None, checked);
    } else {
        // Unknown names change nothing and raise no rules.
        return false;
    }
    if (changed)
        raiseRules(c, name, checked);
    return true;
}

bool applyText(SettingsControls &c, const QString &name, const QString &text) {
    // The WaitBUF text is stored as given, with no input filter, unlike the relay boxes below.
    if (name == u"WaitBUF") {
        c.waitBuf = text;
        return true;
    }
    const auto [base, relay] = splitRelayNumber(name);
    RelayControls *r = relayOf(c, relay);
    if (!r)
        return false;
    // Any relay-suffixed name other than RelCode or RelTime is refused.
    QString *box = base == u"RelCode" ? &r->code : base == u"RelTime" ? &r->time : nullptr;
    if (!box)
        return false;
    // Setting the text a box already holds raises no change, so its filter does not run.
    if (*box != text)
        *box = applyBoxFilter(boxFilter(name), text);
    return true;
}

} // namespace

// Only checking raises rules. Picking SIMCall or AllCall unchecks both relays' RelRing boxes
// unless NoCall is still selected. Checking a ring box of relay n selects NoCall and switch mode
// for that relay and unchecks its other ring box. Any other mode except RelSW unchecks both of
// that relay's ring boxes; for example, "RelCam2" unchecks RelRing2 and RelRingAll2.
QList<ControlOp> selectionRuleOps(const QString &control, bool checked, bool noCallSelected) {
    if (!checked)
        return {};
    if (control == u"SIMCall" || control == u"AllCall") {
        if (noCallSelected)
            return {};
        return {ControlOp::check(QStringLiteral("RelRing1"), false),
                ControlOp::check(QStringLiteral("RelRing2"), false)};
    }
    const auto [base, relay] = splitRelayNumber(control);
    // Names without a relay digit, such as NoCall or PortDis, raise nothing.
    if (relay == 0)
        return {};
    const QString n = QString::number(relay);
    if (base == u"RelRing" || base == u"RelRingAll") {
        const QString other = base == u"RelRing" ? QStringLiteral("RelRingAll") : QStringLiteral("RelRing");
        return {ControlOp::check(QStringLiteral("NoCall"), true),
                ControlOp::check(QStringLiteral("RelSW") + n, true), ControlOp::check(other + n, false)};
    }
    if (base == u"RelCam" || base == u"RelLi" || base == u"RelBut" || base == u"RelSMS")
        return {ControlOp::check(QStringLiteral("RelRing") + n, false),
                ControlOp::check(QStringLiteral("RelRingAll") + n, false)};
    return {};
}

// Lists the names for which selectionRuleOps can return operations: SIMCall, AllCall and six per
// relay. RelSW is left out because it raises none.
QStringList selectionRuleControls() {
    QStringList names = {QStringLiteral("SIMCall"), QStringLiteral("AllCall")};
    for (const char *n : {"1", "2"}) {
        for (const char *base : {"RelRing", "RelRingAll", "RelCam", "RelLi", "RelBut", "RelSMS"})
            names << QLatin1String(base) + QLatin1String(n);
    }
    return names;
}

// Returns whether the control exists for the operation's kind. Checked and Text are handed on, and
// Position and Index are handled here.
bool applyControlOp(SettingsControls &c, const ControlOp &op) {
    switch (op.kind) {
    case ControlOp::Kind::Checked:
        return applyChecked(c, op.control, op.checked);
    case ControlOp::Kind::Text:
        return applyText(c, op.control, op.text);
    case ControlOp::Kind::Position:
        if (op.control == u"VolMic")
            c.volMic = std::clamp(op.value, 1, 7);
        else if (op.control == u"VolSpk")
            c.volSpk = std::clamp(op.value, 1, 7);
        else
            return false;
        return true;
    case ControlOp::Kind::Index:
        if (op.control == u"waiting") {
            // Indexes 0..9 are kept and anything else becomes -1; for example, 10 becomes -1.
            c.waiting = (op.value >= 0 && op.value < 10) ? op.value : -1;
        } else if (op.control == u"WaitBUF") {
            const bool valid = op.value >= 0 && op.value < kWaitBufItemCount;
            // The list index is stored as 1-based text: index 0 becomes "1", and an index out of
            // range becomes an empty string.
            c.waitBuf = valid ? QString::number(op.value + 1) : QString();
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// Works on a copy and applies the operations in order. Each result is ignored, so operations on
// unknown names are skipped.
SettingsControls applyControlOps(SettingsControls controls, const QList<ControlOp> &ops) {
    for (const ControlOp &op : ops)
        applyControlOp(controls, op);
    return controls;
}

namespace {

RelayControls readRelay(const ControlReader &r, const QString &n) {
    RelayControls relay;
    relay.code = r.text(QStringLiteral("RelCode") + n);
    relay.time = r.text(QStringLiteral("RelTime") + n);
    // If several mode buttons read as checked, the last in kModeNames order wins. If none is
    // checked, the mode keeps RelayControls' default.
    for (int i = 0; i < 5; ++i) {
        if (r.checked(kModeNames[i] + n))
            relay.mode = kModes[i];
    }
    relay.ring = r.checked(QStringLiteral("RelRing") + n);
    relay.ringAll = r.checked(QStringLiteral("RelRingAll") + n);
    return relay;
}

} // namespace

// Radio groups are read last-wins too: NoCall and AllCall both checked gives AllCall. Volumes and
// the waiting index are stored as read, without the clamping that applyControlOp does.
SettingsControls readSettingsControls(const ControlReader &r) {
    SettingsControls c;
    c.volMic = r.value(QStringLiteral("VolMic"));
    c.volSpk = r.value(QStringLiteral("VolSpk"));
    if (r.checked(QStringLiteral("NoCall")))
        c.pickUp = PickUp::NoCall;
    if (r.checked(QStringLiteral("SIMCall")))
        c.pickUp = PickUp::SIMCall;
    if (r.checked(QStringLiteral("AllCall")))
        c.pickUp = PickUp::AllCall;
    c.sendSMS = r.checked(QStringLiteral("SendSMS"));
    c.clockGSM = r.checked(QStringLiteral("ClockGSM"));
    c.tonBeep = r.checked(QStringLiteral("TonBeep"));
    c.tonRing = r.checked(QStringLiteral("TonRing"));
    c.tonVoice = r.checked(QStringLiteral("TonVoice"));
    if (r.checked(QStringLiteral("PortDis")))
        c.port = Port::Disable;
    if (r.checked(QStringLiteral("PortEtons")))
        c.port = Port::EnableTones;
    if (r.checked(QStringLiteral("PortESMS")))
        c.port = Port::EnableSMS;
    c.waiting = r.value(QStringLiteral("waiting"));
    c.relay1 = readRelay(r, QStringLiteral("1"));
    c.relay2 = readRelay(r, QStringLiteral("2"));
    c.waitBuf = r.text(QStringLiteral("WaitBUF"));
    c.directCall = r.checked(QStringLiteral("DirectCall"));
    return c;
}

// The 16 plain names first, then for each relay its five mode names and four other controls, all
// with the relay digit appended.
QStringList settingsControlNames() {
    QStringList names = {QStringLiteral("VolMic"),    QStringLiteral("VolSpk"),  QStringLiteral("NoCall"),
                         QStringLiteral("SIMCall"),   QStringLiteral("AllCall"), QStringLiteral("SendSMS"),
                         QStringLiteral("ClockGSM"),  QStringLiteral("TonBeep"), QStringLiteral("TonRing"),
                         QStringLiteral("TonVoice"),  QStringLiteral("PortDis"), QStringLiteral("PortEtons"),
                         QStringLiteral("PortESMS"),  QStringLiteral("waiting"), QStringLiteral("WaitBUF"),
                         QStringLiteral("DirectCall")};
    for (const QString &n : {QStringLiteral("1"), QStringLiteral("2")}) {
        for (const QString &base : kModeNames)
            names << base + n;
        for (const char *base : {"RelRing", "RelRingAll", "RelCode", "RelTime"})
            names << QLatin1String(base) + n;
    }
    return names;
}

} // namespace oxa
