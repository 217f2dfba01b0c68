#pragma once

#include "memories/entries.h"
#include "params/codepagecodec.h"
#include "params/listing.h"

#include <QAbstractListModel>
#include <QSortFilterProxyModel>

#include <optional>

namespace oxa {

// The entries of the unit's last whole listing, one row each in the order the unit listed them: the
// source of the five entry trees. A row shows its node text ("7:M12-1[555]") in the code page; the
// bytes are there as NodeTextRole, so that what a tree hands back is what the unit listed.
class ListedEntriesModel : public QAbstractListModel {
    Q_OBJECT
public:
    // SortKeyRole: the node text's name (nodeName), by which the trees are ordered.
    enum Role { NodeTextRole = Qt::UserRole + 1, NameRole, NumberRole, SortKeyRole };

    // `codec` is read whenever a row is shown; it belongs to the window and outlives the model.
    explicit ListedEntriesModel(const CodePageCodec *codec, QObject *parent = nullptr);

    // A listing replaces every row; no listing leaves none.
    void setEntries(const QList<ReadEntry> &entries);
    // Every row shows anew (the code page changed).
    void showAllAgain();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QByteArray nodeText;
        QByteArray name;
        QByteArray number;
        QByteArray sortKey;
    };
    const CodePageCodec *m_codec;
    QList<Row> m_rows;
};

// One entry tree over the listed entries: those of its kind (and, for a selection tree, those of the
// memory chosen in its all-entries tree) in node order. Equal names keep the order the unit listed
// them in, so the order is the same however the rows arrived.
class EntryTreeModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    EntryTreeModel(EntryTree tree, QAbstractItemModel *entries, QObject *parent = nullptr);

    EntryTree tree() const { return m_tree; }
    // The memory whose entries a selection tree lists ("M12-"); empty lists none.
    void setSelectionPrefix(const QByteArray &prefix);
    const QByteArray &selectionPrefix() const { return m_prefix; }

    // The node text at `row` of this tree, as the unit listed it.
    QByteArray nodeText(int row) const;
    QList<QByteArray> nodeTexts() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    EntryTree m_tree;
    QByteArray m_prefix;
};

} // namespace oxa
