/*
 * Parses a fault spec such as "cme 10 3" into a Fault, and gives the usage text that the error
 * messages and help share. The first word picks the kind. Optional numbers follow, with a fallback
 * count for each kind. Extra words, unknown kinds and unparsable numbers are refused, with an
 * error message if the caller asked for one.
 */
#include "sim/fault.h"

#include "sim/atcommand.h"

#include <QList>

namespace oxa::sim {

namespace {

// A missing word gives the fallback. A word that is present must parse, or the result is nullopt
// and the spec is refused.
std::optional<int> optionalCount(const QList<QByteArray> &words, qsizetype at, int fallback) {
    if (words.size() <= at)
        return fallback;
    return parseNumber(words[at]);
}

} // namespace

QString faultUsage() {
    return QStringLiteral(
        "error [N] | cme CODE [N] | silent [N] | garbage [N] | endless [N] | hangup | clear");
}

std::optional<Fault> parseFault(const QByteArray &text, QString *error) {
    // Lowercasing makes "ERROR 2" equal to "error 2". An empty spec splits into one empty word and
    // matches no kind.
    const QList<QByteArray> words = text.simplified().toLower().split(' ');
    const QByteArray word = words.value(0);
    Fault fault;
    std::optional<int> count;
    qsizetype maxWords = 2;
    if (word == "error") {
        fault.kind = Fault::Kind::Error;
        // The fallback counts are 1 for error, cme and silent, 64 for garbage and 0 for endless.
        count = optionalCount(words, 1, 1);
    } else if (word == "cme") {
        fault.kind = Fault::Kind::CmeError;
        const std::optional<int> code = words.size() > 1 ? parseNumber(words[1]) : std::nullopt;
        // cme needs its code, so "cme 10 3" gives code 10 and count 3. A missing or bad code
        // leaves count empty, and the spec is refused.
        count = code ? optionalCount(words, 2, 1) : std::nullopt;
        fault.code = code.value_or(0);
        maxWords = 3;
    } else if (word == "silent") {
        fault.kind = Fault::Kind::Silent;
        count = optionalCount(words, 1, 1);
    } else if (word == "garbage") {
        fault.kind = Fault::Kind::Garbage;
        count = optionalCount(words, 1, 64);
    } else if (word == "endless") {
        fault.kind = Fault::Kind::Endless;
        count = optionalCount(words, 1, 0);
    } else if (word == "hangup") {
        fault.kind = Fault::Kind::HangUp;
        count = 1;
        // hangup and clear take no argument, so "hangup 2" has two words against a maximum of one
        // and is refused.
        maxWords = 1;
    } else if (word == "clear") {
        fault.kind = Fault::Kind::Clear;
        count = 1;
        maxWords = 1;
    }
    // An unknown first word never sets count, so it is refused here as well.
    if (!count || words.size() > maxWords) {
        if (error)
            *error =
                QStringLiteral("unknown fault \"%1\"; use %2").arg(QString::fromLatin1(text), faultUsage());
        return std::nullopt;
    }
    fault.count = *count;
    return fault;
}

} // namespace oxa::sim
