#pragma once

#include <QByteArray>
#include <QList>

namespace oxa {

// Order of the five entry trees. Nodes are ordered by their name (the text between the first ":" and
// the first "["), compared byte by byte as unsigned values, a prefix before any longer name ("-" thus
// before the digits: M1-1, M1-2, M12-1, M2-1); the index is not part of the key, and nodes with equal
// names keep the order in which they arrived.
//
// This is exactly the order that repeated neighbour exchange produces (bubble passes from the first
// pair until a pass exchanges nothing), i.e. a stable sort by name; see exchangeSortNodeTexts. The
// window's trees are sorting proxies with this order (equal names in the order the unit listed them).

// Strict order of two node texts by their names.
bool nodeTextLess(const QByteArray &a, const QByteArray &b);
// The same order on names already taken from their node texts (nodeName).
bool nodeNameLess(const QByteArray &a, const QByteArray &b);

// Row at which a new text belongs in an ordered tree: after every node whose name is not greater.
int nodeInsertRow(const QList<QByteArray> &orderedTexts, const QByteArray &text);

// The ordered texts after adding `text` (the new node is appended and the texts move to their order).
QList<QByteArray> withNodeAdded(QList<QByteArray> orderedTexts, const QByteArray &text);

// Any list of texts in tree order (stable).
QList<QByteArray> sortedNodeTexts(QList<QByteArray> texts);

// The neighbour-exchange procedure itself, step by step, with its cubic cost on a tree filled in
// reverse order: kept as the reference that the ordering above is checked and measured against.
void exchangeSortNodeTexts(QList<QByteArray> &texts);

} // namespace oxa
