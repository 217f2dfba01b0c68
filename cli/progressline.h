#pragma once

#include "device/progressreport.h"

#include <QList>
#include <QString>

namespace oxa::cli {

// The progress of every unit of a job on one terminal line: "sim: Writing 27 / 250 · about 40 s left",
// units side by side. Times are milliseconds of a steady clock.
class ProgressLine {
public:
    void update(const QString &port, const QString &what, int done, int total, qint64 nowMs);
    void remove(const QString &port);
    QString text(qint64 nowMs) const;

private:
    struct Unit {
        QString port;
        QString what;
        ProgressEstimate estimate;
    };
    QList<Unit> m_units;
};

} // namespace oxa::cli
