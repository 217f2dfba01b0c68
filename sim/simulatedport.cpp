/*
 * Presents a UnitHost as a PortBackend, so that the program talks to the simulated unit like a
 * serial port. Writes go to the host only while the port is open. The host's output, consumption
 * and hang-up signals come back through the on* slots, which ignore everything while the port is
 * closed. Opening and closing both lower DTR on the host.
 */
#include "sim/simulatedport.h"

namespace oxa::sim {

SimulatedPort::SimulatedPort(std::shared_ptr<UnitHost> host, QObject *parent)
    : PortBackend(parent), m_host(std::move(host)) {
    // The connections last as long as the port; the open checks in the slots stand in for a
    // plugged cable.
    connect(m_host.get(), &UnitHost::output, this, &SimulatedPort::onOutput);
    connect(m_host.get(), &UnitHost::consumed, this, &SimulatedPort::onConsumed);
    connect(m_host.get(), &UnitHost::hungUp, this, &SimulatedPort::onHungUp);
}

SimulatedPort::~SimulatedPort() {
    close();
}

bool SimulatedPort::open(QString *) {
    if (m_open)
        return true;
    m_open = true;
    // Anything left from an earlier session is dropped, and the unit starts with DTR low.
    m_received.clear();
    m_host->setDtr(false);
    return true;
}

void SimulatedPort::close() {
    if (!m_open)
        return;
    m_open = false;
    m_received.clear();
    // Closing a port drops DTR.
    m_host->setDtr(false);
}

// Writes while closed are dropped but still report success.
bool SimulatedPort::write(const QByteArray &bytes, QString *) {
    if (m_open && !bytes.isEmpty())
        m_host->send(bytes);
    return true;
}

QByteArray SimulatedPort::readAll() {
    // Hands the buffer to the caller and leaves it empty, so each byte is read once.
    return std::exchange(m_received, {});
}

qint64 SimulatedPort::bytesToWrite() const {
    return m_open ? m_host->bytesToWrite() : 0;
}

bool SimulatedPort::setDtr(bool raised) {
    if (m_open)
        m_host->setDtr(raised);
    return true;
}

void SimulatedPort::onOutput(const QByteArray &bytes) {
    if (!m_open)
        return;
    m_received.append(bytes);
    emit readyRead();
}

void SimulatedPort::onConsumed(qint64 count) {
    if (m_open)
        emit bytesWritten(count);
}

// The unit side closes the port without touching DTR, then reports the hang-up through failed().
void SimulatedPort::onHungUp() {
    if (!m_open)
        return;
    m_open = false;
    m_received.clear();
    emit failed(tr("the simulated unit hung up"));
}

// The shared host outlives the port if another holder keeps it, for example through sharedHost().
std::unique_ptr<PortBackend> createSimulatedPort(QObject *parent) {
    UnitOptions options;
    options.timing = Timing::realistic();
    auto host = std::make_shared<UnitHost>(options);
    return std::make_unique<SimulatedPort>(std::move(host), parent);
}

} // namespace oxa::sim
