#pragma once

#include "device/progressreport.h"
#include "device/unitsession.h"

#include <QString>

namespace oxa {

// The progress strip's words for the operation under way: which step of how many, and about how long is
// left, estimated from the time its steps took so far ("Writing 27 / 277 · about 40 s left").
class ProgressWords {
public:
    // `uploadPauseMs`: the pause the upload keeps between its steps.
    explicit ProgressWords(int uploadPauseMs = 1000) : m_uploadPauseMs(uploadPauseMs) {}
    void setUploadPause(int milliseconds) { m_uploadPauseMs = milliseconds; }

    // A step reached; a new operation, or a new total, starts the estimate again.
    QString update(UnitOperation operation, int done, int total, qint64 nowMs);

private:
    int m_uploadPauseMs;
    std::optional<UnitOperation> m_operation;
    ProgressEstimate m_estimate;
};

// What the strip says an operation does.
QString progressVerb(UnitOperation operation);
// `text` as a QProgressBar format shows it unchanged ("%" is the format's own sign).
QString asProgressFormat(QString text);

} // namespace oxa
