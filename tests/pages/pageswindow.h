/*
 * Builds a started main window for page tests and reads back everything its settings and
 * phone-book pages hold. The constructor can write a settings file into a temporary folder, then
 * creates the window on fake seams over that folder and starts it. The accessors find controls by
 * object name. `snapshot` joins edit-box texts, checked buttons, the other settings values, grid
 * rows, the current row and the four parameter strings into one list, so two lists can be compared
 * whole.
 */
#pragma once

// A started window for the settings and phone-book pages, and a readable picture of everything those
// pages hold, so that a test can say "nothing changed" or "exactly this changed".
#include "app/mainwindow.h"
#include "app/settingsbinding.h"
#include "app/valuelistgrid.h"
#include "params/keyentries.h"
#include "tests/support/fakeseams.h"

#include "tests/support/viewaccess.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSlider>

#include <QAbstractItemView>
#include <QTemporaryDir>
#include <memory>

namespace oxa::test {

struct PagesWindow {
    // `settings`: the settings file's content, if there is to be one.
    explicit PagesWindow(const QByteArray &settings = {}) {
        if (!settings.isEmpty()) {
            // The file is written before the window exists, so `start()` already sees it; if the
            // open fails, no file is written and the window starts without one.
            QFile file(folder.filePath(QStringLiteral("OXAset.ini")));
            if (file.open(QIODevice::WriteOnly))
                file.write(settings);
        }
        form = std::make_unique<MainWindow>(fakes.seams(), folder.filePath(QStringLiteral("OXAset")));
        form->start();
    }

    // `qobject_cast` gives null when no control has that name or it is not a line edit.
    QLineEdit *edit(const QString &name) const { return qobject_cast<QLineEdit *>(form->control(name)); }
    QAbstractButton *button(const QString &name) const {
        return qobject_cast<QAbstractButton *>(form->control(name));
    }
    ValueListGrid *grid() const { return form->ctl<ValueListGrid>("PhoneBook1"); }
    QString filePath(const QString &name) const { return folder.filePath(name); }

    void setStrings(const QByteArray &paroxa, const QByteArray &parrl1, const QByteArray &parrl2,
                    const QByteArray &parkey) {
        // The order paroxa, parrl1, parrl2, parkey matches the list `strings()` returns, so a
        // value read back can be passed straight in.
        form->configuration().setStrings({paroxa, parrl1, parrl2, parkey});
    }
    QByteArrayList strings() const {
        const ParameterStrings &held = form->configuration().strings();
        return {held.paroxa, held.parrl1, held.parrl2, held.parkey};
    }

    static QStringList settingsControlNames() {
        QStringList names;
        for (const SettingsBinding::SettingControl &bound : SettingsBinding::settingControls())
            names << bound.objectName;
        return names;
    }

    // Names of the settings buttons that are checked, in a fixed order.
    QStringList checkedButtons() const {
        QStringList names;
        for (const QString &name : settingsControlNames())
            if (QAbstractButton *b = button(name); b && b->isChecked())
                names << name;
        return names;
    }

    // The settings controls that are not buttons, as "name=value".
    QStringList settingsValues() const {
        QStringList values;
        for (const QString &name : settingsControlNames()) {
            QObject *control = form->control(name);
            if (auto *slider = qobject_cast<QSlider *>(control))
                values << name + '=' + QString::number(slider->value());
            else if (auto *combo = qobject_cast<QComboBox *>(control))
                values << name + '=' + QString::number(combo->currentIndex()) + ':' + combo->currentText();
            else if (auto *box = qobject_cast<QLineEdit *>(control))
                values << name + '=' + box->text();
        }
        return values;
    }

    QStringList gridLines() const {
        QStringList lines;
        for (int row = 0; row < rowCount(grid()); ++row)
            lines << cellText(grid(), row, 0) + '|' + cellText(grid(), row, 1);
        return lines;
    }

    // Everything the pages hold, for before/after comparisons.
    QStringList snapshot() const {
        QStringList all;
        for (const char *key : kEditBoxKeys)
            all << QLatin1String(key) + '=' + edit(QLatin1String(key))->text();
        for (int n = 1; n <= 7; ++n)
            all << "AABUTTON" + QString::number(n) + '=' + edit("AABUTTON" + QString::number(n))->text();
        all << checkedButtons() << settingsValues() << gridLines();
        // A grid with no current index gives -1 here.
        all << "current=" + QString::number(grid()->currentIndex().row());
        for (const QByteArray &s : strings())
            all << QString::fromLatin1(s);
        return all;
    }

    QTemporaryDir folder;
    FakeSeams fakes;
    // Members are destroyed in reverse order, so the window goes before the fakes and the folder
    // it uses.
    std::unique_ptr<MainWindow> form;
};

} // namespace oxa::test
