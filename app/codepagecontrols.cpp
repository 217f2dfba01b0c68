/*
 * Builds the object names under which the layout creates the access-code page controls and by
 * which the window finds them again. Both sides must use these functions for the names to agree.
 */
#include "app/codepagecontrols.h"

namespace oxa {

const char *codeListName(CodeList list) {
    switch (list) {
    case CodeList::M1Acces:
        return "M1Acces";
    case CodeList::FromM2:
        return "FromM2";
    case CodeList::FromD2:
        return "FromD2";
    case CodeList::ToM2:
        return "ToM2";
    case CodeList::ToD2:
        return "ToD2";
    case CodeList::FromM3:
        return "FromM3";
    case CodeList::FromD3:
        return "FromD3";
    case CodeList::M3Acces:
        return "M3Acces";
    case CodeList::FromHours:
        return "FromHours";
    case CodeList::ToHours:
        return "ToHours";
    case CodeList::M4Acces:
        return "M4Acces";
    }
    // Reached only for a value outside the enumeration, which gets an empty name.
    return "";
}

QString codePageName(int mode) {
    return QStringLiteral("M%1").arg(mode);
}
QString codeEditName(int mode) {
    return QStringLiteral("CodeM%1").arg(mode);
}
QString codeLabelName(int mode) {
    return QStringLiteral("LabelCodeM%1").arg(mode);
}
// Mode and relay are inserted in that order, so relayButtonName(2, 1) gives "M2Rel1"; no range is
// checked here.
QString relayButtonName(int mode, int relay) {
    return QStringLiteral("M%1Rel%2").arg(mode).arg(relay);
}
QString smsBoxName(int mode) {
    return QStringLiteral("M%1SMS").arg(mode);
}
QString writeCodeButtonName(int mode) {
    return QStringLiteral("WriteCode%1").arg(mode);
}

// A name's position is its day's place in the week, with Monday at 0 and Sunday at 6.
QList<QString> dayBoxNames() {
    return {QStringLiteral("Po"), QStringLiteral("Ut"), QStringLiteral("St"), QStringLiteral("Ct"),
            QStringLiteral("Pa"), QStringLiteral("So"), QStringLiteral("Ne")};
}

} // namespace oxa
