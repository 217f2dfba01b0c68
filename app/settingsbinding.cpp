#include "app/settingsbinding.h"

#include "params/inputfilters.h"
#include "params/keyentries.h"
#include "params/unitconfiguration.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

namespace oxa {

namespace {

// Shows a check state; a radio button refuses to be cleared, yet decoding leaves a choice with none.
void showChecked(QAbstractButton *button, bool checked) {
    if (button->isChecked() == checked)
        return;
    const QSignalBlocker quiet(button);
    if (checked || !button->autoExclusive()) {
        button->setChecked(checked);
        return;
    }
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

void showText(QLineEdit *box, const QString &text) {
    if (box->text() == text)
        return;
    const QSignalBlocker quiet(box);
    box->setText(text);
    box->setCursorPosition(int(text.size()));
}

// The waiting-to-number list shows its item when the text is one, and otherwise the text alone (a text
// being typed is left as it is).
void showListText(QComboBox *list, const QString &text) {
    const int item = list->findText(text, Qt::MatchExactly);
    if (list->currentText() == text && (item < 0 || list->currentIndex() == item))
        return;
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(item);
    if (item < 0)
        list->setEditText(text);
}

void showIndex(QComboBox *list, int index) {
    const int shown = index >= 0 && index < list->count() ? index : -1;
    if (list->currentIndex() == shown)
        return;
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(shown);
}

void showPosition(QSlider *slider, int position) {
    if (slider->value() == position)
        return;
    const QSignalBlocker quiet(slider);
    slider->setValue(position);
}

} // namespace

QList<SettingsBinding::SettingControl> SettingsBinding::settingControls() {
    QList<SettingControl> controls = {
        {"VolMic", {Setting::MicrophoneVolume}}, {"VolSpk", {Setting::SpeakerVolume}},
        {"NoCall", {Setting::PickUpNoCall}},     {"SIMCall", {Setting::PickUpSimCall}},
        {"AllCall", {Setting::PickUpAllCall}},   {"SendSMS", {Setting::OpeningSms}},
        {"ClockGSM", {Setting::ClockFromGsm}},   {"TonBeep", {Setting::BeepTone}},
        {"TonRing", {Setting::RingTone}},        {"TonVoice", {Setting::VoiceTone}},
        {"PortDis", {Setting::PortDisabled}},    {"PortEtons", {Setting::PortTones}},
        {"PortESMS", {Setting::PortSms}},        {"waiting", {Setting::WaitingTime}},
        {"WaitBUF", {Setting::WaitingToNumber}}, {"DirectCall", {Setting::DirectCall}},
    };
    const std::pair<const char *, Setting> relayControls[] = {
        {"RelCode", Setting::RelayCode},         {"RelTime", Setting::RelayTime},
        {"RelSMS", Setting::RelaySmsSwitch},     {"RelSW", Setting::RelaySwitch},
        {"RelCam", Setting::RelayCamera},        {"RelLi", Setting::RelayLight},
        {"RelBut", Setting::RelayButton},        {"RelRing", Setting::RelaySimRinging},
        {"RelRingAll", Setting::RelayAllRinging}};
    for (int relay = 1; relay <= 2; ++relay)
        for (const auto &[name, setting] : relayControls)
            controls.append({QLatin1String(name) + QString::number(relay), relaySetting(setting, relay)});
    return controls;
}

QList<SettingsBinding::KeyBox> SettingsBinding::keyBoxes() {
    QList<KeyBox> boxes;
    for (int key = 0; key < int(kEditBoxKeys.size()); ++key)
        boxes.append({QLatin1String(kEditBoxKeys[size_t(key)]), key});
    // The buttons-module page shows button A's numbers again.
    for (int n = 1; n <= 7; ++n)
        boxes.append(
            {QStringLiteral("AABUTTON%1").arg(n), editBoxKeyIndex("ABUTTON" + QByteArray::number(n))});
    return boxes;
}

SettingsBinding::SettingsBinding(UnitConfiguration &configuration, const CodePageCodec &codec,
                                 const ControlLookup &control, QObject *parent)
    : QObject(parent), m_configuration(configuration), m_codec(codec) {
    for (const SettingControl &bound : settingControls())
        if (QObject *found = control(bound.objectName))
            bindSetting(found, bound.setting);
    for (const KeyBox &bound : keyBoxes())
        if (auto *box = qobject_cast<QLineEdit *>(control(bound.objectName)))
            bindKeyBox(box, bound.key);
    connect(&configuration, &UnitConfiguration::settingsChanged, this, &SettingsBinding::showSettings);
    connect(&configuration, &UnitConfiguration::keyValueChanged, this, &SettingsBinding::showKeyValue);
    // The controls as the window creates them show the settings a configuration starts with.
}

void SettingsBinding::bindSetting(QObject *control, SettingId setting) {
    m_settingControls.append({control, setting});
    // Whatever the user changed, the controls then show the settings as the rules and filters left them.
    const auto take = [this](const SettingChange &change) {
        m_configuration.changeSetting(change);
        showSettings();
    };
    if (auto *slider = qobject_cast<QSlider *>(control)) {
        connect(slider, &QSlider::valueChanged, this,
                [take, setting](int position) { take(SettingChange::position(setting, position)); });
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // A choice acts when it becomes selected (its neighbour's clearing is part of that); a check box
        // on every change of state, by mouse, key or assistive tool.
        connect(button, &QAbstractButton::toggled, this, [take, setting, button](bool checked) {
            if (checked || !button->autoExclusive())
                take(SettingChange::check(setting, checked));
        });
    } else if (auto *list = qobject_cast<QComboBox *>(control); list && list->isEditable()) {
        connect(list, &QComboBox::currentTextChanged, this,
                [take, setting](const QString &text) { take(SettingChange::setText(setting, text)); });
    } else if (list) {
        connect(list, &QComboBox::currentIndexChanged, this,
                [take, setting](int index) { take(SettingChange::index(setting, index)); });
    } else if (auto *box = qobject_cast<QLineEdit *>(control)) {
        // As the user types, the text goes through the setting's filter and the caret stays at the end.
        connect(box, &QLineEdit::textChanged, this, [this, take, setting, box](const QString &text) {
            take(SettingChange::setText(setting, m_codec.encodableOnly(text)));
            box->setCursorPosition(int(box->text().size()));
        });
    }
}

void SettingsBinding::bindKeyBox(QLineEdit *box, int key) {
    m_keyBoxes.append({box, key});
    // As the user types, the text goes through the key's filter and the caret stays at the end.
    connect(box, &QLineEdit::textChanged, this, [this, key, box](const QString &text) {
        m_configuration.setKeyValue(key, *m_codec.encode(keyText(key, text)));
        showKeyValue(key);
        box->setCursorPosition(int(box->text().size()));
    });
}

QString SettingsBinding::keyText(int key, const QString &typed) const {
    return m_codec.encodableOnly(isPhoneNumberKey(key) ? phoneNumberFilter(typed) : typed);
}

void SettingsBinding::showSettings() {
    const UnitSettings &settings = m_configuration.settings();
    for (const auto &[control, setting] : std::as_const(m_settingControls)) {
        if (auto *slider = qobject_cast<QSlider *>(control))
            showPosition(slider, settings.value(setting));
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            showChecked(button, settings.checked(setting));
        else if (auto *list = qobject_cast<QComboBox *>(control); list && list->isEditable())
            showListText(list, settings.text(setting));
        else if (list)
            showIndex(list, settings.value(setting));
        else if (auto *box = qobject_cast<QLineEdit *>(control))
            showText(box, settings.text(setting));
    }
}

// A value that comes from the unit or a file is taken as if typed: its box's filter applies to it.
void SettingsBinding::showKeyValue(int key) {
    const QString listed = m_codec.decode(m_configuration.keyValue(key));
    const QString shown = keyText(key, listed);
    for (const auto &[box, boxKey] : std::as_const(m_keyBoxes))
        if (boxKey == key)
            showText(box, shown);
    if (shown != listed)
        m_configuration.setKeyValue(key, *m_codec.encode(shown));
}

} // namespace oxa
