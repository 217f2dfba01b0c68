#include "app/hintdetail.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace oxa {

namespace {

constexpr const char *DetailProperty = "oxaHintDetail";

// Shows hint and detail together where the control would show its hint alone. Controls inside it
// without a hint of their own (the battery group's bar) show it too: their tooltip event comes here.
class DetailToolTip : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *control = qobject_cast<QWidget *>(watched);
        if (!control || event->type() != QEvent::ToolTip)
            return false;
        const QString detail = hintDetail(control);
        if (detail.isEmpty())
            return false;
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                           hintWithDetail(control->toolTip(), detail), control);
        return true;
    }
};

} // namespace

QString hintWithDetail(const QString &hint, const QString &detail) {
    if (detail.isEmpty())
        return hint;
    if (hint.isEmpty())
        return detail;
    return hint + QLatin1Char('\n') + detail;
}

void setHintDetail(QWidget *control, const QString &detail) {
    // The first detail brings the filter that shows it.
    if (!control->property(DetailProperty).isValid())
        control->installEventFilter(new DetailToolTip(control));
    control->setProperty(DetailProperty, detail);
    control->setAccessibleDescription(detail.isEmpty() ? QString()
                                                       : hintWithDetail(control->toolTip(), detail));
}

QString hintDetail(const QWidget *control) {
    return control->property(DetailProperty).toString();
}

} // namespace oxa
