/*
 * Turns configuration files and unit listings into snapshots of key values and phone-book rows,
 * compares two snapshots, and prints the comparison for people or as JSON. loadSnapshot refuses a
 * file whole when it cannot be read or when an entry holds a byte that would break a command;
 * otherwise it puts each value in its write-order slot. diffConfigurations compares keys slot by
 * slot. It then trims the rows the two lists share at their start and end, and runs a
 * longest-common-subsequence table over the middle, so describeDiff and diffJson report only the
 * rows that one side alone holds.
 */
#include "cli/configurationsnapshot.h"

#include "params/configurationfile.h"
#include "params/fieldcheck.h"
#include "params/keyentries.h"
#include "params/unitconfiguration.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QStringList>

#include <vector>

namespace oxa::cli {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("oxaset-cli", text);
}

// Bad entries past this count are counted but not listed: a file with 20 gives 15 lines and then
// "- and 5 more".
constexpr int MaxNamedProblems = 15;

// The first 15 entries of a file whose bytes would break a command, one line each.
QStringList breakingEntries(const ConfigurationLoad &load, const CodePageCodec &codec) {
    QStringList lines;
    int found = 0;
    // Every text with a breaking byte raises found, even past the limit, so the closing count
    // stays right; entry names the entry in the message, and field names the command part that the
    // text feeds.
    const auto check = [&](const QByteArray &entry, CommandField field, const QByteArray &text) {
        const std::optional<char> byte = firstCommandBreakingByte(text);
        if (!byte)
            return;
        if (++found <= MaxNamedProblems)
            lines << tr("- %1: its %2 holds %3")
                         .arg(codec.decode(entry), commandFieldName(field), describeBreakingByte(*byte));
    };
    for (const LoadedKeyValue &value : load.editBoxValues)
        check(value.key, CommandField::Number, value.value);
    for (const LoadedParameter &parameter : load.parameters)
        check(simKeyName(parameter.which), CommandField::Number, parameter.value);
    for (const PhoneBookRow &row : load.rows) {
        // A row is named "name=phone" and both halves are checked, so a row whose name and phone
        // both break adds two lines.
        check(row.name + '=' + row.phone, CommandField::Name, row.name);
        check(row.name + '=' + row.phone, CommandField::Number, row.phone);
    }
    if (found > MaxNamedProblems)
        lines << tr("- and %1 more").arg(found - MaxNamedProblems);
    return lines;
}

bool sameRow(const WriteRow &a, const WriteRow &b) {
    return a.name == b.name && a.number == b.number;
}

// Beyond this many cells the rows between the common start and end are shown as all changed.
constexpr qint64 MaxLcsCells = 4'000'000;

} // namespace

LoadedSnapshot loadSnapshot(const QString &path, const CodePageCodec &codec) {
    const ConfigurationLoad load = readConfigurationFile(path);
    // A read error is returned as it is, and no byte check runs on that file.
    if (!load.error.isEmpty())
        return {std::nullopt, load.error};
    if (const QStringList refused = breakingEntries(load, codec); !refused.isEmpty())
        return {std::nullopt,
                tr("%1 holds entries with characters that the unit's commands cannot carry:\n%2\n"
                   "Correct them in the file; nothing was sent.")
                    .arg(QDir::toNativeSeparators(path), refused.join(QLatin1Char('\n')))};
    ConfigurationSnapshot snapshot;
    // Every write-order key gets a slot that stays empty until the file sets it; edit-box keys use
    // the first kEditBoxKeys.size() slots, and each parameter sits at that offset plus its which.
    snapshot.keyValues.resize(qsizetype(kWriteOrderKeys.size()));
    for (const LoadedKeyValue &value : load.editBoxValues)
        snapshot.keyValues[editBoxKeyIndex(value.key)] = value.value;
    for (const LoadedParameter &parameter : load.parameters)
        snapshot.keyValues[qsizetype(kEditBoxKeys.size()) + qsizetype(parameter.which)] = parameter.value;
    for (const PhoneBookRow &row : load.rows)
        snapshot.rows.append({row.name, row.phone});
    return {snapshot, {}};
}

ConfigurationSnapshot snapshotOf(const UnitConfiguration &configuration) {
    ConfigurationSnapshot snapshot;
    snapshot.keyValues = configuration.writeKeyValues();
    for (const PhoneBookRow &row : configuration.rows())
        snapshot.rows.append({row.name, row.phone});
    return snapshot;
}

QList<WriteRow> rowsToWrite(const ConfigurationSnapshot &snapshot) {
    // An empty phone book yields one default-constructed row rather than none.
    return snapshot.rows.isEmpty() ? QList<WriteRow>{WriteRow{}} : snapshot.rows;
}

ConfigurationDiff diffConfigurations(const ConfigurationSnapshot &a, const ConfigurationSnapshot &b) {
    ConfigurationDiff diff;
    for (qsizetype key = 0; key < qsizetype(kWriteOrderKeys.size()); ++key) {
        // value() returns an empty array past the end of either list, so a key value missing from
        // one side compares as empty.
        const QByteArray valueA = a.keyValues.value(key), valueB = b.keyValues.value(key);
        if (valueA != valueB)
            diff.keys.append({kWriteOrderKeys[size_t(key)], valueA, valueB});
    }

    const QList<WriteRow> &rowsA = a.rows, &rowsB = b.rows;
    // Trimming the shared start and end keeps the table to the middle that differs: with A =
    // [x,y,z] and B = [x,q,z], start is 1 and endA = endB = 2, so n = m = 1.
    qsizetype start = 0;
    while (start < rowsA.size() && start < rowsB.size() && sameRow(rowsA[start], rowsB[start]))
        ++start;
    qsizetype endA = rowsA.size(), endB = rowsB.size();
    while (endA > start && endB > start && sameRow(rowsA[endA - 1], rowsB[endB - 1]))
        --endA, --endB;
    const qsizetype n = endA - start, m = endB - start;
    // kept[i][j]: the longest common run of A's rows from start + i and B's from start + j.
    std::vector<std::vector<int>> kept;
    // Above MaxLcsCells the table stays empty, the walk below breaks at once, and every middle row
    // of A and then every middle row of B is reported as held by that side alone.
    if (n * m <= MaxLcsCells) {
        // The extra zero row and column let the loops read i + 1 and j + 1 at the edges.
        kept.assign(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
        for (qsizetype i = n - 1; i >= 0; --i)
            for (qsizetype j = m - 1; j >= 0; --j)
                kept[i][j] = sameRow(rowsA[start + i], rowsB[start + j])
                                 ? kept[i + 1][j + 1] + 1
                                 : std::max(kept[i + 1][j], kept[i][j + 1]);
    }
    const auto onlyA = [&](qsizetype i) {
        // Row numbers are 1-based positions in the full list, hence start + i + 1.
        diff.rows.append({true, int(start + i + 1), rowsA[start + i].name, rowsA[start + i].number});
    };
    const auto onlyB = [&](qsizetype j) {
        diff.rows.append({false, int(start + j + 1), rowsB[start + j].name, rowsB[start + j].number});
    };
    qsizetype i = 0, j = 0;
    while (i < n && j < m) {
        if (!kept.empty() && sameRow(rowsA[start + i], rowsB[start + j])) {
            ++i, ++j;
        } else if (!kept.empty() && kept[i + 1][j] >= kept[i][j + 1]) {
            onlyA(i++);
        } else if (!kept.empty()) {
            onlyB(j++);
        } else {
            break;
        }
    }
    // Whatever one side has left after the other side runs out is held by that side alone.
    while (i < n)
        onlyA(i++);
    while (j < m)
        onlyB(j++);
    return diff;
}

QString describeDiff(const ConfigurationDiff &diff, const QString &nameA, const QString &nameB,
                     const CodePageCodec &codec) {
    if (diff.same())
        return tr("%1 and %2 hold the same configuration.\n").arg(nameA, nameB);
    QString text = tr("--- %1\n+++ %2\n").arg(nameA, nameB);
    const auto quoted = [&codec](const QByteArray &bytes) {
        // An empty value shows as "(empty)" rather than as a pair of quotes.
        return bytes.isEmpty() ? tr("(empty)") : QLatin1Char('"') + codec.decode(bytes) + QLatin1Char('"');
    };
    for (const KeyDifference &key : diff.keys)
        text +=
            QStringLiteral("%1: %2 -> %3\n").arg(QString::fromLatin1(key.key), quoted(key.a), quoted(key.b));
    // Rows keep diff order, marked - for A and + for B, as "- row 4: name=number".
    for (const RowDifference &row : diff.rows)
        text += tr("%1 row %2: %3=%4\n")
                    .arg(row.inA ? QLatin1Char('-') : QLatin1Char('+'))
                    .arg(row.row)
                    .arg(codec.decode(row.name), codec.decode(row.number));
    return text;
}

// Unlike describeDiff, this splits the rows into two arrays by side, each in diff order, and gives
// empty values as empty strings.
QJsonObject diffJson(const ConfigurationDiff &diff, const QString &nameA, const QString &nameB,
                     const CodePageCodec &codec) {
    QJsonArray keys;
    for (const KeyDifference &key : diff.keys)
        keys.append(QJsonObject{{QStringLiteral("key"), QString::fromLatin1(key.key)},
                                {QStringLiteral("a"), codec.decode(key.a)},
                                {QStringLiteral("b"), codec.decode(key.b)}});
    QJsonArray onlyA, onlyB;
    for (const RowDifference &row : diff.rows)
        (row.inA ? onlyA : onlyB)
            .append(QJsonObject{{QStringLiteral("row"), row.row},
                                {QStringLiteral("name"), codec.decode(row.name)},
                                {QStringLiteral("number"), codec.decode(row.number)}});
    return QJsonObject{{QStringLiteral("a"), nameA},           {QStringLiteral("b"), nameB},
                       {QStringLiteral("same"), diff.same()},  {QStringLiteral("keys"), keys},
                       {QStringLiteral("rowsOnlyInA"), onlyA}, {QStringLiteral("rowsOnlyInB"), onlyB}};
}

} // namespace oxa::cli
