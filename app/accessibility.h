#pragma once

namespace oxa {

// The property of a meter (a QProgressBar) that holds its reading in words: a bar that has it, also
// empty, is read by its value in words.
inline constexpr const char *ReadingProperty = "oxaReading";

// Accessible interfaces for the window's own kinds of control, installed once per process:
// - a combo box is named by its label (Qt names it by its current value on Linux) and reads its value
//   as its value;
// - a meter is read by its reading in words (ReadingProperty);
// - a picture is a graphic, named by its accessible name: empty for one that only decorates, so that
//   screen readers pass over it.
void installAccessibleInterfaces();

} // namespace oxa
