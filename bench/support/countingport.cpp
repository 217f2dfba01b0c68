/*
 * Forwards every call to the wrapped line, re-emits its three signals as its own, and adds up the
 * bytes sent and read. send and readChar share the clock and the two timestamps that split the
 * time between commands.
 */
#include "bench/support/countingport.h"

namespace oxa::bench {

CountingPort::CountingPort(PortLayer &line, QObject *parent) : PortLayer(parent), m_line(line) {
    connect(&m_line, &PortLayer::dataAvailable, this, &PortLayer::dataAvailable);
    connect(&m_line, &PortLayer::notice, this, &PortLayer::notice);
    connect(&m_line, &PortLayer::lost, this, &PortLayer::lost);
}

void CountingPort::resetCounts() {
    sentBytes = receivedBytes = awaitingReplyNs = turnaroundNs = 0;
    m_sentAt = m_replyAt = -1;
    m_clock.start();
}

bool CountingPort::send(const QByteArray &bytes) {
    if (!m_line.send(bytes))
        return refuse(m_line.errorString());
    sentBytes += bytes.size();
    const qint64 now = m_clock.nsecsElapsed();
    // Counted only when a reply line ended after the previous command. With a send at 0, a CR at 4
    // ms and this send at 5 ms, it adds 4 ms awaiting the reply and 1 ms turnaround.
    if (m_sentAt >= 0 && m_replyAt > m_sentAt) {
        awaitingReplyNs += m_replyAt - m_sentAt;
        turnaroundNs += now - m_replyAt;
    }
    m_sentAt = now;
    return true;
}

char CountingPort::readChar() {
    if (m_line.bytesAvailable() > 0)
        ++receivedBytes;
    const char c = m_line.readChar();
    // A line ends at CR: the reply that the next command answers is the last line before it.
    if (c == '\r')
        m_replyAt = m_clock.nsecsElapsed();
    return c;
}

} // namespace oxa::bench
