#pragma once

namespace oxa::cli {

// What the command-line program's exit status tells a script. A job on several units ends with the
// highest status of any of them.
enum class ExitStatus {
    Done = 0,     // done, and what was written read back as it should
    Refused = 1,  // the unit refused a step, or a verify or diff found differences
    BadInput = 2, // bad usage or bad input: nothing was written (a SIM too small is found after a read)
    LineLost = 3, // the line was lost, the port could not be opened, or the unit went silent
};

inline int exitCode(ExitStatus status) {
    return static_cast<int>(status);
}

} // namespace oxa::cli
