/*
 * Builds the one-line port description from the trimmed identity fields, joined with ", ".
 */
#include "device/portdescription.h"

#include <QCoreApplication>
#include <QStringList>

namespace oxa {

namespace {

QString tr(const char *text) {
    // Translations are looked up under the "PortDescription" context.
    return QCoreApplication::translate("PortDescription", text);
}

} // namespace

QString describePort(const PortIdentity &port) {
    const QString description = port.description.trimmed();
    const QString maker = port.manufacturer.trimmed();
    const QString serial = port.serialNumber.trimmed();
    QStringList parts;
    if (!description.isEmpty())
        parts << description;
    // Drivers often name the maker in the product text already ("Prolific USB-to-Serial Comm Port").
    if (!maker.isEmpty() && !description.contains(maker, Qt::CaseInsensitive))
        parts << maker;
    // USB identifiers are used only when neither a description nor a maker is known, and then only
    // when both are present.
    if (parts.isEmpty() && port.vendorId && port.productId)
        parts << tr("USB device %1:%2")
                     .arg(*port.vendorId, 4, 16, QLatin1Char('0'))
                     .arg(*port.productId, 4, 16, QLatin1Char('0'));
    // The serial number is added whatever else is known.
    if (!serial.isEmpty())
        parts << tr("serial number %1").arg(serial);
    // Empty when every field is empty or missing.
    return parts.join(QStringLiteral(", "));
}

} // namespace oxa
