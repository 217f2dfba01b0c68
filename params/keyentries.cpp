/*
 * Maps the fixed SIM entry names to their roles. Each parameter string has a SIM key and, except
 * PARKEY, a configuration-file line name. A name read from the unit is classified by exact
 * comparison against the edit-box keys, the parameter-string keys and the version key, in that
 * order. A separate comparison ignores ASCII letter case.
 */
#include "params/keyentries.h"

#include <cstring>

namespace oxa {

const char *simKeyName(ParameterString which) {
    switch (which) {
    case ParameterString::Oxa:
        return "PAROXA";
    case ParameterString::Relay1:
        return "PARRL1";
    case ParameterString::Relay2:
        return "PARRL2";
    case ParameterString::Key:
        return "PARKEY";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

const char *savedFileName(ParameterString which) {
    switch (which) {
    case ParameterString::Oxa:
        return "PARAMOXA";
    case ParameterString::Relay1:
        return "PARAMRL1";
    case ParameterString::Relay2:
        return "PARAMRL2";
    case ParameterString::Key:
        return nullptr;
    }
    return nullptr;
}

int editBoxKeyIndex(const QByteArray &name) {
    // Linear search over the 23 edit-box keys; an index of 0..20 is what isPhoneNumberKey treats
    // as a telephone number.
    for (std::size_t i = 0; i < kEditBoxKeys.size(); ++i) {
        if (name == kEditBoxKeys[i])
            return int(i);
    }
    return -1;
}

std::optional<ParameterString> parameterStringForKey(const QByteArray &name) {
    for (ParameterString which : kParameterStrings) {
        if (name == simKeyName(which))
            return which;
    }
    return std::nullopt;
}

KeyKind keyKind(const QByteArray &name) {
    // The three lists share no name, so trying edit-box keys first, then parameter keys, then VER,
    // does not change the result.
    if (editBoxKeyIndex(name) >= 0)
        return KeyKind::EditBox;
    if (parameterStringForKey(name))
        return KeyKind::Parameter;
    if (name == kVersionKey)
        return KeyKind::Version;
    return KeyKind::None;
}

static char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool sameNameIgnoringCase(const QByteArray &a, const char *key) {
    // Lengths are compared first, so a longer or shorter name fails before any byte is read; then
    // only a..z are uppercased, so "admin1" equals "ADMIN1" while other bytes must match exactly.
    const std::size_t n = std::strlen(key);
    if (std::size_t(a.size()) != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (asciiUpper(a[qsizetype(i)]) != asciiUpper(key[i]))
            return false;
    }
    return true;
}

} // namespace oxa
