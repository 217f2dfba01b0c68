/*
 * Records what the program sends, opening the port on the first send unless refused, and hands
 * delivered bytes to readChar in arrival order, announcing each delivery.
 */
#include "tests/support/fakeport.h"

namespace oxa::test {

bool FakePort::send(const QByteArray &bytes) {
    if (!m_open) {
        if (refuseOpen)
            return refuse(QStringLiteral("No serial port was chosen; nothing was sent."));
        m_open = true;
        emit opened(portName(), QStringLiteral("USB serial adapter"));
    }
    // Checked after opening, so a send refused for size still leaves the port open and "opened"
    // emitted.
    if (bytes.size() > m_freeSpace)
        return refuse(QStringLiteral("The output queue is full."));
    sent << bytes;
    return true;
}

char FakePort::readChar() {
    // An empty queue reads as a zero byte.
    if (m_input.isEmpty())
        return 0;
    const char c = m_input.front();
    m_input.remove(0, 1);
    return c;
}

void FakePort::deliver(const QByteArray &bytes) {
    m_input += bytes;
    emit dataAvailable(bytesAvailable());
}

} // namespace oxa::test
