/*
 * Turns the unit's replies into the status bar's texts and into the signal meter's colour and
 * value; none of these functions keeps state.
 */
#include "app/statuspanels.h"

namespace oxa {

QString batteryPanelText(const BatteryReading &reading) {
    return QStringLiteral(" board voltage: ") + voltageCaption(reading);
}

QString voltageCaption(const BatteryReading &reading) {
    // The reading's field characters are shown as they are, followed by a literal "0 mV".
    return QString::fromLatin1(reading.field) + QStringLiteral("0 mV");
}

SignalColour signalColour(int level) {
    if (level >= 15 && level <= 21)
        return SignalColour::Cyan;
    if (level >= 22 && level <= 31)
        return SignalColour::Lime;
    // Everything outside 15..31, negatives included, is red.
    return SignalColour::Red;
}

quint32 signalRgb(int level) {
    switch (signalColour(level)) {
    case SignalColour::Cyan:
        return 0x00ffff;
    case SignalColour::Lime:
        return 0x00ff00;
    case SignalColour::Red:
        break;
    }
    return 0xff0000;
}

int signalMeterValue(int level) {
    // For example, -3 shows as 0 and 99 as 31.
    return qBound(0, level, 31);
}

QString simPanelText(int simSize) {
    return QStringLiteral(" SIM: ") + QString::number(simSize);
}

QString operatorPanelText(const QString &operatorName) {
    return QStringLiteral("Operator: ") + operatorName;
}

QString versionPanelText(const QString &currentPanelText, const QString &version) {
    // The test is case-sensitive: "oxa" alone gives the GSM-QU prefix.
    const QString prefix = currentPanelText.contains(QLatin1String("OXA")) ? QStringLiteral(" OXA Ver: ")
                                                                           : QStringLiteral(" GSM-QU Ver: ");
    return prefix + version;
}

} // namespace oxa
