/*
 * ListedEntriesModel keeps the unit's last listing as rows of raw bytes plus a precomputed sort
 * key. Each EntryTreeModel is a sorting, filtering proxy over it for one kind of tree. Display
 * text is decoded through the shared codec at read time, so a code-page change needs only
 * showAllAgain, while node-text bytes pass through untouched.
 */
#include "app/entrytreemodels.h"

#include "memories/nodeorder.h"
#include "memories/nodetext.h"

namespace oxa {

ListedEntriesModel::ListedEntriesModel(const CodePageCodec *codec, QObject *parent)
    : QAbstractListModel(parent), m_codec(codec) {}

void ListedEntriesModel::setEntries(const QList<ReadEntry> &entries) {
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(entries.size());
    for (const ReadEntry &entry : entries) {
        // The node text and its sort key are worked out once per entry here, not on every sort
        // comparison.
        const QByteArray text = nodeText(entry.indexText, entry.name, entry.number);
        m_rows.append(Row{text, entry.name, entry.number, nodeName(text)});
    }
    endResetModel();
}

void ListedEntriesModel::showAllAgain() {
    // With no rows nothing is signalled, since index(-1) would be invalid.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::DisplayRole});
}

int ListedEntriesModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ListedEntriesModel::data(const QModelIndex &index, int role) const {
    // An invalid index, or any index with a parent, gets an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return m_codec->decode(row.nodeText);
    case NodeTextRole:
        return row.nodeText;
    case NameRole:
        return row.name;
    case NumberRole:
        return row.number;
    case SortKeyRole:
        return row.sortKey;
    default:
        return {};
    }
}

EntryTreeModel::EntryTreeModel(EntryTree tree, QAbstractItemModel *entries, QObject *parent)
    : QSortFilterProxyModel(parent), m_tree(tree) {
    setSourceModel(entries);
    // Dynamic sorting and filtering place rows as the source changes; sort(0) turns sorting on,
    // and without it lessThan would never be called.
    setDynamicSortFilter(true);
    sort(0);
}

void EntryTreeModel::setSelectionPrefix(const QByteArray &prefix) {
    // An unchanged prefix skips re-filtering every source row.
    if (prefix == m_prefix)
        return;
    m_prefix = prefix;
    invalidateFilter();
}

// row counts in this tree's order, after filtering and sorting.
QByteArray EntryTreeModel::nodeText(int row) const {
    return index(row, 0).data(ListedEntriesModel::NodeTextRole).toByteArray();
}

QList<QByteArray> EntryTreeModel::nodeTexts() const {
    QList<QByteArray> texts;
    texts.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        texts.append(nodeText(row));
    return texts;
}

bool EntryTreeModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const {
    const QModelIndex entry = sourceModel()->index(sourceRow, 0, sourceParent);
    // Filtering uses the raw name bytes, not the decoded display text, so its result does not
    // depend on the code page.
    return treeListsEntry(m_tree, entry.data(ListedEntriesModel::NameRole).toByteArray(), m_prefix);
}

// Node order; entries of equal names in the order they were listed.
bool EntryTreeModel::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    // left and right are source indexes, so their rows are listing positions: two entries with
    // equal keys at source rows 4 and 9 come out with 4 before 9.
    const QByteArray a = left.data(ListedEntriesModel::SortKeyRole).toByteArray();
    const QByteArray b = right.data(ListedEntriesModel::SortKeyRole).toByteArray();
    if (nodeNameLess(a, b))
        return true;
    if (nodeNameLess(b, a))
        return false;
    return left.row() < right.row();
}

} // namespace oxa
