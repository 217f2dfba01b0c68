/*
 * Works out what a whole SIM write should leave at each index, then turns that into change-only
 * commands against a listing, or checks a read-back against it. wholeWriteLayout builds the
 * layout; planChangedWrite and verifyWrite both judge each index through standsAsWanted, so the
 * planned changes and the later check agree on what counts as already written. Layout positions
 * count from 0 and SIM indexes from 1, hence layout[index - 1].
 */
#include "device/changeplan.h"

#include "device/devicecommands.h"
#include "device/entryline.h"

#include <QObject>
#include <QStringList>

namespace oxa {

QList<std::optional<SimSlot>> wholeWriteLayout(const QList<QByteArray> &keyValues,
                                               const QList<WriteRow> &rows, int simSize) {
    // A negative simSize gives an empty layout rather than a negative list size.
    QList<std::optional<SimSlot>> layout(qMax(simSize, 0));
    int index = 0;
    const auto place = [&](const QByteArray &name, const QByteArray &number) {
        // A key or row with an empty name or number takes no index; once the SIM is full, later
        // entries are dropped, so with simSize 2 and three filled keys only the first two are
        // placed.
        if (name.isEmpty() || number.isEmpty() || index >= layout.size())
            return;
        layout[index++] = SimSlot{name, number};
    };
    for (int key = 0; key < WriteKeyCount; ++key)
        place(writeKeys()[key], keyValues.value(key));
    for (const WriteRow &row : rows)
        place(row.name, row.number);
    return layout;
}

bool standsAsWanted(const ReadEntry *listed, const std::optional<SimSlot> &wanted) {
    if (!wanted)
        return listed == nullptr;
    // The type must match as well: an entry listed with the same "+49…" number but type 129
    // instead of 145 counts as different and is rewritten.
    return listed && listed->name == wanted->name && listed->number == wanted->number &&
           listed->type == typeOfWrittenNumber(wanted->number);
}

QList<ChangeAction> planChangedWrite(const QList<std::optional<SimSlot>> &layout, const Listing &listing) {
    QList<ChangeAction> actions;
    for (int index = 1; index <= layout.size(); ++index) {
        const std::optional<SimSlot> &wanted = layout[index - 1];
        if (standsAsWanted(listing.entryAt(index), wanted))
            continue;
        ChangeAction action;
        action.index = index;
        if (wanted) {
            action.name = wanted->name;
            // The type field is left empty, so the module gives the number the type that
            // typeOfWrittenNumber predicts.
            action.command = at::writeEntry(index, wanted->number, wanted->name).line;
            action.log = QStringLiteral("SIM") + QString::number(index);
        } else {
            action.deletes = true;
            action.command = at::deleteEntry(index);
            action.log = QStringLiteral("delete SIM") + QString::number(index);
        }
        actions.append(action);
    }
    return actions;
}

WriteVerification verifyWrite(const QList<std::optional<SimSlot>> &layout, const Listing &readBack) {
    WriteVerification result;
    for (int index = 1; index <= layout.size(); ++index) {
        // entries counts the layout's filled slots, not what the listing shows.
        if (layout[index - 1])
            ++result.entries;
        if (!standsAsWanted(readBack.entryAt(index), layout[index - 1]))
            result.differing.append(index);
    }
    // An entry the listing shows beyond the layout's indexes was not written either.
    for (const ReadEntry &entry : readBack.entries)
        if (entry.index > layout.size())
            result.differing.append(entry.index);
    return result;
}

QString describeVerification(const WriteVerification &verification, int changed) {
    // changed comes from the caller; this function does not count changes itself.
    if (verification.ok())
        return QObject::tr("verified: %1 entries, %2 changed").arg(verification.entries).arg(changed);
    QStringList indexes;
    for (const int index : verification.differing)
        indexes << QString::number(index);
    // With differing {4, 7} this gives "SIM indexes 4, 7 differ from what was written".
    return QObject::tr("SIM indexes %1 differ from what was written").arg(indexes.join(QStringLiteral(", ")));
}

} // namespace oxa
