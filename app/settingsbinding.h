#pragma once

#include "params/codepagecodec.h"
#include "params/unitsettings.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;

namespace oxa {

class UnitConfiguration;

// The controls of the settings pages and the key boxes, bound both ways to the configuration: what the
// user changes goes to the configuration (the selection rules and the boxes' filters act there), and
// whatever changes the configuration (the user, a read, a file) shows in the controls. Showing never
// raises the controls' own change signals.
class SettingsBinding : public QObject {
    Q_OBJECT
public:
    using ControlLookup = std::function<QObject *(const QString &)>;

    // `codec` belongs to the window and outlives the binding.
    SettingsBinding(UnitConfiguration &configuration, const CodePageCodec &codec,
                    const ControlLookup &control, QObject *parent = nullptr);

    // A control of the settings pages and the setting it shows.
    struct SettingControl {
        QString objectName;
        SettingId setting;
    };
    static QList<SettingControl> settingControls();
    // A key box and the key (its index in kEditBoxKeys) it shows. Button A's numbers show in two boxes.
    struct KeyBox {
        QString objectName;
        int key;
    };
    static QList<KeyBox> keyBoxes();

    // The text a key box takes of `typed`: a telephone number key's filter, and only what the code page
    // can hold.
    QString keyText(int key, const QString &typed) const;

private:
    void bindSetting(QObject *control, SettingId setting);
    void bindKeyBox(QLineEdit *box, int key);
    void showSettings();
    void showKeyValue(int key);

    UnitConfiguration &m_configuration;
    const CodePageCodec &m_codec;
    QList<std::pair<QObject *, SettingId>> m_settingControls;
    QList<std::pair<QLineEdit *, int>> m_keyBoxes;
};

} // namespace oxa
