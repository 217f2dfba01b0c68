/*
 * Checks the rules that UnitSettings applies when a setting is changed. ruleChanges lists the
 * follow-up changes that a setting triggers, and apply makes a SettingChange together with those
 * rules and reports whether the setting took it. The tests check the resulting pick-up choice,
 * relay modes and ringing flags, including a randomized run over many click sequences. The helpers
 * build SettingIds and changes, and after() folds a list of changes over a starting UnitSettings.
 */
#include "params/unitsettings.h"

#include <QRandomGenerator>
#include <QTest>

using namespace oxa;

namespace {

// Relay number 0 is used for settings that belong to the whole unit rather than to a relay.
SettingId id(Setting setting) {
    return {setting, 0};
}
SettingId relay(Setting setting, int n) {
    return relaySetting(setting, n);
}
// Choices and check boxes are both set through a check change, and selecting is a check with true.
SettingChange select(SettingId setting) {
    return SettingChange::check(setting, true);
}
SettingChange uncheck(SettingId setting) {
    return SettingChange::check(setting, false);
}

// start is taken by value, so the caller's settings are left as they were. qFatal aborts the whole
// test program, so a change that is not taken in a setup list stops every test, not just the
// current one.
UnitSettings after(const QList<SettingChange> &changes, UnitSettings start = {}) {
    for (const SettingChange &change : changes) {
        if (!start.apply(change))
            qFatal("setting %d of relay %d does not take the change", int(change.setting.setting),
                   change.setting.relay);
    }
    return start;
}

const SettingId NoCall = id(Setting::PickUpNoCall);
const SettingId SimCall = id(Setting::PickUpSimCall);
const SettingId AllCall = id(Setting::PickUpAllCall);

} // namespace

class TestRules : public QObject {
    Q_OBJECT
private slots:
    void ruleChanges_data();
    void ruleChanges();
    void ringOverridesPickUpAndMode();
    void simCallUnchecksSimRingingOnly();
    void switchModeKeepsRinging();
    void otherModesClearRinging_data();
    void otherModesClearRinging();
    void ringAndRingAllExcludeEachOther();
    void uncheckingDoesNothing();
    void invariantHoldsUnderAnySequence();
    void changesOfEveryKind();
    void everySettingReadsBackWhatItTook();
};

// Each row gives the setting changed, whether it is checked, and whether no-call pick-up is
// already selected, along with the exact follow-up list. Rule 1 has selecting SIM-call or all-call
// pick-up uncheck SIM ringing on both relays, but only when no-call is not selected. Rules 2 and 3
// have checking either ringing box select no-call pick-up and switch mode on that relay and
// uncheck the other ringing box there. Rule 4 has camera or SMS-switch mode uncheck both ringing
// boxes of that relay.
void TestRules::ruleChanges_data() {
    QTest::addColumn<SettingId>("changed");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("noCall");
    QTest::addColumn<QList<SettingChange>>("changes");
    using Changes = QList<SettingChange>;
    const auto simRing = [](int n) { return relay(Setting::RelaySimRinging, n); };
    const auto allRing = [](int n) { return relay(Setting::RelayAllRinging, n); };
    QTest::newRow("rule 1 SIM call") << SimCall << true << false
                                     << Changes{uncheck(simRing(1)), uncheck(simRing(2))};
    QTest::newRow("rule 1 all calls")
        << AllCall << true << false << Changes{uncheck(simRing(1)), uncheck(simRing(2))};
    QTest::newRow("rule 1 with no call selected") << AllCall << true << true << Changes{};
    QTest::newRow("no call has no rule") << NoCall << true << false << Changes{};
    QTest::newRow("rule 2") << simRing(2) << true << false
                            << Changes{select(NoCall), select(relay(Setting::RelaySwitch, 2)),
                                       uncheck(allRing(2))};
    QTest::newRow("rule 3") << allRing(1) << true << false
                            << Changes{select(NoCall), select(relay(Setting::RelaySwitch, 1)),
                                       uncheck(simRing(1))};
    QTest::newRow("rule 2 unchecked") << simRing(1) << false << false << Changes{};
    QTest::newRow("rule 4 camera") << relay(Setting::RelayCamera, 1) << true << false
                                   << Changes{uncheck(simRing(1)), uncheck(allRing(1))};
    QTest::newRow("rule 4 SMS relay 2") << relay(Setting::RelaySmsSwitch, 2) << true << false
                                        << Changes{uncheck(simRing(2)), uncheck(allRing(2))};
    QTest::newRow("switch has no rule") << relay(Setting::RelaySwitch, 1) << true << false << Changes{};
    QTest::newRow("unrelated") << id(Setting::BeepTone) << true << false << Changes{};
}

void TestRules::ruleChanges() {
    QFETCH(SettingId, changed);
    QFETCH(bool, checked);
    QFETCH(bool, noCall);
    QFETCH(QList<SettingChange>, changes);
    // The lists are compared whole, so the order and any repeats of the follow-up changes matter.
    QCOMPARE(UnitSettings::ruleChanges(changed, checked, noCall), changes);
}

// The last click wins: all-ringing on relay 2 undoes the earlier all-call pick-up and camera mode.
void TestRules::ringOverridesPickUpAndMode() {
    const UnitSettings s = after({select(AllCall), select(relay(Setting::RelayCamera, 2)),
                                  select(relay(Setting::RelayAllRinging, 2))});
    QCOMPARE(s.pickUp, PickUp::NoCall);
    QCOMPARE(s.relay2.mode, RelayMode::Switch);
    QVERIFY(s.relay2.ringAll);
    QVERIFY(!s.relay2.ring);
}

// SIM-call pick-up clears SIM ringing on relay 1 but leaves relay 2's all-ringing and its switch
// mode in place.
void TestRules::simCallUnchecksSimRingingOnly() {
    const UnitSettings ringing =
        after({select(relay(Setting::RelaySimRinging, 1)), select(relay(Setting::RelayAllRinging, 2))});
    QVERIFY(ringing.relay1.ring);
    QVERIFY(ringing.relay2.ringAll);
    const UnitSettings s = after({select(SimCall)}, ringing);
    QCOMPARE(s.pickUp, PickUp::SIMCall);
    QVERIFY(!s.relay1.ring);
    QVERIFY(s.relay2.ringAll);
    QCOMPARE(s.relay2.mode, RelayMode::Switch);
}

// Switch mode is the mode that ringing needs, so selecting it after all-ringing keeps the ringing
// box checked.
void TestRules::switchModeKeepsRinging() {
    const UnitSettings s =
        after({select(relay(Setting::RelayAllRinging, 1)), select(relay(Setting::RelaySwitch, 1))});
    QVERIFY(s.relay1.ringAll);
    QCOMPARE(s.relay1.mode, RelayMode::Switch);
}

// Four modes times two ringing boxes times two relays give 16 rows. The settings are carried as
// ints and cast back to Setting in the test.
void TestRules::otherModesClearRinging_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("ringing");
    QTest::addColumn<int>("relayNumber");
    for (Setting mode :
         {Setting::RelayCamera, Setting::RelayLight, Setting::RelayButton, Setting::RelaySmsSwitch})
        for (Setting ring : {Setting::RelaySimRinging, Setting::RelayAllRinging})
            for (int n : {1, 2})
                QTest::addRow("mode %d after ringing %d, relay %d", int(mode), int(ring), n)
                    << int(mode) << int(ring) << n;
}

void TestRules::otherModesClearRinging() {
    QFETCH(int, mode);
    QFETCH(int, ringing);
    QFETCH(int, relayNumber);
    // The other relay rings too and must not be touched.
    const int other = 3 - relayNumber;
    const UnitSettings s =
        after({select(relay(Setting::RelaySimRinging, other)), select(relay(Setting(ringing), relayNumber)),
               select(relay(Setting(mode), relayNumber))});
    const RelaySettings &own = relayNumber == 1 ? s.relay1 : s.relay2;
    const RelaySettings &untouched = relayNumber == 1 ? s.relay2 : s.relay1;
    QVERIFY(!own.ring);
    QVERIFY(!own.ringAll);
    // The mode left on the relay must be the one just selected, so neither switch nor none.
    QVERIFY(own.mode != RelayMode::Switch && own.mode != RelayMode::None);
    QVERIFY(untouched.ring);
    QCOMPARE(untouched.mode, RelayMode::Switch);
}

// Checking one ringing box clears the other on the same relay, in either order.
void TestRules::ringAndRingAllExcludeEachOther() {
    UnitSettings s =
        after({select(relay(Setting::RelaySimRinging, 1)), select(relay(Setting::RelayAllRinging, 1))});
    QVERIFY(!s.relay1.ring);
    QVERIFY(s.relay1.ringAll);
    s = after({select(relay(Setting::RelaySimRinging, 1))}, s);
    QVERIFY(s.relay1.ring);
    QVERIFY(!s.relay1.ringAll);
}

// Unchecking a ringing box does not undo what its rule did. Relay 2 stays in switch mode, and the
// re-selected all-call pick-up stays.
void TestRules::uncheckingDoesNothing() {
    const UnitSettings before = after({select(AllCall), select(relay(Setting::RelayCamera, 1)),
                                       select(relay(Setting::RelayAllRinging, 2))});
    const UnitSettings s = after({select(AllCall), uncheck(relay(Setting::RelayAllRinging, 2))}, before);
    QCOMPARE(s.pickUp, PickUp::AllCall);
    QCOMPARE(s.relay2.mode, RelayMode::Switch);
    QVERIFY(!s.relay2.ringAll);
    QCOMPARE(s.relay1.mode, RelayMode::Camera);
}

// Whatever the user clicks, the relay encoding can rely on: at most one ringing box per relay, and a
// ringing relay is in switch mode.
void TestRules::invariantHoldsUnderAnySequence() {
    // The choices are the 3 pick-up choices plus 7 relay settings for each of the 2 relays, 17 in
    // all.
    QList<SettingId> choices = {NoCall, SimCall, AllCall};
    for (int n : {1, 2})
        for (Setting s :
             {Setting::RelaySmsSwitch, Setting::RelaySwitch, Setting::RelayCamera, Setting::RelayLight,
              Setting::RelayButton, Setting::RelaySimRinging, Setting::RelayAllRinging})
            choices << relay(s, n);
    // A fixed seed makes every run draw the same sequences, so a failure can be reproduced.
    QRandomGenerator random(20240611);
    // Each of the 500 runs starts from default settings and applies 12 random changes, and the
    // invariant is checked after every step.
    for (int run = 0; run < 500; ++run) {
        UnitSettings s;
        for (int step = 0; step < 12; ++step) {
            const SettingId chosen = choices[random.bounded(int(choices.size()))];
            // A user selects choices and toggles check boxes; only decoding clears a choice.
            const bool checkBox =
                chosen.setting == Setting::RelaySimRinging || chosen.setting == Setting::RelayAllRinging;
            // Choices are always selected, while the two ringing boxes are checked or unchecked at
            // random, and apply must take every change.
            QVERIFY(s.apply(SettingChange::check(chosen, !checkBox || random.bounded(2) == 0)));
            for (const RelaySettings *r : {&s.relay1, &s.relay2}) {
                // The failure message names the setting applied last.
                QVERIFY2(!(r->ring && r->ringAll), qPrintable(QString::number(int(chosen.setting))));
                if (r->ring || r->ringAll)
                    QCOMPARE(r->mode, RelayMode::Switch);
            }
        }
    }
}

void TestRules::changesOfEveryKind() {
    UnitSettings s;
    // Volumes are held to their positions, relay texts filtered, an unchanged text is no change.
    s = after({SettingChange::position(id(Setting::MicrophoneVolume), 0),
               SettingChange::position(id(Setting::SpeakerVolume), 9),
               SettingChange::setText(relay(Setting::RelayCode, 1), "58"),
               SettingChange::setText(relay(Setting::RelayTime, 2), "4"),
               SettingChange::index(id(Setting::WaitingToNumber), -1),
               SettingChange::index(id(Setting::WaitingTime), 9)},
              s);
    QCOMPARE(s.volMic, 1);
    QCOMPARE(s.volSpk, 7);
    QCOMPARE(s.relay1.code, QStringLiteral("8"));
    QCOMPARE(s.relay2.time, QStringLiteral("04"));
    QCOMPARE(s.waitBuf, QString());
    QCOMPARE(s.waiting, 9);
    // WaitingToNumber index 8 gives waitBuf "9". Selecting and then unchecking the SMS port leaves
    // no port.
    s = after({SettingChange::index(id(Setting::WaitingToNumber), 8), select(id(Setting::PortSms)),
               uncheck(id(Setting::PortSms))},
              s);
    QCOMPARE(s.waitBuf, QStringLiteral("9"));
    QCOMPARE(s.port, Port::None);
    // A change of the wrong kind for its setting changes nothing.
    const UnitSettings before = s;
    QVERIFY(!s.apply(SettingChange::setText(id(Setting::BeepTone), "1")));
    QVERIFY(!s.apply(SettingChange::position(NoCall, 3)));
    QVERIFY(!s.apply(SettingChange::check(relay(Setting::RelayCode, 1), true)));
    // Relay 3 is outside the two relays, so the change is refused.
    QVERIFY(!s.apply(SettingChange::check(relay(Setting::RelaySimRinging, 3), true)));
    // Refused changes leave the settings equal to what they were before, field for field.
    QCOMPARE(s, before);
    QCOMPARE(UnitSettings::ruleSettings().size(), 14);
    // Every rule setting, when checked with no-call pick-up not selected, must trigger at least
    // one follow-up change.
    for (const SettingId &setting : UnitSettings::ruleSettings())
        QVERIFY(!UnitSettings::ruleChanges(setting, true, false).isEmpty());
}

// What the pages show of each setting is what the setting took: the window's controls read it this way.
void TestRules::everySettingReadsBackWhatItTook() {
    // Each of the 34 settings is tried with a position, then a text, then an index, and then a
    // check change, on the same fresh settings. The first kind it takes decides what is read back,
    // which relies on a refused change leaving the settings untouched.
    QCOMPARE(allSettings().size(), 34);
    for (const SettingId &setting : allSettings()) {
        UnitSettings s;
        const QString what =
            QStringLiteral("setting %1, relay %2").arg(int(setting.setting)).arg(setting.relay);
        if (s.apply(SettingChange::position(setting, 3))) {
            QVERIFY2(s.value(setting) == 3, qPrintable(what));
        } else if (s.apply(SettingChange::setText(setting, "07"))) {
            QVERIFY2(!s.text(setting).isEmpty(), qPrintable(what));
            // The relay-code filter keeps only the last digit, so "07" reads back as "7" there,
            // while the other text settings keep "07".
            QVERIFY2(s.text(setting) == (setting.setting == Setting::RelayCode ? "7" : "07"),
                     qPrintable(what));
        } else if (s.apply(SettingChange::index(setting, 4))) {
            QVERIFY2(s.value(setting) == 4, qPrintable(what));
        } else {
            QVERIFY2(s.apply(select(setting)), qPrintable(what));
            QVERIFY2(s.checked(setting), qPrintable(what));
        }
    }
}

QTEST_APPLESS_MAIN(TestRules)
#include "tst_params_rules.moc"
