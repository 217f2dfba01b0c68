/*
 * Maps each entry tree to the object name of its view, and reads or clears the selected row of
 * such a view. A row's node text is taken from the model's NodeTextRole.
 */
#include "app/memories_trees.h"

#include "app/entrytreemodels.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace oxa {

const char *entryTreeName(EntryTree tree) {
    switch (tree) {
    case EntryTree::Memo:
        return "TreeMemo";
    case EntryTree::MemoSel:
        return "TreeMemoSel";
    case EntryTree::Buttons:
        return "TreeButtons";
    case EntryTree::ButtonsSel:
        return "TreeButtonsSel";
    case EntryTree::Code:
        return "TreeCode";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

std::optional<QByteArray> selectedNodeText(const QAbstractItemView *tree) {
    const QItemSelectionModel *selection = tree->selectionModel();
    if (!selection)
        return std::nullopt;
    const QModelIndexList selected = selection->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    // With several rows selected, only the first in the selection model's order counts.
    return selected.first().data(ListedEntriesModel::NodeTextRole).toByteArray();
}

void clearNodeSelection(QAbstractItemView *tree) {
    tree->clearSelection();
    // The current index is cleared as well as the selection, so no row is left marked.
    tree->setCurrentIndex({});
}

} // namespace oxa
