#pragma once

#include <QString>

class QProgressBar;
class QWidget;

namespace oxa {

// The signal meter and the battery bar say their reading in words, not only as a coloured bar: to
// screen readers as the bar's value, and in the tooltip under the hint.
void describeSignalMeter(QProgressBar *meter, int level);
// `battery` is the group around the bar (its hint is the one shown); `voltage` the caption shown.
void describeBattery(QWidget *battery, QProgressBar *bar, const QString &voltage);

} // namespace oxa
