/*
 * Sending only counts the bytes and marks the port open. deliver queues received bytes and
 * announces how many are available, and readChar hands them out one at a time, returning 0 when
 * none is left.
 */
#include "bench/support/replayport.h"

namespace oxa::bench {

bool ReplayPort::send(const QByteArray &bytes) {
    m_open = true;
    sentBytes += bytes.size();
    return true;
}

char ReplayPort::readChar() {
    if (m_readPos >= m_input.size())
        return 0;
    const char c = m_input.at(m_readPos++);
    if (m_readPos == m_input.size()) {
        m_input.clear();
        m_readPos = 0;
    }
    return c;
}

void ReplayPort::deliver(const QByteArray &bytes) {
    m_input += bytes;
    emit dataAvailable(bytesAvailable());
}

} // namespace oxa::bench
