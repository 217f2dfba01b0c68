#pragma once

#include <QString>

class QWidget;

namespace oxa {

// A line shown below a control's hint: a reading, a keyboard shortcut. The hint itself (the control's
// toolTip) stays the text of the settings file, which closing writes back; the detail is shown in the
// tooltip under it and read by screen readers as part of the control's description.
QString hintWithDetail(const QString &hint, const QString &detail);

// Replaces the control's detail (an empty one removes it). Set it after the hints have been applied:
// the description is composed from the hint the control has then.
void setHintDetail(QWidget *control, const QString &detail);
QString hintDetail(const QWidget *control);

} // namespace oxa
