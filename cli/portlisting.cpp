/*
 * Lists the system's serial ports and the simulated unit, and formats such a list as aligned text
 * or as a JSON array. systemPortDescriptions names each port by its system location and sorts the
 * list by that name. describePorts pads every name to the longest name plus two spaces, then adds
 * a summary built from the description, maker and serial number.
 */
#include "cli/portlisting.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>

namespace oxa::cli {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("oxaset-cli", text);
}

QString whatItIs(const PortDescription &port) {
    QStringList parts;
    if (!port.description.isEmpty())
        parts << port.description;
    // A maker equal to the description is left out, so it is not said twice.
    if (!port.manufacturer.isEmpty() && port.manufacturer != port.description)
        parts << tr("maker %1").arg(port.manufacturer);
    if (!port.serialNumber.isEmpty())
        parts << tr("serial %1").arg(port.serialNumber);
    // A port with none of the three fields still gets a line.
    return parts.isEmpty() ? tr("(no description)") : parts.join(QStringLiteral(", "));
}

} // namespace

QList<PortDescription> systemPortDescriptions() {
    QList<PortDescription> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports.append({info.systemLocation(), info.description(), info.manufacturer(), info.serialNumber()});
    // Sorting by name gives the same order whatever order the system reports.
    std::sort(ports.begin(), ports.end(),
              [](const PortDescription &a, const PortDescription &b) { return a.name < b.name; });
    return ports;
}

PortDescription simulatedPortDescription() {
    return {QStringLiteral("sim"), tr("a unit simulated in this program"), {}, {}};
}

QString describePorts(const QList<PortDescription> &ports) {
    qsizetype width = 0;
    // For an empty list the width stays 0 and the returned text is empty.
    for (const PortDescription &port : ports)
        width = std::max(width, port.name.size());
    QString text;
    for (const PortDescription &port : ports)
        text += port.name.leftJustified(width + 2) + whatItIs(port) + QLatin1Char('\n');
    return text;
}

QJsonArray portsJson(const QList<PortDescription> &ports) {
    QJsonArray array;
    for (const PortDescription &port : ports)
        array.append(QJsonObject{{QStringLiteral("port"), port.name},
                                 {QStringLiteral("description"), port.description},
                                 {QStringLiteral("manufacturer"), port.manufacturer},
                                 {QStringLiteral("serialNumber"), port.serialNumber}});
    return array;
}

} // namespace oxa::cli
