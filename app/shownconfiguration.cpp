#include "app/shownconfiguration.h"

#include "app/params_phonebookgrid.h"
#include "app/params_widgets.h"
#include "params/keyentries.h"

#include <QLineEdit>
#include <QTableWidget>

namespace oxa {

ShownConfiguration shownConfiguration(const std::function<QObject *(const QString &)> &control,
                                      const CodePageCodec &codec) {
    ShownConfiguration shown;
    for (const char *key : kEditBoxKeys)
        if (const auto *box = qobject_cast<const QLineEdit *>(control(QLatin1String(key))))
            shown.keys << box->text();
    shown.settings = encodeParameters(readSettingsControls(widgetControlReader(control)), codec);
    const auto *grid = qobject_cast<const QTableWidget *>(control(QStringLiteral("PhoneBook1")));
    if (grid && !showsOnlyStandInRow(grid)) {
        const auto text = [grid](int row, int column) {
            const QTableWidgetItem *cell = grid->item(row, column);
            return cell ? cell->text() : QString();
        };
        for (int row = 0; row < grid->rowCount(); ++row)
            shown.rows.append({text(row, 0), text(row, 1)});
    }
    return shown;
}

} // namespace oxa
