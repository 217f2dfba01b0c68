/*
 * Runs oxasim as a child process whose error output is forwarded, and reads the pseudo-terminal
 * path it prints first. It then writes control lines to its standard input and collects listings
 * from its output. start has to come first, since it launches the process the other calls write to
 * and read from. The destructor ends it through quit.
 */
#include "bench/support/oxasimprocess.h"

#include "bench/support/benchsupport.h"

namespace oxa::bench {

OxasimProcess::~OxasimProcess() {
    quit();
}

bool OxasimProcess::start(const QStringList &arguments, QString *error) {
    m_process.setProgram(QStringLiteral(OXASIM_PATH));
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("oxasim did not start: ") + m_process.errorString();
        return false;
    }
    // Waits in steps of up to 20 s until a whole first line has arrived; a wait that times out
    // with no line fails the start.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(20000)) {
            *error = QStringLiteral("oxasim printed no pseudo-terminal");
            return false;
        }
    }
    const QByteArray first = m_process.readLine().trimmed();
    if (!first.startsWith("PTY ")) {
        *error = QStringLiteral("oxasim said ") + QString::fromLocal8Bit(first);
        return false;
    }
    m_slave = QString::fromLocal8Bit(first.mid(4));
    return true;
}

void OxasimProcess::control(const QByteArray &line) {
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(1000);
}

QByteArray OxasimProcess::listing(const QByteArray &command) {
    // Output left from earlier commands is dropped first, so the text gathered below is this
    // command's reply only.
    m_process.readAllStandardOutput();
    control(command);
    QByteArray text;
    spin(
        [&] {
            text += m_process.readAllStandardOutput();
            if (text.endsWith("end\n"))
                return true;
            m_process.waitForReadyRead(20);
            return false;
        },
        10000);
    // Removes the four-byte "end\n" terminator.
    text.chop(4);
    return text;
}

void OxasimProcess::quit() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.write("quit\n");
    // A process that ignores quit for 5 s is killed, so the destructor cannot wait forever.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

} // namespace oxa::bench
