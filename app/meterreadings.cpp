#include "app/meterreadings.h"

#include "app/accessibility.h"
#include "app/hintdetail.h"
#include "device/progressreport.h"

#include <QAccessible>
#include <QProgressBar>

namespace oxa {

namespace {

void setReading(QProgressBar *bar, const QString &reading) {
    bar->setProperty(ReadingProperty, reading);
    QAccessibleValueChangeEvent event(bar, bar->value());
    QAccessible::updateAccessibility(&event);
}

} // namespace

void describeSignalMeter(QProgressBar *meter, int level) {
    const QString reading = signalDescription(level);
    setReading(meter, reading);
    setHintDetail(meter, reading);
}

void describeBattery(QWidget *battery, QProgressBar *bar, const QString &voltage) {
    setReading(bar, voltage);
    // The bar has no hint of its own: pointing at it shows the group's, with the reading.
    setHintDetail(battery, voltage);
}

} // namespace oxa
