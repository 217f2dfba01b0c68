#pragma once

#include "device/writeplan.h"
#include "params/codepagecodec.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oxa {
class UnitConfiguration;
}

namespace oxa::cli {

// A configuration as a write stores it: the 27 key values in write order and the phone-book rows.
struct ConfigurationSnapshot {
    QList<QByteArray> keyValues;
    QList<WriteRow> rows;
};

struct LoadedSnapshot {
    std::optional<ConfigurationSnapshot> snapshot;
    QString error; // not empty: the file is refused, and says why
};

// A configuration file, checked as the window checks a file it loads: a file that cannot be read or
// holds entries with bytes that would break the unit's commands is refused whole. Entries are taken
// as the file gives them.
LoadedSnapshot loadSnapshot(const QString &path, const CodePageCodec &codec);

// What the configuration holds after a whole listing.
ConfigurationSnapshot snapshotOf(const UnitConfiguration &configuration);

// The rows a write sends: an empty phone book still passes its one empty row, as in the window.
QList<WriteRow> rowsToWrite(const ConfigurationSnapshot &snapshot);

// The differences between two configurations: keys whose values differ, and the rows of A missing from
// B and of B missing from A, in order (a longest common subsequence of the rows is left alone).
struct KeyDifference {
    QByteArray key;
    QByteArray a;
    QByteArray b;
};
struct RowDifference {
    bool inA = false; // a row only A holds (else only B)
    int row = 0;      // its position in its own configuration, from 1
    QByteArray name;
    QByteArray number;
};
struct ConfigurationDiff {
    QList<KeyDifference> keys;
    QList<RowDifference> rows;
    bool same() const { return keys.isEmpty() && rows.isEmpty(); }
};

ConfigurationDiff diffConfigurations(const ConfigurationSnapshot &a, const ConfigurationSnapshot &b);

// For people: one line per difference, "ADMIN2: "+420600111222" -> "+420600999888"", "- row 4: ..." for
// a row only A holds, "+ row 5: ..." for one only B holds; "same" names nothing.
QString describeDiff(const ConfigurationDiff &diff, const QString &nameA, const QString &nameB,
                     const CodePageCodec &codec);
QJsonObject diffJson(const ConfigurationDiff &diff, const QString &nameA, const QString &nameB,
                     const CodePageCodec &codec);

} // namespace oxa::cli
