#pragma once

#include "device/replies.h"

#include <QString>

namespace oxa {

// What the status bar's panels, the battery group and the signal meter show of the unit's replies.

QString batteryPanelText(const BatteryReading &reading); // " board voltage: " + V + "0 mV"
QString voltageCaption(const BatteryReading &reading);   // V + "0 mV"

enum class SignalColour { Red, Cyan, Lime };
SignalColour signalColour(int level); // 15..21 cyan, 22..31 lime, any other value red
quint32 signalRgb(int level);         // 0xRRGGBB: 0xff0000 / 0x00ffff / 0x00ff00
int signalMeterValue(int level);      // the level clamped to the meter's 0..31

QString simPanelText(int simSize);                      // " SIM: " + N
QString operatorPanelText(const QString &operatorName); // "Operator: " + name, decoded by the caller

// The version panel: its prefix follows the word "OXA" in the panel's current text. The version is
// decoded by the caller.
QString versionPanelText(const QString &currentPanelText, const QString &version);

} // namespace oxa
