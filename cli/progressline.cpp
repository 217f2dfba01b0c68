#include "cli/progressline.h"

#include <QStringList>

namespace oxa::cli {

namespace {

// What a step is known to cost before its pace has been measured: the pause before each write command.
int expectedStepMs(const QString &what) {
    return what.startsWith(QLatin1String("Writing")) ? 200 : 0;
}

} // namespace

void ProgressLine::update(const QString &port, const QString &what, int done, int total, qint64 nowMs) {
    auto unit = std::find_if(m_units.begin(), m_units.end(), [&](const Unit &u) { return u.port == port; });
    if (unit == m_units.end()) {
        m_units.append({port, {}, {}});
        unit = std::prev(m_units.end());
    }
    // A new operation, or one that starts over, is timed afresh.
    if (unit->what != what || unit->estimate.total() != total || done < unit->estimate.done()) {
        unit->what = what;
        unit->estimate.start(total, nowMs, expectedStepMs(what));
    }
    unit->estimate.stepDone(done, nowMs);
}

void ProgressLine::remove(const QString &port) {
    m_units.removeIf([&](const Unit &unit) { return unit.port == port; });
}

QString ProgressLine::text(qint64 nowMs) const {
    QStringList parts;
    for (const Unit &unit : m_units)
        parts << unit.port + QStringLiteral(": ") +
                     progressText(unit.what, unit.estimate.done(), unit.estimate.total(),
                                  unit.estimate.secondsLeft(nowMs));
    return parts.join(QStringLiteral(" | "));
}

} // namespace oxa::cli
