/*
 * Gives log timestamps in the system locale's long time format. When that format shows
 * milliseconds, every call formats afresh; otherwise the text is reused while the second stays the
 * same.
 */
#include "device/logclock.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <utility>

namespace oxa {

namespace {

QString longTime(qint64 msecsSinceEpoch) {
    return QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).time(),
                                      QLocale::LongFormat);
}

} // namespace

LogClock::MsecsSinceEpoch LogClock::defaultNow() {
    return [] { return QDateTime::currentMSecsSinceEpoch(); };
}

LogClock::LogClock(MsecsSinceEpoch now)
    : m_now(std::move(now)),
      m_showsFractions(QLocale::system().timeFormat(QLocale::LongFormat).contains(QLatin1Char('z'))) {}

QString LogClock::now() {
    const qint64 msecs = m_now();
    if (m_showsFractions)
        return longTime(msecs);
    // Floor division: a clock before 1970 still changes second where the time of day does.
    const qint64 second = msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000;
    // msecs 1500 and 1999 share second 1 and reuse the text; for msecs -1 the second is -1, not 0.
    if (!m_valid || second != m_second) {
        m_text = longTime(msecs);
        m_second = second;
        m_valid = true;
    }
    return m_text;
}

} // namespace oxa
