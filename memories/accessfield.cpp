/*
 * Builds and parses the access field of code entries, and the drop-down lists of the mode pages.
 * encodeAccessField joins the relay digit, the mode and that mode's fields with "#", ending with
 * the SMS flag. decodeCodeNode goes the other way: it reads the mode digit after the first "#",
 * then the relay digit, the weekday flags and each list value at the fixed character positions
 * from listFieldsOfMode. Every position after a list value assumes that value takes exactly two
 * characters. chooseCodeListItem relies on a two-digit value's number being its item index.
 */
#include "memories/accessfield.h"

#include "memories/integertext.h"
#include "memories/nodetext.h"

namespace oxa {

namespace {

const QByteArray star = "**";

// Pads each number from first to last, inclusive, to two characters: twoDigitItems(0, 2) gives
// "00", "01", "02".
QList<QByteArray> twoDigitItems(int first, int last) {
    QList<QByteArray> items;
    for (int value = first; value <= last; ++value)
        items.append(QByteArray::number(value).rightJustified(2, '0'));
    return items;
}

QByteArray flag(bool on) {
    return on ? "1" : "0";
}

// Character `position` (numbered from 1) and the ones after it, as far as the field reaches.
QByteArray fieldAt(const QByteArray &field, int position, int length) {
    // mid clamps at the end of the field, so a short field gives a shorter or empty piece.
    // fieldAt("1#1#1111100#05#0", 13, 2) gives "05".
    return field.mid(position - 1, length);
}

struct ListField {
    CodeList list;
    int position; // of the two characters, numbered from 1
};

// Positions assume a one-character relay digit. In "2#2#0301#0615#1", 5 is "03", 7 is "01", 10 is
// "06" and 12 is "15". Mode 0 and unknown modes have no lists.
QList<ListField> listFieldsOfMode(int mode) {
    switch (mode) {
    case 1:
        return {{CodeList::M1Acces, 13}};
    case 2:
        return {{CodeList::FromM2, 5}, {CodeList::FromD2, 7}, {CodeList::ToM2, 10}, {CodeList::ToD2, 12}};
    case 3:
        return {{CodeList::FromM3, 5}, {CodeList::FromD3, 7}, {CodeList::M3Acces, 10}};
    case 4:
        return {{CodeList::FromHours, 5}, {CodeList::ToHours, 8}, {CodeList::M4Acces, 11}};
    default:
        return {};
    }
}

} // namespace

QList<QByteArray> codeListItems(CodeListKind kind) {
    switch (kind) {
    case CodeListKind::Access:
        // Putting "**" first makes item index equal the value's number. For hours, "**" comes
        // after "23", at index 24.
        return QList<QByteArray>{star} + twoDigitItems(1, 99);
    case CodeListKind::Month:
        return QList<QByteArray>{star} + twoDigitItems(1, 12);
    case CodeListKind::Day:
        return QList<QByteArray>{star} + twoDigitItems(1, 31);
    case CodeListKind::Hour:
        return twoDigitItems(0, 23) + QList<QByteArray>{star};
    }
    return {};
}

int starItem(CodeListKind kind) {
    return kind == CodeListKind::Hour ? 24 : 0;
}

int initialItem(CodeListKind kind) {
    return kind == CodeListKind::Access ? 0 : 1;
}

ListChoice chooseCodeListItem(CodeListKind kind, const QByteArray &value, const CodePageCodec &codec) {
    const QList<QByteArray> items = codeListItems(kind);
    ListChoice choice;
    // The index starts at the "**" item; any other value replaces it with its parsed number.
    int index = starItem(kind);
    if (value != star) {
        const std::optional<int> number = integerFromText(value);
        if (!number) {
            choice.error = notAnIntegerMessage(value, codec);
            return choice;
        }
        index = *number;
    }
    // A negative index or one past the list selects nothing. The day list holds 32 items, so "31"
    // selects "31" but "32" selects nothing.
    if (index >= 0 && index < items.size()) {
        choice.index = index;
        choice.text = items.at(index);
    }
    return choice;
}

CodeListKind codeListKind(CodeList list) {
    switch (list) {
    case CodeList::M1Acces:
    case CodeList::M3Acces:
    case CodeList::M4Acces:
        return CodeListKind::Access;
    case CodeList::FromM2:
    case CodeList::ToM2:
    case CodeList::FromM3:
        return CodeListKind::Month;
    case CodeList::FromD2:
    case CodeList::ToD2:
    case CodeList::FromD3:
        return CodeListKind::Day;
    case CodeList::FromHours:
    case CodeList::ToHours:
        return CodeListKind::Hour;
    }
    // Reached only for a value outside the enumerators.
    return CodeListKind::Access;
}

QList<CodeList> codeListsOfMode(int mode) {
    QList<CodeList> lists;
    for (const ListField &field : listFieldsOfMode(mode))
        lists.append(field.list);
    return lists;
}

QByteArray codePreviewLabel(const QByteArray &code) {
    return "(C" + code + "C)";
}
QByteArray initialCodeLabel() {
    return "C";
}

QByteArray relayDigit(bool firstRelay, bool secondRelay) {
    // Both buttons on give "3".
    return QByteArray::number((firstRelay ? 1 : 0) + (secondRelay ? 2 : 0));
}

QByteArray encodeAccessField(const CodePage &page) {
    // A mode-1 page with the first relay, Monday to Friday, access "05" and SMS off gives
    // "1#1#1111100#05#0". Mode 0 and modes outside 1 to 4 return after the mode digit, as "0#0",
    // with no SMS flag.
    QByteArray field = relayDigit(page.firstRelay, page.secondRelay) + '#' + QByteArray::number(page.mode);
    switch (page.mode) {
    case 1: {
        QByteArray days;
        for (bool day : page.days)
            days += flag(day);
        field += '#' + days + '#' + page.access;
        break;
    }
    case 2:
        field += '#' + page.fromMonth + page.fromDay + '#' + page.toMonth + page.toDay;
        break;
    case 3:
        field += '#' + page.fromMonth + page.fromDay + '#' + page.access;
        break;
    case 4:
        field += '#' + page.fromHour + '#' + page.toHour + '#' + page.access;
        break;
    default:
        return field;
    }
    return field + '#' + flag(page.sms);
}

DecodedCode decodeCodeNode(const QByteArray &nodeText, const CodePageCodec &codec) {
    DecodedCode decoded;
    const qsizetype hash = nodeText.indexOf('#');
    // Only the single character after the first "#" is the mode; with no "#" the mode text is
    // empty.
    const QByteArray modeText = hash < 0 ? QByteArray() : nodeText.mid(hash + 1, 1);
    const std::optional<int> mode = integerFromText(modeText);
    if (!mode) {
        decoded.error = notAnIntegerMessage(modeText, codec);
        return decoded;
    }
    // A mode outside 0 to 4 stops decoding before the code, relay and lists are set.
    if (*mode < 0 || *mode >= codeModeCount) {
        decoded.page = -1;
        return decoded;
    }
    decoded.page = *mode;
    decoded.code = nodeCode(nodeText);

    const QByteArray field = nodeAccessField(nodeText);
    // Only a leading '1' or '2' sets the relay; a '3' leaves it at 0.
    if (field.startsWith('1'))
        decoded.relay = 1;
    else if (field.startsWith('2'))
        decoded.relay = 2;

    if (*mode == 1) {
        std::array<bool, 7> days{};
        // Weekday flags sit at positions 5 to 11, Monday first; a missing character reads as off.
        for (int day = 0; day < 7; ++day)
            days[day] = fieldAt(field, 5 + day, 1) == "1";
        decoded.days = days;
    }
    // The first list value that is not a number stops decoding. The lists before it stay, and sms
    // stays unset.
    for (const ListField &listField : listFieldsOfMode(*mode)) {
        const ListChoice choice =
            chooseCodeListItem(codeListKind(listField.list), fieldAt(field, listField.position, 2), codec);
        if (!choice.error.isEmpty()) {
            decoded.error = choice.error;
            return decoded;
        }
        decoded.lists.append({listField.list, choice});
    }
    // The SMS flag is the field's last character; mode 0 leaves sms unset.
    if (*mode != 0)
        decoded.sms = field.endsWith('1');
    return decoded;
}

} // namespace oxa
