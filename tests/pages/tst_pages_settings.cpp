// The settings boxes' filters and the selection rules, through the real controls of a started window.
#include "pageswindow.h"

#include <QRandomGenerator>
#include <QTest>

using namespace oxa;
using namespace oxa::test;

// Drives the settings pages through their real controls: the text filters on pasted, typed and set
// text, the mirrored button lists, and the rules that make one selection change another.
class TestSettingsPages : public QObject {
    Q_OBJECT
private slots:
    void pastedTextIsFiltered_data();
    void pastedTextIsFiltered();
    void typedTextIsFiltered_data();
    void typedTextIsFiltered();
    void caretEndsUpAtTheEnd();
    void buttonListsMirrorBothWays();
    void emptiedRelayBoxStaysEmptyQuietly();
    void selectionRules_data();
    void selectionRules();
    // Checks the controls against the configuration after random click sequences.
    void rulesMatchTheModelForAnySequence();
    void controlsShowTheSettingsFromTheStart();
};

namespace {

// Replaces the box's content the way a paste over a selection does: one edit, one change event.
void paste(QLineEdit *box, const QString &text) {
    // Selecting first makes insert replace the whole text, as a paste over a selection would, and
    // not add at the caret.
    box->selectAll();
    box->insert(text);
}

} // namespace

// Number-list boxes keep the leading run of digits, '+', '*' and '#', up to twenty characters. A
// time box keeps two digits, a code box keeps one, and ALARMON is not filtered.
void TestSettingsPages::pastedTextIsFiltered_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // "12a34" is cut at the 'a', leaving "12".
    QTest::newRow("letter cuts the rest") << "ADMIN1"
                                          << "12a34"
                                          << "12";
    // The leading blank is dropped, and the blank after "+12" cuts the rest.
    QTest::newRow("blank inside cuts") << "ADMIN7"
                                       << " +12 345"
                                       << "+12";
    // Twenty-five digits are cut to the first twenty.
    QTest::newRow("25 digits") << "BBUTTON2"
                               << "1234567890123456789012345"
                               << "12345678901234567890";
    QTest::newRow("star and hash") << "ABUTTON5"
                                   << "*#+09"
                                   << "*#+09";
    // A text that is only one letter is kept as it is.
    QTest::newRow("single letter stays") << "BBUTTON1"
                                         << "x"
                                         << "x";
    // Blanks alone leave an empty box.
    QTest::newRow("blanks only") << "ADMIN2"
                                 << "   "
                                 << "";
    // A non-Latin letter cuts the rest just as a Latin one does.
    QTest::newRow("non-Latin letter") << "AABUTTON1" << QString::fromUtf8("12\u010d3") << "12";
    // "0" and "00" become "01", as a time of zero is shown as 01.
    QTest::newRow("time 0") << "RelTime1"
                            << "0"
                            << "01";
    QTest::newRow("time 00") << "RelTime2"
                             << "00"
                             << "01";
    // Of "123" the last two digits, "23", are kept.
    QTest::newRow("time 123") << "RelTime1"
                              << "123"
                              << "23";
    // A single digit is padded to two: "4" becomes "04".
    QTest::newRow("time 4") << "RelTime2"
                            << "4"
                            << "04";
    // With no digit at all the time box falls back to "01".
    QTest::newRow("time letters") << "RelTime1"
                                  << "ab"
                                  << "01";
    // A code box with no digit shows "0".
    QTest::newRow("code x") << "RelCode1"
                            << "x"
                            << "0";
    // Of "58" only the last digit, "8", is kept.
    QTest::newRow("code 58") << "RelCode2"
                             << "58"
                             << "8";
    // The blank is dropped, the 'x' cuts "9" off, and "7" is left.
    QTest::newRow("code 7x9") << "RelCode1"
                              << " 7x9"
                              << "7";
    QTest::newRow("alarm text unfiltered") << "ALARMON"
                                           << " Door a=1 "
                                           << " Door a=1 ";
}

void TestSettingsPages::pastedTextIsFiltered() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    PagesWindow w;
    QLineEdit *edit = w.edit(box);
    paste(edit, text);
    QCOMPARE(edit->text(), shown);
    // The program's own setter goes through the same filter.
    edit->setText(QStringLiteral("9"));
    edit->setText(text);
    QCOMPARE(edit->text(), shown);
    QVERIFY(w.fakes.errors.messages.isEmpty());
}

// Each row gives the box, its text before typing with the caret at the end, the keys typed, and
// the text expected.
void TestSettingsPages::typedTextIsFiltered_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    // Each keystroke is filtered on its own: a rejected key is dropped, the keys after it are kept.
    QTest::newRow("letter between digits") << "ADMIN1"
                                           << ""
                                           << "12a34"
                                           << "1234";
    // "x" alone stays, but "x5" is then cut at the letter, which leaves nothing.
    QTest::newRow("lone letter, then digit") << "BBUTTON1"
                                             << ""
                                             << "x5"
                                             << "";
    QTest::newRow("lone letter stays") << "BBUTTON1"
                                       << ""
                                       << "x"
                                       << "x";
    // A twenty-first digit goes past the limit and is dropped.
    QTest::newRow("21st digit dropped") << "ADMIN3"
                                        << "12345678901234567890"
                                        << "1"
                                        << "12345678901234567890";
    // A code box keeps only the last digit, so "56" leaves "6".
    QTest::newRow("code replaced") << "RelCode1"
                                   << "5"
                                   << "6"
                                   << "6";
    // "035" keeps its last two digits, "35".
    QTest::newRow("time shifts") << "RelTime1"
                                 << "03"
                                 << "5"
                                 << "35";
    // "034" gives "34", and then "347" gives "47".
    QTest::newRow("time two keys") << "RelTime2"
                                   << "03"
                                   << "47"
                                   << "47";
    // "03q" is cut at the 'q', which leaves "03".
    QTest::newRow("time letter") << "RelTime2"
                                 << "03"
                                 << "q"
                                 << "03";
}

void TestSettingsPages::typedTextIsFiltered() {
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    PagesWindow w;
    QLineEdit *edit = w.edit(box);
    edit->setText(start);
    // The caret is placed at the end so the keys are added after the start text.
    edit->setCursorPosition(int(edit->text().size()));
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), shown);
    // Whatever the filter kept, the caret must end up after the last character.
    QCOMPARE(edit->cursorPosition(), int(shown.size()));
}

void TestSettingsPages::caretEndsUpAtTheEnd() {
    PagesWindow w;
    QLineEdit *admin = w.edit("ADMIN4");
    admin->setText("1234");
    admin->setCursorPosition(1);
    // The digit goes in at the caret, giving "19234", but the caret then moves to the end,
    // position 5, and not to position 2.
    QTest::keyClicks(admin, "9");
    QCOMPARE(admin->text(), QStringLiteral("19234"));
    QCOMPARE(admin->cursorPosition(), 5);

    // A keystroke that the filter undoes also leaves the caret at the end.
    admin->setCursorPosition(2);
    // "19z234" is cut at the 'z', leaving "19", and the caret sits at its end, position 2.
    QTest::keyClicks(admin, "z");
    QCOMPARE(admin->text(), QStringLiteral("19"));
    QCOMPARE(admin->cursorPosition(), 2);
}

// Each AABUTTON box and the ABUTTON box of the same number must mirror each other, after
// filtering, whichever of the two is edited.
void TestSettingsPages::buttonListsMirrorBothWays() {
    PagesWindow w;
    for (int n = 1; n <= 7; ++n) {
        QLineEdit *single = w.edit("AABUTTON" + QString::number(n));
        QLineEdit *twin = w.edit("ABUTTON" + QString::number(n));
        QTest::keyClicks(single, "7");
        QCOMPARE(twin->text(), QStringLiteral("7"));
        // The 'a' is dropped, so "7+8" appears in both boxes.
        QTest::keyClicks(twin, "+8a");
        QCOMPARE(twin->text(), QStringLiteral("7+8"));
        QCOMPARE(single->text(), QStringLiteral("7+8"));
        // The leading blank is dropped and the inner blank cuts the rest, so both boxes show "55".
        paste(single, " 55 66");
        QCOMPARE(twin->text(), QStringLiteral("55"));
        QCOMPARE(single->text(), QStringLiteral("55"));
        single->clear();
        QCOMPARE(twin->text(), QString());
    }
    // The B list and the administrators have no twin.
    QTest::keyClicks(w.edit("BBUTTON3"), "42");
    // Typing into BBUTTON3 and ADMIN3 must not reach any A list box.
    QTest::keyClicks(w.edit("ADMIN3"), "43");
    for (int n = 1; n <= 7; ++n) {
        QCOMPARE(w.edit("ABUTTON" + QString::number(n))->text(), QString());
        QCOMPARE(w.edit("AABUTTON" + QString::number(n))->text(), QString());
    }
}

// Emptying a relay box leaves it empty, unlike a typed zero or letter, and blanks pasted into it
// also leave it empty. No error message is raised.
void TestSettingsPages::emptiedRelayBoxStaysEmptyQuietly() {
    PagesWindow w;
    for (const char *name : {"RelCode1", "RelCode2", "RelTime1", "RelTime2"}) {
        QLineEdit *box = w.edit(QLatin1String(name));
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QString());
        paste(box, "  ");
        QCOMPARE(box->text(), QString());
    }
    QCOMPARE(w.fakes.errors.messages, QStringList());
}

// A row gives the buttons clicked first, one user action, and every settings button checked
// afterwards.
void TestSettingsPages::selectionRules_data() {
    QTest::addColumn<QStringList>("setUp");   // buttons clicked first, in order
    QTest::addColumn<QString>("action");      // "+Name" checks / selects, "-Name" unchecks, by the user
    QTest::addColumn<QStringList>("checked"); // every settings button checked afterwards

    // Choosing all-ringing for relay 2 moves the pick-up from AllCall to NoCall and relay 2's mode
    // from RelCam2 to RelSW2.
    QTest::newRow("rule 3 relay 2") << QStringList{"AllCall", "RelCam2"} << "+RelRingAll2"
                                    << QStringList{"NoCall", "RelSW2", "RelRingAll2"};
    // Choosing SIMCall unchecks RelRing1 but keeps relay 2's all-ringing.
    QTest::newRow("rule 1 keeps all-ringing") << QStringList{"RelRing1", "RelRingAll2"} << "+SIMCall"
                                              << QStringList{"SIMCall", "RelSW1", "RelSW2", "RelRingAll2"};
    // Choosing AllCall unchecks both ringing boxes.
    QTest::newRow("rule 1 by All") << QStringList{"RelRing1", "RelRing2"} << "+AllCall"
                                   << QStringList{"AllCall", "RelSW1", "RelSW2"};
    // All-ringing has selected the switch mode already; choosing it again changes nothing.
    QTest::newRow("switch keeps all-ringing") << QStringList{"RelCam1", "RelRingAll1"} << "+RelSW1"
                                              << QStringList{"NoCall", "RelSW1", "RelRingAll1"};
    // Checking RelRing1 unchecks RelRingAll1.
    QTest::newRow("rule 2 replaces all-ringing")
        << QStringList{"RelRingAll1"} << "+RelRing1" << QStringList{"NoCall", "RelSW1", "RelRing1"};
    // Selecting camera mode unchecks relay 1's ringing, but relay 2's is left alone.
    QTest::newRow("rule 4 camera") << QStringList{"RelRing1", "RelRing2"} << "+RelCam1"
                                   << QStringList{"NoCall", "RelCam1", "RelSW2", "RelRing2"};
    // Light, button and SMS modes each uncheck the ringing box of their own relay, as the next
    // rows show.
    QTest::newRow("rule 4 light") << QStringList{"RelRingAll2"} << "+RelLi2"
                                  << QStringList{"NoCall", "RelLi2"};
    QTest::newRow("rule 4 button") << QStringList{"RelRing2"} << "+RelBut2"
                                   << QStringList{"NoCall", "RelBut2"};
    QTest::newRow("rule 4 SMS") << QStringList{"RelRingAll1"} << "+RelSMS1"
                                << QStringList{"NoCall", "RelSMS1"};
    // Unchecking RelRing1 undoes neither NoCall nor RelSW1, which were set when it was checked.
    QTest::newRow("unchecking does nothing")
        << QStringList{"AllCall", "RelCam1", "RelRing1"} << "-RelRing1" << QStringList{"NoCall", "RelSW1"};
    // Two clicks leave RelRingAll1 unchecked, so AllCall can be chosen while RelSW1 stays.
    QTest::newRow("pick-up after ringing off")
        << QStringList{"RelRingAll1", "RelRingAll1"} << "+AllCall" << QStringList{"AllCall", "RelSW1"};
    // The port and tone choices change nothing else, and nothing else changes them.
    QTest::newRow("no rule for port and tones")
        << QStringList{"RelRing1", "TonRing"} << "+PortESMS"
        << QStringList{"NoCall", "TonRing", "PortESMS", "RelSW1", "RelRing1"};
}

void TestSettingsPages::selectionRules() {
    QFETCH(QStringList, setUp);
    QFETCH(QString, action);
    QFETCH(QStringList, checked);
    PagesWindow w;
    for (const QString &name : setUp)
        w.button(name)->click();
    QAbstractButton *target = w.button(action.mid(1));
    // A '-' action must find its button checked, or the click would check it instead.
    if (action.startsWith('-'))
        QVERIFY(target->isChecked());
    target->click();

    QStringList expected;
    // The expected list follows the window's fixed order, as checkedButtons does.
    for (const QString &name : PagesWindow::settingsControlNames())
        if (checked.contains(name))
            expected << name;
    QCOMPARE(w.checkedButtons(), expected);
    QVERIFY(w.fakes.errors.messages.isEmpty());
}

// Whatever the user clicks, the controls show the configuration's settings, the changes the selection
// rules made in other controls included.
void TestSettingsPages::rulesMatchTheModelForAnySequence() {
    // The pick-up choices and both relays' modes and ringing boxes, the controls the selection
    // rules act on: three plus seven for each relay, seventeen in all.
    const QStringList buttons = {"NoCall",  "SIMCall", "AllCall",  "RelCam1",     "RelLi1",     "RelBut1",
                                 "RelSMS1", "RelSW1",  "RelRing1", "RelRingAll1", "RelCam2",    "RelLi2",
                                 "RelBut2", "RelSMS2", "RelSW2",   "RelRing2",    "RelRingAll2"};
    // The fixed seed makes every run click the same sequence, so a failure can be repeated.
    QRandomGenerator random(4711);
    // Forty fresh windows with twenty-five clicks each.
    for (int trial = 0; trial < 40; ++trial) {
        PagesWindow w;
        for (int step = 0; step < 25; ++step) {
            const QString name = buttons[random.bounded(int(buttons.size()))];
            QAbstractButton *clicked = w.button(name);
            // A choice is selected; a check box toggled.
            if (clicked->autoExclusive())
                clicked->setChecked(true);
            else
                clicked->toggle();
            const UnitSettings &held = w.form->configuration().settings();
            for (const SettingsBinding::SettingControl &bound : SettingsBinding::settingControls()) {
                // Bindings whose control is not a button give no button here and are skipped.
                if (QAbstractButton *shown = w.button(bound.objectName))
                    QVERIFY2(shown->isChecked() == held.checked(bound.setting),
                             qPrintable(QStringLiteral("trial %1 step %2: %3 clicked, %4 shows %5")
                                            .arg(trial)
                                            .arg(step)
                                            .arg(name, bound.objectName)
                                            .arg(shown->isChecked())));
            }
            // After any step, no relay may have ringing and all-ringing set together.
            for (const RelaySettings *r : {&held.relay1, &held.relay2})
                QVERIFY(!(r->ring && r->ringAll));
        }
    }
}

namespace {

// Every settings control against the setting it shows; the names of those that differ.
QStringList controlsDifferingFromSettings(const PagesWindow &w) {
    // Compares each bound control with the setting it shows, using the comparison that suits the
    // control's type.
    QStringList differing;
    const UnitSettings &held = w.form->configuration().settings();
    for (const SettingsBinding::SettingControl &bound : SettingsBinding::settingControls()) {
        QObject *control = w.form->control(bound.objectName);
        // A control of none of the types below stays counted as differing.
        bool same = false;
        if (auto *slider = qobject_cast<QSlider *>(control))
            same = slider->value() == held.value(bound.setting);
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            same = button->isChecked() == held.checked(bound.setting);
        else if (auto *list = qobject_cast<QComboBox *>(control); list && list->isEditable())
            same = list->currentText() == held.text(bound.setting);
        else if (list)
            same = list->currentIndex() == held.value(bound.setting);
        else if (auto *box = qobject_cast<QLineEdit *>(control))
            same = box->text() == held.text(bound.setting);
        if (!same)
            differing << bound.objectName;
    }
    return differing;
}

} // namespace

// The controls as the window creates them show the settings a configuration starts with, and after
// the strings are decoded they show what decoding made of them.
void TestSettingsPages::controlsShowTheSettingsFromTheStart() {
    PagesWindow w;
    // A fresh window must already agree with the settings a configuration starts with.
    QCOMPARE(controlsDifferingFromSettings(w), QStringList());
    w.setStrings("3#5#1#1#0#3#1#5", "1#0#05#0", "9#4#99#0", "9#1");
    w.form->decodeSettings();
    QCOMPARE(controlsDifferingFromSettings(w), QStringList());
    // The relay-2 mode field 4 in "9#4#99#0" decodes to Button.
    QCOMPARE(w.form->configuration().settings().relay2.mode, RelayMode::Button);
}

// QTEST_MAIN builds the application object and runs every private slot in the order declared.
QTEST_MAIN(TestSettingsPages)
#include "tst_pages_settings.moc"
