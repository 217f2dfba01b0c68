/*
 * Trims blanks and control characters from both ends of a box's text, then keeps only the leading
 * run of allowed characters and cuts or pads it to the field's size.
 */
#include "params/inputfilters.h"

#include <QStringList>

namespace oxa {

namespace {

bool isBlankOrControl(QChar c) {
    // Space (0x20) and every code below it count, so tabs and line breaks are trimmed as well.
    return c.unicode() <= 0x20;
}
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isPhoneChar(QChar c) {
    return isAsciiDigit(c) || c == u'+' || c == u'*' || c == u'#';
}

// Stops at the first character that fails `allowed`, so "12a34" gives "12" and the rest is lost;
// an empty text gives an empty text.
template <typename Allowed> QString acceptedPrefix(const QString &text, Allowed allowed) {
    qsizetype n = 0;
    while (n < text.size() && allowed(text[n]))
        ++n;
    return text.left(n);
}

// Digits only, so the value is 0 exactly when every digit is '0'.
bool allZero(const QString &digits) {
    for (QChar c : digits) {
        if (c != u'0')
            return false;
    }
    return true;
}

} // namespace

QString trimBlanksAndControls(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString phoneNumberFilter(const QString &text) {
    QString s = trimBlanksAndControls(text);
    // Texts of zero or one character are returned before any filtering, e.g. "x" stays "x".
    if (s.size() < 2)
        return s;
    s = acceptedPrefix(s, isPhoneChar);
    s.truncate(20);
    return s;
}

QString relayCodeFilter(const QString &text) {
    const QString s = trimBlanksAndControls(text);
    if (s.isEmpty())
        return s;
    // The leading '0' gives right(1) something to take when no digit was accepted: "x" gives "0",
    // "58" gives "058" and so "8".
    return (u'0' + acceptedPrefix(s, isAsciiDigit)).right(1);
}

QString relayTimeFilter(const QString &text) {
    const QString s = trimBlanksAndControls(text);
    if (s.isEmpty())
        return s;
    // The two zeros pad short results: "4" gives "004" and so "04"; "123" gives "00123" and so
    // "23".
    const QString digits = (QStringLiteral("00") + acceptedPrefix(s, isAsciiDigit)).right(2);
    return allZero(digits) ? QStringLiteral("01") : digits;
}

} // namespace oxa
