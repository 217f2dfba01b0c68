/*
 * Builds the progress strip's text. update starts the estimate again when the operation, the total
 * or a backward step shows a new run, records the step, and formats the verb, the counts and the
 * seconds left.
 */
#include "app/progresswords.h"

#include <QCoreApplication>

namespace oxa {

namespace {

// What one step costs at least: the pause before each phone-book command, the upload's own pause; a
// listed entry costs only its bytes.
int expectedStepMs(UnitOperation operation, int uploadPauseMs) {
    switch (operation) {
    case UnitOperation::WholeWrite:
    case UnitOperation::ChangeWrite:
        return 200;
    case UnitOperation::Upload:
        return uploadPauseMs;
    case UnitOperation::Read:
        break;
    }
    return 0;
}

} // namespace

QString ProgressWords::update(UnitOperation operation, int done, int total, qint64 nowMs) {
    // For example, a read of 40 steps followed by a write of 277 starts again. So does a second
    // read of 40 whose done count drops from 40 back to 0.
    if (m_operation != operation || m_estimate.total() != total || done < m_estimate.done()) {
        m_operation = operation;
        m_estimate.start(total, nowMs, expectedStepMs(operation, m_uploadPauseMs));
    }
    m_estimate.stepDone(done, nowMs);
    return progressText(progressVerb(operation), done, total, m_estimate.secondsLeft(nowMs));
}

QString progressVerb(UnitOperation operation) {
    switch (operation) {
    case UnitOperation::Read:
        return QCoreApplication::translate("ProgressWords", "Reading");
    case UnitOperation::WholeWrite:
        return QCoreApplication::translate("ProgressWords", "Writing");
    case UnitOperation::ChangeWrite:
        return QCoreApplication::translate("ProgressWords", "Writing changes");
    case UnitOperation::Upload:
        return QCoreApplication::translate("ProgressWords", "Uploading");
    }
    return {};
}

QString asProgressFormat(QString text) {
    // For example, "50% done" becomes "50%% done", so the bar does not read "%" as the start of
    // one of its placeholders.
    return text.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

} // namespace oxa
