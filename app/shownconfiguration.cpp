#include "app/shownconfiguration.h"

#include "app/params_widgets.h"
#include "params/keyentries.h"

#include <QLineEdit>

namespace oxa {

ShownConfiguration shownConfiguration(const std::function<QObject *(const QString &)> &control,
                                      const QList<PhoneBookRow> &rows, const CodePageCodec &codec) {
    ShownConfiguration shown;
    for (const char *key : kEditBoxKeys)
        if (const auto *box = qobject_cast<const QLineEdit *>(control(QLatin1String(key))))
            shown.keys << box->text();
    shown.settings = encodeParameters(readSettingsControls(widgetControlReader(control)), codec);
    for (const PhoneBookRow &row : rows)
        shown.rows.append({codec.decode(row.name), codec.decode(row.phone)});
    return shown;
}

} // namespace oxa
