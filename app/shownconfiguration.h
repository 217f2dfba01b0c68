#pragma once

#include "params/codepagecodec.h"
#include "params/parameterstrings.h"
#include "params/phonebookrows.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <utility>

namespace oxa {

// The configuration the window shows, as it would go to a file or the unit: the key boxes, the
// settings as the parameter strings carry them, and the phone-book rows (the tagged entries among them).
// Two of them compare equal when what would be kept is the same (the two items "20" of the waiting
// time, say, are one setting).
struct ShownConfiguration {
    QStringList keys;
    ParameterStrings settings;
    QList<std::pair<QString, QString>> rows;
    friend bool operator==(const ShownConfiguration &, const ShownConfiguration &) = default;
};

class UnitConfiguration;

// What `configuration` holds, its texts in `codec`, the unit's code page.
ShownConfiguration shownConfiguration(const UnitConfiguration &configuration, const CodePageCodec &codec);

} // namespace oxa
