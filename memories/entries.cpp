/*
 * Sorts entries read from the SIM into the five trees by name shape alone, and picks out the
 * detect entry. placeReadEntry builds the node text once and tests the name against each tree.
 * Each selection tree receives the prefix of the memory chosen in it, and selectionPrefixOfNode
 * derives that prefix from a clicked node, so a click and a re-read list the same entries.
 */
#include "memories/entries.h"

#include "memories/nodetext.h"

namespace oxa {

EntryTree allEntriesTree(MemoryKind kind) {
    return kind == MemoryKind::Keyboard ? EntryTree::Memo : EntryTree::Buttons;
}

EntryTree selectionTree(MemoryKind kind) {
    return kind == MemoryKind::Keyboard ? EntryTree::MemoSel : EntryTree::ButtonsSel;
}

bool isMemoryName(MemoryKind kind, const QByteArray &name) {
    if (!name.startsWith(memoryTag(kind)))
        return false;
    const qsizetype dash = name.indexOf('-');
    // The first dash must be second to last: "M12-1" has its dash at 3 with size 5, so it passes;
    // in "M-1-2" the first dash is at 1, so it fails.
    return dash >= 0 && dash == name.size() - 2;
}

bool isCodeName(const QByteArray &name) {
    if (!name.startsWith('C'))
        return false;
    const qsizetype closing = name.indexOf('C', 1);
    // "CC" passes, since its closing C at 1 is the last; "C2C4C" fails, since its first later C is
    // at 2.
    return closing >= 0 && closing == name.size() - 1;
}

bool isDetectEntry(const QByteArray &name, const QByteArray &number) {
    return name == "DETECT" && number == "1";
}

QByteArray detectEntryText(const QByteArray &index) {
    return nodeText(index, "DETECT", "1");
}

bool belongsToSelection(const QByteArray &name, const QByteArray &selectedPrefix) {
    // An empty prefix means no memory is chosen, so nothing belongs.
    return !selectedPrefix.isEmpty() && name.startsWith(selectedPrefix);
}

bool treeListsEntry(EntryTree tree, const QByteArray &name, const QByteArray &selectionPrefix) {
    switch (tree) {
    case EntryTree::Memo:
        return isMemoryName(MemoryKind::Keyboard, name);
    case EntryTree::Buttons:
        return isMemoryName(MemoryKind::Button, name);
    case EntryTree::MemoSel:
        return isMemoryName(MemoryKind::Keyboard, name) && belongsToSelection(name, selectionPrefix);
    case EntryTree::ButtonsSel:
        return isMemoryName(MemoryKind::Button, name) && belongsToSelection(name, selectionPrefix);
    case EntryTree::Code:
        return isCodeName(name);
    }
    return false;
}

EntryPlacement placeReadEntry(const QByteArray &index, const QByteArray &number, const QByteArray &name,
                              const QByteArray &selectedMemoPrefix, const QByteArray &selectedButtonPrefix) {
    EntryPlacement placement;
    placement.nodeText = nodeText(index, name, number);
    for (EntryTree tree :
         {EntryTree::Memo, EntryTree::MemoSel, EntryTree::Buttons, EntryTree::ButtonsSel, EntryTree::Code}) {
        // Only the selection trees get a prefix; the others get an empty one, which their tests do
        // not read.
        const QByteArray &prefix = tree == EntryTree::MemoSel      ? selectedMemoPrefix
                                   : tree == EntryTree::ButtonsSel ? selectedButtonPrefix
                                                                   : QByteArray();
        // One entry can go to several trees: "M12-1" with memo prefix "M12-" goes to Memo and
        // MemoSel.
        if (treeListsEntry(tree, name, prefix))
            placement.trees.append(tree);
    }
    // DETECT starts with none of the tags, so it lands in no tree, only here.
    if (isDetectEntry(name, number))
        placement.detectEntry = detectEntryText(index);
    return placement;
}

QByteArray selectionPrefixOfNode(const QByteArray &text) {
    return nodeMemoryPrefix(text);
}

} // namespace oxa
