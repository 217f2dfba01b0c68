#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

namespace oxa::cli {

// A serial port as the system describes it.
struct PortDescription {
    QString name; // what to give as PORT: the device path
    QString description;
    QString manufacturer;
    QString serialNumber;
};

// The ports present now, then the simulated unit ("sim").
QList<PortDescription> systemPortDescriptions();
PortDescription simulatedPortDescription();

// One line per port: its name, then what it is ("FT232R USB UART, maker FTDI, serial A10K3XYZ").
QString describePorts(const QList<PortDescription> &ports);
QJsonArray portsJson(const QList<PortDescription> &ports);

} // namespace oxa::cli
