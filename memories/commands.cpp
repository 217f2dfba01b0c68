/*
 * Builds the AT+CPBW lines the memory, code and detect editors send. Each entry either goes to a
 * known index taken from the selected node's text, as a rewrite, or goes with an empty index, as a
 * create. Names are built here as tag + memory + "-" + position, or as "C" + code + "C". The four
 * public choosers pick a builder from what is selected or remembered.
 */
#include "memories/commands.h"

#include "memories/nodetext.h"

namespace oxa {

namespace {

QByteArray memoryName(MemoryKind kind, const QByteArray &memory, const QByteArray &position) {
    // Keyboard, memory "12" and position "3" give "M12-3".
    return memoryTag(kind) + memory + '-' + position;
}

QByteArray codeName(const QByteArray &code) {
    return 'C' + code + 'C';
}

} // namespace

QByteArray rewriteMemoryCommand(MemoryKind kind, const QByteArray &index, const QByteArray &number,
                                const QByteArray &memory, const QByteArray &position) {
    // Index "4", number "555", memory "12" and position "3" give "AT+CPBW=4,555,,M12-3\r\n".
    return "AT+CPBW=" + index + ',' + number + ",," + memoryName(kind, memory, position) + "\r\n";
}

QByteArray createMemoryCommand(MemoryKind kind, const QByteArray &number, const QByteArray &memory,
                               const QByteArray &position) {
    return "AT+CPBW=," + number + ",," + memoryName(kind, memory, position) + "\r\n";
}

QByteArray rewriteCodeCommand(const QByteArray &index, const QByteArray &accessField,
                              const QByteArray &code) {
    return "AT+CPBW=" + index + ',' + accessField + ",," + codeName(code) + "\r\n";
}

QByteArray createCodeCommand(const QByteArray &accessField, const QByteArray &code) {
    return "AT+CPBW=," + accessField + ",," + codeName(code) + "\r\n";
}

QByteArray deleteEntryCommand(const QByteArray &index) {
    // An index with no other fields empties that phone-book location.
    return "AT+CPBW=" + index + "\r\n";
}

QByteArray writeDetectCommand(const QByteArray &index) {
    return "AT+CPBW=" + index + ",1,,DETECT\r\n";
}

QByteArray createDetectCommand() {
    return "AT+CPBW=,1,,DETECT\r\n";
}

QByteArray memoryWriteCommand(MemoryKind kind, const std::optional<QByteArray> &selectedNode,
                              const QByteArray &number, const QByteArray &memory,
                              const QByteArray &position) {
    // With a node selected, it rewrites at that node's index; otherwise it creates a new entry.
    if (selectedNode)
        return rewriteMemoryCommand(kind, nodeIndex(*selectedNode), number, memory, position);
    return createMemoryCommand(kind, number, memory, position);
}

QByteArray codeWriteCommand(const std::optional<QByteArray> &selectedNode, const QByteArray &accessField,
                            const QByteArray &code) {
    if (selectedNode)
        return rewriteCodeCommand(nodeIndex(*selectedNode), accessField, code);
    return createCodeCommand(accessField, code);
}

std::optional<QByteArray> deleteCommandFor(const std::optional<QByteArray> &selectedNode, int portNumber) {
    // Either check failing means nothing is sent.
    if (!selectedNode || portNumber == 0)
        return std::nullopt;
    return deleteEntryCommand(nodeIndex(*selectedNode));
}

QByteArray detectBoxCommand(bool on, const QByteArray &detectEntry) {
    if (!on)
        return deleteEntryCommand(nodeIndex(detectEntry));
    // With the box on and no remembered entry, a new DETECT entry is created.
    return detectEntry.isEmpty() ? createDetectCommand() : writeDetectCommand(nodeIndex(detectEntry));
}

} // namespace oxa
