/*
 * Guards editor writes and supplies the refusal message shown when a check fails. Messages are
 * translated in the "MemoryEditors" context.
 */
#include "memories/editorchecks.h"

#include <QCoreApplication>

namespace oxa {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

QString tr(const char *text) {
    return QCoreApplication::translate("MemoryEditors", text);
}

} // namespace

bool isWritablePosition(const QByteArray &position) {
    // Exactly one character, '1' to '7'; "" and "10" fail.
    return position.size() == 1 && position.at(0) >= '1' && position.at(0) <= '7';
}

QString positionRefusal(const QString &position) {
    return tr("'%1' is not a position from 1 to 7; nothing was written.").arg(position);
}

bool isAccessListValue(const QByteArray &value) {
    // "**" and "07" pass; "7", "*5" and "ab" fail.
    return value == "**" || (value.size() == 2 && isDigit(value.at(0)) && isDigit(value.at(1)));
}

QString accessListRefusal(const QString &value) {
    return tr("'%1' is not a two-digit value or **; nothing was written.").arg(value);
}

} // namespace oxa
