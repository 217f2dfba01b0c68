/*
 * Handles phone-book rows: splits a "name=phone" line at its first '=' and joins it back, finds a
 * row by case-insensitive name, and works out which index an insert, append or delete acts on and
 * which row is current after a delete.
 */
#include "params/phonebookrows.h"

namespace oxa {

PhoneBookRow splitPhoneBookLine(const QByteArray &line) {
    const qsizetype eq = line.indexOf('=');
    // A line without '=' keeps its whole text as the phone part with separator false;
    // findPhoneBookRow never matches such a row.
    if (eq < 0)
        return {QByteArray(), line, false};
    // Only the first '=' splits: "A=B=C" gives name "A" and phone "B=C".
    return {line.left(eq), line.mid(eq + 1), true};
}

QByteArray phoneBookLine(const PhoneBookRow &row) {
    // A row without separator gains one here: phone "123" with an empty name writes "=123".
    return row.name + '=' + row.phone;
}

bool phoneBookNameMatches(const QString &rowName, bool rowHasSeparator, const QString &wanted) {
    return rowHasSeparator && rowName.compare(wanted, Qt::CaseInsensitive) == 0;
}

int findPhoneBookRow(const QList<PhoneBookRow> &rows, const QString &wanted) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Names are read as Latin-1 and the first match wins, so a later row with the same name is
        // never found.
        if (phoneBookNameMatches(QString::fromLatin1(rows[i].name), rows[i].separator, wanted))
            return int(i);
    }
    return -1;
}

std::optional<int> insertLineIndex(int rowCount, int currentRow, bool currentRowIsEmpty) {
    const bool hasCurrent = currentRow >= 0 && currentRow < rowCount;
    // Without a valid current row the new line goes to the top; an empty current row refuses the
    // insert, otherwise the line takes the current row's index.
    if (!hasCurrent)
        return 0;
    if (currentRowIsEmpty)
        return std::nullopt;
    return currentRow;
}

std::optional<int> appendLineIndex(int rowCount, int currentRow, bool currentRowIsEmpty) {
    // Appending is allowed only from a non-empty last row and gives index rowCount, e.g. 3 rows
    // with row 2 current gives 3.
    if (rowCount == 0 || currentRow != rowCount - 1 || currentRowIsEmpty)
        return std::nullopt;
    return rowCount;
}

std::optional<LineDeletion> deleteLine(int rowCount, int currentRow) {
    if (currentRow < 0 || currentRow >= rowCount)
        return std::nullopt;
    // The second value is the row to make current: -1 when the list empties, the row above when
    // the last row goes (3 rows, row 2 gives 2 and 1), else the row that moves up into the same
    // index.
    if (rowCount == 1)
        return LineDeletion{currentRow, -1};
    if (currentRow == rowCount - 1)
        return LineDeletion{currentRow, currentRow - 1};
    return LineDeletion{currentRow, currentRow};
}

} // namespace oxa
