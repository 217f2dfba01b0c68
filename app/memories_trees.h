#pragma once

#include "memories/entries.h"

#include <QByteArray>
#include <optional>

class QAbstractItemView;

namespace oxa {

// The entry trees as the window shows them (their rows come from EntryTreeModel).

// Object name of the tree's view ("TreeMemo", "TreeMemoSel", "TreeButtons", "TreeButtonsSel", "TreeCode").
const char *entryTreeName(EntryTree tree);

// The node text of the row selected in the tree, as the unit listed it; nullopt when none is selected.
std::optional<QByteArray> selectedNodeText(const QAbstractItemView *tree);
// Leaves no node selected, so that the next write creates a new entry.
void clearNodeSelection(QAbstractItemView *tree);

} // namespace oxa
