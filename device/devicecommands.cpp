/*
 * Builds the AT command lines sent to the module, each ending in CR LF. Fixed commands go through
 * line(). Commands that carry outside text (a number, name, file name or whole command) go through
 * build(), which refuses a field holding CR or LF and names that field in Command::refused, so no
 * field can start a second command on the line. commandFieldName gives the word to show for a
 * refused field.
 */
#include "device/devicecommands.h"

#include <initializer_list>
#include <utility>

namespace oxa {

QString commandFieldName(CommandField field) {
    switch (field) {
    case CommandField::Number:
        return QStringLiteral("number");
    case CommandField::Name:
        return QStringLiteral("name");
    case CommandField::FileName:
        return QStringLiteral("file name");
    case CommandField::CommandText:
        return QStringLiteral("command");
    case CommandField::None:
        break;
    }
    // CommandField::None, the fixed text, has no name and yields an empty string.
    return QString();
}

bool hasLineBreak(QByteArrayView field) {
    return field.contains('\r') || field.contains('\n');
}

namespace at {

namespace {

const QByteArrayView Crlf("\r\n");

QByteArray line(QByteArrayView text) {
    QByteArray result;
    // Two extra bytes for the CR LF appended below.
    result.reserve(text.size() + 2);
    result.append(text).append(Crlf);
    return result;
}

// Joins the pieces into one command line, unless a text field holds a line break.
Command build(std::initializer_list<std::pair<CommandField, QByteArrayView>> pieces) {
    Command command;
    // Starts at 2 for the closing CR LF. Every piece is checked before anything is appended, so a
    // refused command returns with an empty line.
    qsizetype size = 2;
    for (const auto &[field, text] : pieces) {
        // Literal pieces are not checked; only fields taken from outside text are.
        if (field != CommandField::None && hasLineBreak(text)) {
            command.refused = field;
            return command;
        }
        size += text.size();
    }
    command.line.reserve(size);
    for (const auto &piece : pieces)
        command.line.append(piece.second);
    command.line.append(Crlf);
    return command;
}

// Marks the fixed pieces of a command, which build() never checks for line breaks.
constexpr auto Literal = CommandField::None;

} // namespace

QByteArray echoOff() {
    return line("ATE0");
}
QByteArray identify() {
    return line("AT+CGMI");
}
QByteArray operatorName() {
    return line("AT#SPN");
}
QByteArray echoOffOperatorName() {
    return line("ATE0;#SPN");
}
QByteArray phoneBookRange() {
    return line("AT+CPBR=?");
}
QByteArray readEntries(int simSize) {
    // For simSize 250 this sends "AT+CPBR=1,250\r\n", the whole range in one read.
    return line("AT+CPBR=1," + QByteArray::number(simSize));
}
QByteArray deleteEntry(int index) {
    // An index with no number or name clears that entry, e.g. "AT+CPBW=3\r\n".
    return line("AT+CPBW=" + QByteArray::number(index));
}
QByteArray attention() {
    return line("AT");
}
QByteArray signalQuality() {
    return line("AT+CSQ");
}
QByteArray serialNumber() {
    return line("AT#CGSN");
}
QByteArray reboot() {
    return line("AT#REBOOT");
}
QByteArray selectDefaultScript() {
    return line("AT#ESCRIPT=oxa.pyo");
}

// writeEntry(5, "+4912", "ANNA") gives "AT+CPBW=5,+4912,,ANNA\r\n"; the empty field between the
// two commas is the number's type.
Command writeEntry(int index, QByteArrayView number, QByteArrayView name) {
    const QByteArray indexText = QByteArray::number(index);
    return build({{Literal, "AT+CPBW="},
                  {Literal, indexText},
                  {Literal, ","},
                  {CommandField::Number, number},
                  {Literal, ",,"},
                  {CommandField::Name, name}});
}

Command writeNewEntry(QByteArrayView number, QByteArrayView name) {
    // With no index the module chooses the entry: "AT+CPBW=,+4912,,ANNA\r\n".
    return build({{Literal, "AT+CPBW=,"},
                  {CommandField::Number, number},
                  {Literal, ",,"},
                  {CommandField::Name, name}});
}

Command selectScript(QByteArrayView name) {
    return build({{Literal, "AT#ESCRIPT="}, {CommandField::FileName, name}});
}

Command writeScript(QByteArrayView name, qint64 size) {
    // The size is formatted from a number and so is passed as a literal, unchecked.
    const QByteArray sizeText = QByteArray::number(size);
    return build(
        {{Literal, "AT#WSCRIPT="}, {CommandField::FileName, name}, {Literal, ","}, {Literal, sizeText}});
}

Command sendFile(QByteArrayView name, qint64 size) {
    const QByteArray sizeText = QByteArray::number(size);
    return build(
        {{Literal, "AT#ASEND="}, {CommandField::FileName, name}, {Literal, ","}, {Literal, sizeText}});
}

Command deleteScript(QByteArrayView name) {
    return build({{Literal, "AT#DSCRIPT="}, {CommandField::FileName, name}});
}

Command freeCommand(QByteArrayView text) {
    // The whole text is one field, so a line break anywhere in it refuses the command as
    // CommandText.
    return build({{CommandField::CommandText, text}});
}

} // namespace at

} // namespace oxa
