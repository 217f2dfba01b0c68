#pragma once

#include "memories/accessfield.h"

#include <QList>
#include <QString>

namespace oxa {

// Object names of the controls of the access-code mode pages, for mode 0..4. The layout makes the
// controls under these names, and the window finds them by them.
const char *codeListName(CodeList list);
QString codePageName(int mode);               // "M0".."M4", page index = mode
QString codeEditName(int mode);               // "CodeM0".."CodeM4"
QString codeLabelName(int mode);              // "LabelCodeM0".."LabelCodeM4"
QString relayButtonName(int mode, int relay); // "M0Rel1", "M0Rel2", ...
QString smsBoxName(int mode);                 // "M1SMS".."M4SMS" (modes 1-4)
QString writeCodeButtonName(int mode);        // "WriteCode0".."WriteCode4"
// The day boxes of the weekly page, Monday first: Po, Ut, St, Ct, Pa, So, Ne.
QList<QString> dayBoxNames();

} // namespace oxa
