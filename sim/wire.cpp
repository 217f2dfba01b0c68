/*
 * Models one direction of a serial line as a queue of byte segments, each held until its
 * not-before time. Unthrottled, a due segment leaves whole. Throttled, bytes cross one at a time,
 * timed from the start of a run, and a new run starts when a segment comes after the line fell
 * silent. nextArrivalNs() tells when take() will next yield a byte.
 */
#include "sim/wire.h"

#include "sim/clock.h"

#include <algorithm>

namespace oxa::sim {

namespace {
// 8N1 framing: a start bit, eight data bits and a stop bit.
constexpr qint64 BitsPerByte = 10;
// Re-base a long transmission now and then so that the products below stay far from overflow.
constexpr qint64 RebaseAfterBytes = 1'000'000;
} // namespace

void Wire::push(const QByteArray &bytes, qint64 notBeforeNs) {
    if (bytes.isEmpty())
        return;
    // A later push never leaves before an earlier one, so the queue stays ordered in time.
    if (!m_segments.empty())
        notBeforeNs = std::max(notBeforeNs, m_segments.back().notBefore);
    m_segments.push_back({bytes, notBeforeNs});
    m_pending += bytes.size();
    m_pushedTotal += bytes.size();
}

qint64 Wire::byteEnd(qint64 k) const {
    // Ceiling division gives when byte k of the run has fully crossed; at 115200 bit/s the first
    // byte ends 86,806 ns after the run start.
    const qint64 bits = k * BitsPerByte * NsPerSecond;
    return m_runStart + (bits + m_bitsPerSecond - 1) / m_bitsPerSecond;
}

void Wire::startRunIfIdle() {
    // A segment at the head that was queued after the line fell silent starts a new transmission.
    const Segment &front = m_segments.front();
    if (m_frontOffset == 0 && (!m_runActive || front.notBefore > m_lastByteEnd)) {
        m_runStart = m_runActive ? std::max(front.notBefore, m_lastByteEnd) : front.notBefore;
        m_runCount = 0;
        m_runActive = true;
    }
}

QByteArray Wire::take(qint64 nowNs) {
    QByteArray out;
    while (!m_segments.empty()) {
        Segment &front = m_segments.front();
        const qsizetype remaining = front.bytes.size() - m_frontOffset;
        qsizetype count = 0;
        if (!throttled()) {
            if (front.notBefore > nowNs)
                break;
            count = remaining;
        } else {
            startRunIfIdle();
            if (nowNs < m_runStart)
                break;
            // Only whole bytes count: 1 ms into a run at 115200 bit/s is 11 bytes, less those
            // already taken.
            const qint64 crossed = (nowNs - m_runStart) * m_bitsPerSecond / (BitsPerByte * NsPerSecond);
            count = qsizetype(std::min<qint64>(remaining, std::max<qint64>(0, crossed - m_runCount)));
            if (count == 0)
                break;
            m_runCount += count;
            m_lastByteEnd = byteEnd(m_runCount);
            // Moving the start to the last byte's end keeps every later time the same while the
            // count restarts at zero.
            if (m_runCount >= RebaseAfterBytes) {
                m_runStart = m_lastByteEnd;
                m_runCount = 0;
            }
        }
        out.append(front.bytes.constData() + m_frontOffset, count);
        m_frontOffset += count;
        if (m_frontOffset == front.bytes.size()) {
            m_segments.pop_front();
            m_frontOffset = 0;
        }
        if (count < remaining)
            break;
    }
    m_pending -= out.size();
    m_takenTotal += out.size();
    return out;
}

std::optional<qint64> Wire::nextArrivalNs() const {
    if (m_segments.empty())
        return std::nullopt;
    const Segment &front = m_segments.front();
    if (!throttled())
        return front.notBefore;
    // Repeats the test in startRunIfIdle() without changing state; a new run's first byte lands
    // one byte time after it starts.
    if (m_frontOffset == 0 && (!m_runActive || front.notBefore > m_lastByteEnd)) {
        const qint64 start = m_runActive ? std::max(front.notBefore, m_lastByteEnd) : front.notBefore;
        return start + (BitsPerByte * NsPerSecond + m_bitsPerSecond - 1) / m_bitsPerSecond;
    }
    return byteEnd(m_runCount + 1);
}

void Wire::clear() {
    // Dropped bytes count as taken, so pushed less taken still equals pending.
    m_takenTotal += m_pending;
    m_segments.clear();
    m_frontOffset = 0;
    m_pending = 0;
}

} // namespace oxa::sim
