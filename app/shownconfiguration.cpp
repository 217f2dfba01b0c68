/*
 * Builds the comparable snapshot of a configuration: each key value decoded in kEditBoxKeys order,
 * the settings as parameter strings, and each phone-book row's name and number decoded, in order.
 */
#include "app/shownconfiguration.h"

#include "params/keyentries.h"
#include "params/unitconfiguration.h"

namespace oxa {

ShownConfiguration shownConfiguration(const UnitConfiguration &configuration, const CodePageCodec &codec) {
    ShownConfiguration shown;
    for (int key = 0; key < int(kEditBoxKeys.size()); ++key)
        shown.keys << codec.decode(configuration.keyValue(key));
    shown.settings = encodeParameters(configuration.settings(), codec);
    for (const PhoneBookRow &row : configuration.rows())
        shown.rows.append({codec.decode(row.name), codec.decode(row.phone)});
    return shown;
}

} // namespace oxa
