#pragma once

#include <QString>

namespace oxa {

// The window's title: the program's own ("OXAset", or the branding's) until a configuration file has
// been loaded or saved; then the file's name, a "*" while the window holds changes that are neither
// saved nor written, and the program's title: "site1.oxa* — OXAset".
QString windowTitleFor(const QString &programTitle, const QString &filePath, bool unsavedChanges);

} // namespace oxa
