/*
 * Runs a callback after a pause on the Qt event loop.
 */
#include "device/pausetimer.h"

#include <QTimer>

namespace oxa {

void EventLoopPauseTimer::after(int milliseconds, std::function<void()> then) {
    // Negative pauses become 0; the call is tied to m_context.
    QTimer::singleShot(std::max(milliseconds, 0), Qt::PreciseTimer, m_context, std::move(then));
}

} // namespace oxa
