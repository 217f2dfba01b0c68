/*
 * Orders node texts by the name between the first ':' and the first '['. The order is offered as a
 * comparator, an insertion row, an insert, a stable sort and a plain neighbour-exchange loop. Each
 * of these rests on nameLess, so they agree on ties: equal names keep the order they came in.
 */
#include "memories/nodeorder.h"

#include "memories/nodetext.h"

#include <algorithm>

namespace oxa {

namespace {

bool nameLess(const QByteArray &a, const QByteArray &b) {
    // Comparing as unsigned puts bytes above 0x7F after ASCII even where char is signed; a shorter
    // prefix sorts first.
    return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

} // namespace

bool nodeTextLess(const QByteArray &a, const QByteArray &b) {
    return nameLess(nodeName(a), nodeName(b));
}

bool nodeNameLess(const QByteArray &a, const QByteArray &b) {
    return nameLess(a, b);
}

int nodeInsertRow(const QList<QByteArray> &orderedTexts, const QByteArray &text) {
    // Upper bound: the first row whose name is greater, so equal names keep their arrival order.
    const auto place = std::upper_bound(orderedTexts.cbegin(), orderedTexts.cend(), text, nodeTextLess);
    return int(place - orderedTexts.cbegin());
}

QList<QByteArray> withNodeAdded(QList<QByteArray> orderedTexts, const QByteArray &text) {
    orderedTexts.insert(nodeInsertRow(orderedTexts, text), text);
    return orderedTexts;
}

QList<QByteArray> sortedNodeTexts(QList<QByteArray> texts) {
    std::stable_sort(texts.begin(), texts.end(), nodeTextLess);
    return texts;
}

void exchangeSortNodeTexts(QList<QByteArray> &texts) {
    if (texts.size() < 2)
        return;
    bool sorted = false;
    while (!sorted) {
        sorted = true;
        for (qsizetype i = 0; i + 1 < texts.size(); ++i) {
            // Only a strictly smaller right neighbour is swapped, so equal names never cross and
            // the result equals the stable sort.
            if (nameLess(nodeName(texts.at(i + 1)), nodeName(texts.at(i)))) {
                texts.swapItemsAt(i, i + 1);
                sorted = false;
            }
        }
    }
}

} // namespace oxa
