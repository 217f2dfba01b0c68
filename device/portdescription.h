#pragma once

#include <QString>

#include <optional>

namespace oxa {

// What the system tells of a serial port's device: for a USB adapter its product, maker, serial number
// and USB identifiers; for a built-in port mostly nothing.
struct PortIdentity {
    QString description;
    QString manufacturer;
    QString serialNumber;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
};

// One line for the port list that tells adapters apart: "FT232R USB UART, FTDI, serial number A50285BI";
// the USB identifiers ("USB device 0403:6001") where nothing else names it; empty when nothing is known.
QString describePort(const PortIdentity &port);

} // namespace oxa
