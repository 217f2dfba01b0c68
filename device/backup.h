#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QString>
#include <utility>

namespace oxa {

// What the unit listed in its last read, entry by entry, as (name, number) bytes.
using UnitEntries = QList<std::pair<QByteArray, QByteArray>>;

// The unit's configuration as a configuration file: key boxes, parameter strings and the other rows.
QByteArray configurationFileOf(const UnitEntries &entries);

// How many backups the folder keeps of each unit (and of the window's unsaved changes).
inline constexpr int BackupsKept = 20;

// The label that names a unit's backups: the port's own name ("ttyUSB0", "COM3", "sim"), in letters,
// digits, "." and "-" only; "unit" when there is none.
QString backupLabelOf(const QString &portName);

// Keeps `entries` as a dated *.oxa file in `folder` (created when missing), reads it back, and removes
// all but the newest `keep` backups of the same label there. `label` follows the date in the file's
// name ("2024-05-01_10-00-00_ttyUSB0.oxa"), so that units written at once (one folder serves every
// unit of a batch) keep theirs apart. Returns the file's path, or an empty string with `error` set
// (then no backup was kept).
QString writeBackup(const QString &folder, const UnitEntries &entries, const QDateTime &when, int keep,
                    QString *error, const QString &label = {});
// The same for a configuration file's bytes ("2024-05-01_10-00-00_unsaved.oxa").
QString writeBackupFile(const QString &folder, const QByteArray &bytes, const QDateTime &when, int keep,
                        QString *error, const QString &label = {});
// Removes the backups of `label` in `dir` beyond the newest `keep`, by the time the files were made;
// never `keptPath`. Without a label every backup there counts.
void removeOldBackups(const QDir &dir, const QString &keptPath, int keep, const QString &label = {});

} // namespace oxa
