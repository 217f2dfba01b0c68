/*
 * Holds the unit's configuration as bytes and signals each change to the views. Most setters
 * compare before storing and emit only on a real change, but setRows, insertRow and removeRow
 * always emit. applyListing rebuilds the keys, parameter strings and rows from a whole listing and
 * clears the stale and blocked reasons. decodeSettings and encodeSettings move data between the
 * parameter strings and UnitSettings, and writeKeyValues gives the order of a whole write.
 */
#include "params/unitconfiguration.h"

#include <QSet>

namespace oxa {

UnitConfiguration::UnitConfiguration(QObject *parent) : QObject(parent) {
    // Both reasons start non-empty, so nothing that addresses an index and no whole write goes out
    // before the first applyListing.
    m_listingStale = tr("the unit has not been read yet");
    m_writeBlocked = m_listingStale;
}

void UnitConfiguration::setKeyValue(int key, const QByteArray &value) {
    // std::array::at throws std::out_of_range for a key outside 0..22.
    if (m_keys.at(size_t(key)) == value)
        return;
    m_keys[size_t(key)] = value;
    emit keyValueChanged(key);
}

void UnitConfiguration::setStrings(const ParameterStrings &strings) {
    if (m_strings == strings)
        return;
    m_strings = strings;
    emit stringsChanged();
}

void UnitConfiguration::setSettings(const UnitSettings &settings) {
    if (m_settings == settings)
        return;
    m_settings = settings;
    emit settingsChanged();
}

void UnitConfiguration::changeSetting(const SettingChange &change) {
    // The change and its rule cascade are applied to a copy, so setSettings compares once and
    // emits at most one signal.
    UnitSettings changed = m_settings;
    changed.apply(change);
    setSettings(changed);
}

void UnitConfiguration::decodeSettings() {
    // The strings are replaced by their decoded form, fallbacks included, before the settings;
    // stringsChanged is therefore emitted before settingsChanged.
    const DecodedParameters decoded = decodeParameters(m_strings);
    setStrings(decoded.strings);
    setSettings(m_settings.applied(decodeChanges(decoded)));
}

void UnitConfiguration::encodeSettings(const CodePageCodec &codec) {
    setStrings(encodeParameters(m_settings, codec));
}

void UnitConfiguration::setRows(const QList<PhoneBookRow> &rows) {
    // No comparison is made, so rowsReset is emitted even for identical rows.
    m_rows = rows;
    emit rowsReset();
}

void UnitConfiguration::insertRow(int at, const PhoneBookRow &row) {
    m_rows.insert(at, row);
    emit rowInserted(at);
}

void UnitConfiguration::removeRow(int at) {
    m_rows.removeAt(at);
    emit rowRemoved(at);
}

void UnitConfiguration::setRow(int at, const PhoneBookRow &row) {
    if (m_rows.at(at) == row)
        return;
    m_rows[at] = row;
    emit rowChanged(at);
}

QList<ReadEntry> UnitConfiguration::applyListing(const Listing &listing) {
    m_listing = listing;
    // The counter rises on every call, even when the listing is the same as before.
    ++m_listingsApplied;
    // Keys start empty, so a key missing from the listing is cleared.
    std::array<QByteArray, 23> keys;
    // Strings start from the held ones, so a parameter string missing from the listing keeps its
    // value.
    ParameterStrings strings = m_strings;
    QList<PhoneBookRow> rows;
    QByteArray detect;
    QByteArray version;
    QSet<QByteArray> keysTaken;
    QList<ReadEntry> repeated;
    for (const ReadEntry &entry : listing.entries) {
        const KeyKind kind = keyKind(entry.name);
        if (kind == KeyKind::EditBox || kind == KeyKind::Parameter) {
            // The first entry for an edit-box or parameter key wins. For example, if a key is
            // listed at index 3 and again at 9, the value from 3 is used and the entry at 9
            // becomes a row and is returned.
            if (keysTaken.contains(entry.name)) {
                repeated.append(entry);
                rows.append(PhoneBookRow{entry.name, entry.number});
                continue;
            }
            keysTaken.insert(entry.name);
        }
        switch (kind) {
        case KeyKind::EditBox:
            keys[size_t(editBoxKeyIndex(entry.name))] = entry.number;
            break;
        case KeyKind::Parameter:
            strings[*parameterStringForKey(entry.name)] = entry.number;
            break;
        case KeyKind::Version:
            version = entry.number;
            break;
        case KeyKind::None:
            rows.append(PhoneBookRow{entry.name, entry.number});
            if (entry.name == "DETECT" && entry.number == "1")
                detect = entry.indexText + ":DETECT[1]";
            break;
        }
    }
    m_detectEntry = detect;
    m_version = version;
    // Each key goes through setKeyValue, so only keys whose value differs emit keyValueChanged.
    for (size_t key = 0; key < keys.size(); ++key)
        setKeyValue(int(key), keys[key]);
    setStrings(strings);
    setRows(rows);
    m_listingStale.clear();
    m_writeBlocked.clear();
    // staleChanged is emitted even when both reasons were already empty, and listingApplied comes
    // after all the other signals.
    emit staleChanged();
    emit listingApplied(repeated);
    return repeated;
}

void UnitConfiguration::markListingStale(const QString &why) {
    m_listingStale = why;
    emit staleChanged();
}

void UnitConfiguration::blockWholeWrite(const QString &why) {
    m_listingStale = why;
    // Blocking the whole write also marks the listing stale, whereas markListingStale leaves
    // writeBlocked as it is.
    m_writeBlocked = why;
    emit staleChanged();
}

QList<QByteArray> UnitConfiguration::writeKeyValues() const {
    // The 23 key values come in array order, followed by the strings in kParameterStrings order.
    QList<QByteArray> values(m_keys.cbegin(), m_keys.cend());
    for (const ParameterString which : kParameterStrings)
        values.append(m_strings[which]);
    return values;
}

} // namespace oxa
