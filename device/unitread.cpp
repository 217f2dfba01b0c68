/*
 * Follows the replies to a read of the unit: the operator line, optionally the SIM size line, then
 * the entry lines and the final OK replies of the listing. startChain() and listingAsked() begin
 * the phases; each reply method acts only in its own phase and reports Ignored otherwise. A
 * malformed line, an error reply or fail() ends the read through finish(), with a reason that
 * describeFailedRead reports.
 */
#include "device/unitread.h"

#include <QObject>

#include <utility>

namespace oxa {

namespace {

// Digits only, at least one, blanks around them allowed; nullopt otherwise or above `limit`.
std::optional<int> plainNumber(QByteArrayView text, int limit) {
    text = text.trimmed();
    // Anything longer than nine characters is refused before the loop, so the int cannot overflow:
    // 999999999 is the largest value it builds.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > limit)
        return std::nullopt;
    return value;
}

QString quoted(QByteArrayView line) {
    return QLatin1Char('"') + QString::fromLatin1(line) + QLatin1Char('"');
}

} // namespace

std::optional<SimGeometry> parseSimGeometry(QByteArrayView line) {
    const QByteArrayView opening("(1-");
    const qsizetype start = line.indexOf(opening);
    if (start < 0)
        return std::nullopt;
    const qsizetype sizeStart = start + opening.size();
    const qsizetype close = line.indexOf(')', sizeStart);
    if (close < 0)
        return std::nullopt;
    // "+CPBR: (1-250),40,18" gives size 250, numberLength 40 and textLength 18; a size of 0 or
    // above MaxSimSize is refused.
    const std::optional<int> size = plainNumber(line.sliced(sizeStart, close - sizeStart), MaxSimSize);
    if (!size || *size < 1)
        return std::nullopt;
    SimGeometry geometry;
    geometry.size = *size;
    // ",numberLength,textLength" after the range.
    const QByteArrayView rest = line.sliced(close + 1);
    if (rest.startsWith(',')) {
        const QList<QByteArray> fields = rest.sliced(1).toByteArray().split(',');
        if (fields.size() >= 1)
            geometry.numberLength = plainNumber(fields[0], 100000).value_or(0);
        if (fields.size() >= 2)
            geometry.textLength = plainNumber(fields[1], 100000).value_or(0);
    }
    return geometry;
}

void UnitRead::startChain() {
    m_phase = Phase::Operator;
    m_outcome = Outcome::None;
    m_failure.clear();
    m_geometry.reset();
    m_listing = Listing{};
    m_finalReplies = 0;
}

UnitRead::Taken UnitRead::operatorShown(bool asksSize) {
    if (m_phase != Phase::Operator)
        return Taken::Ignored;
    // Without a size query there is nothing to list, so the read ends at once as NoListing.
    if (asksSize)
        m_phase = Phase::Size;
    else
        finish(Outcome::NoListing);
    return Taken::Taken;
}

UnitRead::Taken UnitRead::sizeLine(QByteArrayView line) {
    if (m_phase != Phase::Size)
        return Taken::Ignored;
    const std::optional<SimGeometry> geometry = parseSimGeometry(line);
    if (!geometry) {
        finish(Outcome::Failed,
               QObject::tr("the unit gave its SIM size as %1, which is not a number from 1 to %2")
                   .arg(quoted(line))
                   .arg(MaxSimSize));
        return Taken::Malformed;
    }
    m_geometry = *geometry;
    return Taken::Taken;
}

void UnitRead::endWithoutListing() {
    if (m_phase != Phase::Idle)
        finish(Outcome::NoListing);
}

void UnitRead::listingAsked(const SimGeometry &sim, int finalReplies) {
    m_phase = Phase::Listing;
    m_outcome = Outcome::None;
    m_failure.clear();
    m_geometry = sim;
    m_listing = Listing{sim, {}};
    // At least one final reply is awaited, so a count of 0 or less behaves as 1.
    m_finalReplies = std::max(finalReplies, 1);
}

UnitRead::Taken UnitRead::entryLine(QByteArrayView line) {
    if (m_phase != Phase::Listing)
        return Taken::Ignored;
    const std::optional<ReadEntry> entry = parseEntryLine(line);
    if (!entry) {
        finish(Outcome::Failed, QObject::tr("the entry line %1 cannot be read").arg(quoted(line)));
        return Taken::Malformed;
    }
    const int previous = m_listing.entries.isEmpty() ? 0 : m_listing.entries.last().index;
    // Indexes must rise strictly within 1..size: after index 5, a line with index 5 or 3 fails the
    // read, and so does 251 on a 250-entry SIM.
    if (entry->index < 1 || entry->index > m_listing.sim.size || entry->index <= previous) {
        finish(Outcome::Failed,
               QObject::tr("the entry line %1 names an index out of order or outside the SIM")
                   .arg(quoted(line)));
        return Taken::Malformed;
    }
    m_listing.entries.append(*entry);
    return Taken::Taken;
}

UnitRead::Progress UnitRead::finalReply(bool ok, QByteArrayView line) {
    switch (m_phase) {
    case Phase::Idle:
        return Progress::None;
    case Phase::Operator:
    case Phase::Size:
        // The "OK" of the operator query comes after its line, when the size query is already out.
        if (ok)
            return Progress::None;
        break;
    case Phase::Listing:
        if (ok) {
            // Each OK uses up one awaited reply; with 3 awaited, the first two OKs return None and
            // the third completes the read.
            if (--m_finalReplies > 0)
                return Progress::None;
            finish(Outcome::Whole);
            return Progress::Complete;
        }
        break;
    }
    // Reached only for a final reply that is not OK in an active phase; that reply fails the read,
    // quoting the unit's line.
    finish(Outcome::Failed, QObject::tr("the unit answered %1").arg(quoted(line)));
    return Progress::Failed;
}

UnitRead::Progress UnitRead::fail(const QString &why) {
    if (m_phase == Phase::Idle)
        return Progress::None;
    finish(Outcome::Failed, why);
    return Progress::Failed;
}

Listing UnitRead::takeListing() {
    // The listing is handed over and replaced by an empty one with the same SIM geometry, so a
    // second call returns no entries.
    return std::exchange(m_listing, Listing{m_listing.sim, {}});
}

void UnitRead::finish(Outcome outcome, const QString &why) {
    m_phase = Phase::Idle;
    m_outcome = outcome;
    // After this, every reply method returns Ignored or None until startChain or listingAsked
    // begins a new read.
    m_failure = why;
    m_finalReplies = 0;
}

namespace {

QString entriesListed(const UnitRead &read) {
    const int count = read.entriesSoFar();
    return count == 1 ? QObject::tr("1 entry") : QObject::tr("%1 entries").arg(count);
}

} // namespace

QString describeFailedRead(const UnitRead &read) {
    return QObject::tr("the read of the unit stopped after %1: %2").arg(entriesListed(read), read.failure());
}

QString lostLineReadSentence(const UnitRead &read) {
    return QObject::tr("The read of the unit stopped after %1; the window still shows what it showed before.")
        .arg(entriesListed(read));
}

} // namespace oxa
