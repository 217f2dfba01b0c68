/*
 * Declares the PortBackend built on a QSerialPort: open() configures the line and describes
 * failures, and onError turns a loss while the port is open into failed().
 */
#pragma once

#include "device/portbackend.h"

#include <QSerialPort>

namespace oxa {

// A real serial port through Qt SerialPort.
class QtSerialBackend : public PortBackend {
    Q_OBJECT
public:
    explicit QtSerialBackend(const QString &portName, QObject *parent = nullptr);

    bool open(QString *error) override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray &bytes, QString *error) override;
    QByteArray readAll() override;
    qint64 bytesToWrite() const override;
    bool setDtr(bool raised) override;

private:
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
};

} // namespace oxa
