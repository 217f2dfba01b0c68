#pragma once

#include "cli/exitstatus.h"
#include "params/listing.h"

#include <QString>

#include <optional>

namespace oxa::cli {

// How a job ended on one unit.
struct UnitResult {
    QString port;
    ExitStatus status = ExitStatus::Done;
    QString outcome; // what was done ("verified: 31 entries, 1 changed"); or the failure's message
    QString backup;  // the backup kept before a write, empty when none was made
    QString file;    // read: the file written
    std::optional<Listing> listing; // the unit's last whole listing, when there was one
};

} // namespace oxa::cli
