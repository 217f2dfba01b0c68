/*
 * Splits the module's byte stream into lines ended by CR. Other control bytes, LF included, are
 * dropped, and a line longer than MaxLineLength keeps only its first bytes.
 */
#include "device/linereader.h"

namespace oxa {

bool isUploadPrompt(QByteArrayView text) {
    return text == QByteArrayView(">>>") || text == QByteArrayView("CONNECT");
}

LineReader::Event LineReader::feed(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    if (code == 13) {
        m_complete = std::exchange(m_line, QByteArray());
        // Records whether the finished line was cut, then resets the flag for the next line.
        m_completeCut = std::exchange(m_cutting, false);
        return Event::LineEnded;
    }
    if (code < 32)
        return Event::Dropped;
    if (m_line.size() >= MaxLineLength) {
        if (m_cutting)
            return Event::Dropped;
        m_cutting = true;
        return Event::Cut;
    }
    m_line.append(byte);
    // Only a line of 3 or 7 bytes can be a prompt, so the test is O(1) per byte.
    return partialIsPrompt() ? Event::Prompt : Event::Appended;
}

void LineReader::clear() {
    m_line.clear();
    m_complete.clear();
    m_cutting = false;
    m_completeCut = false;
}

QList<QByteArray> feedLines(LineReader &reader, QByteArrayView chunk) {
    QList<QByteArray> lines;
    // Only finished lines are returned; an unfinished tail stays in the reader and carries into
    // the next chunk.
    for (const char byte : chunk) {
        if (reader.feed(byte) == LineReader::Event::LineEnded)
            lines.append(reader.takeLine());
    }
    return lines;
}

} // namespace oxa
