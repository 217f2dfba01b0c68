/*
 * Converts SIM phone-book names between the module's stored code page and the character set a
 * client picks: IRA, GSM, 8859-1 or UCS2. ModuleCharset checks at construction that its code page
 * and the GSM alphabet both have converters. If they do not, every set is treated like IRA and
 * bytes pass through unchanged. present() turns stored bytes into the client's set via
 * decodeFrom's counterpart encodeTo. store() goes the other way, through decodeFrom, and then
 * re-encodes to the code page.
 */
#include "sim/charset.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace oxa::sim {

namespace {

// ICU's name of the GSM 7-bit default alphabet with its extension table, one septet a byte.
constexpr char GsmAlphabet[] = "gsm-03.38-2009";

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The text in `set`, as a string; nullopt when it is not text of that set.
std::optional<QString> decodeFrom(const QByteArray &text, const QByteArray &set) {
    // UCS2 text is hex, four digits for each UTF-16 unit, so "0041" gives 'A'. A length that is
    // not a multiple of four, or any non-hex digit, refuses the whole text.
    if (set == "UCS2") {
        if (text.size() % 4 != 0)
            return std::nullopt;
        QString decoded;
        decoded.reserve(text.size() / 4);
        for (qsizetype i = 0; i < text.size(); i += 4) {
            const QByteArray unit = text.mid(i, 4);
            if (!std::all_of(unit.begin(), unit.end(), isHexDigit))
                return std::nullopt;
            decoded.append(QChar(char16_t(unit.toUInt(nullptr, 16))));
        }
        return decoded;
    }
    if (set == "GSM") {
        // Septets only, and no escape left without the character it announces.
        qsizetype trailingEscapes = 0;
        // Counts the run of ESC bytes at the very end. An odd run means the last escape has no
        // character after it, so "A\x1b" is refused while a pair of escapes passes this check.
        while (trailingEscapes < text.size() && text[text.size() - 1 - trailingEscapes] == '\x1b')
            ++trailingEscapes;
        if (trailingEscapes % 2 != 0)
            return std::nullopt;
        QStringDecoder decoder(GsmAlphabet);
        const QString decoded = decoder.decode(text);
        // A decoder error or a replacement character both mean the bytes are not GSM text, so the
        // text is refused rather than stored with holes.
        if (decoder.hasError() || decoded.contains(QChar::ReplacementCharacter))
            return std::nullopt;
        return decoded;
    }
    // Every byte is a Latin-1 character, so this set never refuses.
    if (set == "8859-1")
        return QString::fromLatin1(text);
    // Any other name is refused; store() answers IRA before it gets here.
    return std::nullopt;
}

// Any set not named here takes the Latin-1 path at the end.
QByteArray encodeTo(const QString &text, const QByteArray &set) {
    // Each UTF-16 unit becomes four uppercase hex digits, zero-padded, so 'A' gives "0041".
    if (set == "UCS2") {
        QByteArray hex;
        hex.reserve(text.size() * 4);
        for (const QChar c : text)
            hex.append(QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper());
        return hex;
    }
    if (set == "GSM") {
        QStringEncoder encoder(GsmAlphabet);
        return encoder.encode(text);
    }
    // 8859-1: the encoder puts "?" for what Latin-1 cannot hold.
    QStringEncoder encoder(QStringEncoder::Latin1);
    return encoder.encode(text);
}

} // namespace

QByteArrayList ModuleCharset::names() {
    return {"GSM", "IRA", "8859-1", "UCS2"};
}

// All three converters must exist; without them accepts() takes only IRA, and present() and
// store() copy bytes unchanged.
ModuleCharset::ModuleCharset(const QByteArray &codePage) : m_codePage(codePage) {
    m_valid = QStringDecoder(codePage.constData()).isValid() &&
              QStringEncoder(codePage.constData()).isValid() && QStringDecoder(GsmAlphabet).isValid();
}

bool ModuleCharset::accepts(const QByteArray &set) const {
    if (set == "IRA")
        return true;
    // IRA is always accepted; the other names are accepted only with working converters.
    return m_valid && names().contains(set);
}

// Stored bytes are decoded from the code page and encoded into the client's set; with IRA, or
// without converters, they are returned as stored.
QByteArray ModuleCharset::present(const QByteArray &stored, const QByteArray &set) const {
    if (set == "IRA" || !m_valid)
        return stored;
    QStringDecoder decoder(m_codePage.constData());
    return encodeTo(decoder.decode(stored), set);
}

// Malformed means the text is not valid in the client's set; InvalidCharacters means it decoded
// but the code page cannot hold one of its characters. In both cases nothing is returned to store.
ModuleCharset::Stored ModuleCharset::store(const QByteArray &text, const QByteArray &set) const {
    if (set == "IRA" || !m_valid)
        return {text};
    const std::optional<QString> decoded = decodeFrom(text, set);
    if (!decoded)
        return {{}, Refusal::Malformed};
    QStringEncoder encoder(m_codePage.constData());
    QByteArray bytes = encoder.encode(*decoded);
    if (encoder.hasError())
        return {{}, Refusal::InvalidCharacters};
    return {bytes};
}

} // namespace oxa::sim
