/*
 * Derives what the memory and button editors show: the position list "1" to "7", the preview label
 * made from the kind's tag, memory and position, and the fields filled from a clicked
 * selection-tree node. readSelectionNode splits the node text with the node-text getters. It turns
 * the position digit into a list choice, or into an error message when it is not a number.
 */
#include "memories/memoryeditor.h"

#include "memories/integertext.h"
#include "memories/nodetext.h"

namespace oxa {

namespace {
constexpr int positionCount = 7;
}

QList<QByteArray> positionItems() {
    QList<QByteArray> items;
    for (int position = 1; position <= positionCount; ++position)
        items.append(QByteArray::number(position));
    return items;
}

ListChoice positionItem(int index) {
    ListChoice choice;
    if (index >= 0 && index < positionCount) {
        choice.index = index;
        // Index 0 is item "1", so index 6 gives "7"; any other index keeps index -1 and an empty
        // text.
        choice.text = QByteArray::number(index + 1);
    }
    return choice;
}

QByteArray memoryPreviewLabel(MemoryKind kind, const QByteArray &memory, const QByteArray &position) {
    // The inner parentheses make the tag join a byte array first; '(' + memoryTag(kind) alone
    // would add two chars as numbers.
    return '(' + (memoryTag(kind) + memory) + '-' + position + ')';
}

QByteArray initialMemoryLabel(MemoryKind kind) {
    return QByteArray(1, memoryTag(kind));
}

std::optional<QByteArray> labelAfterPositionChange(MemoryKind kind, const QByteArray &memory,
                                                   const QByteArray &position) {
    if (memory.isEmpty())
        return std::nullopt;
    return memoryPreviewLabel(kind, memory, position);
}

ListChoice addPosition(int selectionNodeCount) {
    // Positions count from 1, so n nodes give item n with text n+1; seven nodes give no item.
    return positionItem(selectionNodeCount);
}

SelectionNodeFields readSelectionNode(MemoryKind kind, const QByteArray &text, const CodePageCodec &codec) {
    SelectionNodeFields fields;
    fields.memory = nodeMemory(text, memoryTag(kind));
    const QByteArray position = nodePosition(text);
    if (const std::optional<int> number = integerFromText(position))
        fields.position = positionItem(*number - 1);
    else
        fields.position.error = notAnIntegerMessage(position, codec);
    fields.number = nodeNumber(text);
    return fields;
}

} // namespace oxa
