/*
 * Sorts each line received from the unit into a reply kind and pulls numbers and texts out of the
 * kinds that carry them. classifyReply tests its patterns in a fixed order, so a line that matches
 * several patterns gets the first kind. The parsers then take a line of that kind and return
 * nullopt rather than guess when a delimiter or number is missing.
 */
#include "device/replies.h"

#include <limits>

namespace oxa {

namespace {

bool contains(QByteArrayView line, const char *what) {
    return line.contains(QByteArrayView(what));
}

bool equals(QByteArrayView line, const char *what) {
    return line == QByteArrayView(what);
}

// The text after the first `open` up to (not including) the next `close`; nullopt when either is
// missing.
std::optional<QByteArrayView> between(QByteArrayView line, char open, char close) {
    const qsizetype start = line.indexOf(open);
    if (start < 0)
        return std::nullopt;
    // The close is searched for only after the open, so a close that comes before the open is
    // skipped; "+CSQ: 17,99" gives " 17".
    const qsizetype end = line.indexOf(close, start + 1);
    if (end < 0)
        return std::nullopt;
    return line.sliced(start + 1, end - start - 1);
}

} // namespace

ReplyKind classifyReply(QByteArrayView line, bool asendPending) {
    if (equals(line, "OK"))
        return ReplyKind::Ok;
    if (equals(line, "STOP") || contains(line, "#APLAYEV:"))
        return ReplyKind::StopReport;
    if (equals(line, "Telit"))
        return ReplyKind::Telit;
    if (equals(line, "[AT#SLED=1]="))
        return ReplyKind::SledReport;
    // AsendDone counts only while an upload step waits; otherwise a "#ASENDEV:" line falls through
    // to the later tests.
    if (asendPending && contains(line, "#ASENDEV:"))
        return ReplyKind::AsendDone;
    if (equals(line, "+CREG: 0,1") || equals(line, "+CREG: 0,5"))
        return ReplyKind::Creg;
    if (contains(line, "#CBC:"))
        return ReplyKind::Battery;
    if (contains(line, "+CSQ:"))
        return ReplyKind::Signal;
    // This test must come before the general "+CPBR" test, which would otherwise take "+CPBR:
    // (1-250)" as an entry.
    if (contains(line, "+CPBR: (1-"))
        return ReplyKind::SimSize;
    if (contains(line, "+CPBR"))
        return ReplyKind::Entry;
    if (contains(line, "#SPN"))
        return ReplyKind::Operator;
    if (contains(line, "COPS"))
        return ReplyKind::Cops;
    return ReplyKind::Other;
}

bool isLoggedLine(QByteArrayView line) {
    return !contains(line, "#SMSATWL");
}

bool showsRunTone(QByteArrayView line) {
    return contains(line, "AT#tone=i,4]");
}

bool reportsLteModule(QByteArrayView line) {
    return contains(line, "#APLAYEV:");
}

bool isErrorReply(QByteArrayView line) {
    return equals(line, "ERROR") || line.startsWith(QByteArrayView("+CME ERROR")) ||
           line.startsWith(QByteArrayView("+CMS ERROR"));
}

std::optional<int> parseDecimal(QByteArrayView text) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text = text.sliced(1);
        if (text.isEmpty())
            return std::nullopt;
    }
    long long value = 0;
    // The bound depends on the sign: a negative magnitude may reach 2147483648, one more than a
    // positive one, so INT_MIN parses while an unsigned 2147483648 is refused. Checking after
    // every digit keeps value far from long long overflow.
    const long long limit =
        negative ? -static_cast<long long>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<BatteryReading> parseBattery(QByteArrayView line) {
    const qsizetype comma = line.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    // V is everything after the first comma: "#CBC: 0,375" gives the field "375" and the value
    // 375. The field is kept untrimmed for display.
    const QByteArrayView field = line.sliced(comma + 1);
    const auto value = parseDecimal(field);
    if (!value)
        return std::nullopt;
    return BatteryReading{field.toByteArray(), *value};
}

std::optional<int> parseSignalLevel(QByteArrayView line) {
    const auto field = between(line, ':', ',');
    return field ? parseDecimal(*field) : std::nullopt;
}

std::optional<int> parseSimSize(QByteArrayView line) {
    const auto field = between(line, '-', ')');
    return field ? parseDecimal(*field) : std::nullopt;
}

QByteArray operatorText(QByteArrayView line) {
    // With no colon indexOf gives -1, so the slice starts at 0 and the whole line is returned.
    return line.sliced(line.indexOf(':') + 1).toByteArray();
}

std::optional<ReadEntry> parseEntryLine(QByteArrayView line) {
    const auto indexField = between(line, ':', ',');
    if (!indexField)
        return std::nullopt;
    const QByteArrayView indexText = indexField->trimmed();
    const auto index = parseDecimal(indexText);
    // Digits only: a sign would reach node texts and later "AT+CPBW=" lines.
    if (!index || indexText.front() < '0' || indexText.front() > '9')
        return std::nullopt;

    const qsizetype numberOpen = line.indexOf('"');
    if (numberOpen < 0)
        return std::nullopt;
    const qsizetype numberClose = line.indexOf('"', numberOpen + 1);
    if (numberClose < 0)
        return std::nullopt;
    const qsizetype comma = line.indexOf(',', numberClose + 1);
    if (comma < 0)
        return std::nullopt;
    const qsizetype nameOpen = line.indexOf('"', comma + 1);
    if (nameOpen < 0)
        return std::nullopt;
    const qsizetype nameClose = line.indexOf('"', nameOpen + 1);
    if (nameClose < 0)
        return std::nullopt;

    ReadEntry entry;
    entry.index = *index;
    entry.indexText = indexText.toByteArray();
    entry.number = line.sliced(numberOpen + 1, numberClose - numberOpen - 1).toByteArray();
    entry.name = line.sliced(nameOpen + 1, nameClose - nameOpen - 1).toByteArray();
    // The type between the number and the name; not used by the window, but a change-only write must
    // know whether an entry already stands as the write would leave it.
    // `comma` ends the number field; the type runs from it to the comma before the name.
    if (const qsizetype typeEnd = line.sliced(0, nameOpen).lastIndexOf(','); typeEnd > comma)
        entry.type = parseDecimal(line.sliced(comma + 1, typeEnd - comma - 1).trimmed()).value_or(0);
    return entry;
}

bool versionDisablesTones(QByteArrayView number) {
    return number.contains('#');
}

} // namespace oxa
