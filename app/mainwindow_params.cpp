// Settings pages, parameter strings, phone-book page and configuration file.
#include "app/mainwindow.h"

#include "app/configurationdocument.h"
#include "app/savefilename.h"
#include "app/shownbytes.h"
#include "app/valuelistgrid.h"
#include "device/backup.h"
#include "device/writeplan.h"
#include "params/configurationfile.h"
#include "params/fieldcheck.h"
#include "params/parameterstrings.h"
#include "params/phonebookrows.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <cstdio>

namespace oxa {

namespace {

ValueListGrid *phoneBookGrid(const MainWindow &form) {
    return form.ctl<ValueListGrid>("PhoneBook1");
}

const QString ConfigurationFilter = QStringLiteral("OXA files (*.oxa)");

// The key values and phone-book rows shown, with `strings`, as a configuration file holds them.
ConfigurationContent contentShown(const UnitConfiguration &configuration, const ParameterStrings &strings) {
    ConfigurationContent content;
    for (std::size_t i = 0; i < kEditBoxKeys.size(); ++i)
        content.editBoxValues[i] = configuration.keyValue(int(i));
    content.strings = strings;
    content.rows = configuration.rows();
    return content;
}

QString loadRefusedDuringRead() {
    return MainWindow::tr(
        "Nothing was loaded: the unit is being read. Load the file when the read has finished.");
}

// One line per key value or row whose text holds a byte that would break the unit's command (the first
// 15). Parameter strings are left out: the settings pages encode them afresh for a write.
QString describeBreakingEntries(const ConfigurationLoad &load, const CodePageCodec &codec) {
    QStringList lines;
    int more = 0;
    const auto check = [&](const QByteArray &entry, CommandField field, const QByteArray &text) {
        const std::optional<char> byte = firstCommandBreakingByte(text);
        if (!byte)
            return;
        if (lines.size() < 15)
            lines << MainWindow::tr("- %1: its %2 holds %3")
                         .arg(codec.decode(entry), commandFieldName(field), describeBreakingByte(*byte));
        else
            ++more;
    };
    for (const LoadedKeyValue &value : load.editBoxValues)
        check(value.key, CommandField::Number, value.value);
    for (const PhoneBookRow &row : load.rows) {
        check(row.name + '=' + row.phone, CommandField::Name, row.name);
        check(row.name + '=' + row.phone, CommandField::Number, row.phone);
    }
    if (more > 0)
        lines << MainWindow::tr("- and %1 more").arg(more);
    return lines.join(QLatin1Char('\n'));
}

// One line per key row that repeats a key taken from an earlier line (the first 15).
QString describeRepeatedKeys(const QList<RepeatedKeyRow> &repeated) {
    QStringList lines;
    for (const RepeatedKeyRow &row : repeated.mid(0, 15))
        lines << MainWindow::tr("- line %1 (%2) repeats the key of line %3")
                     .arg(row.line)
                     .arg(QString::fromLatin1(row.name))
                     .arg(row.takenLine);
    if (repeated.size() > 15)
        lines << MainWindow::tr("- and %1 more").arg(repeated.size() - 15);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Parameter strings

void MainWindow::decodeSettings() {
    m_configuration.decodeSettings();
}

void MainWindow::encodeSettings() {
    m_configuration.encodeSettings(m_codePage);
}

// The grid and the key boxes follow the configuration by themselves; what else a change shows.
void MainWindow::connectConfiguration() {
    connect(&m_configuration, &UnitConfiguration::listingApplied, this, &MainWindow::showListing);
    // New rows: the first is the current one, as after loading a file.
    connect(&m_configuration, &UnitConfiguration::rowsReset, this, [this] {
        ValueListGrid *grid = phoneBookGrid(*this);
        if (grid->currentRow() < 0)
            grid->setCurrentCell(0, 0);
    });
}

void MainWindow::clearPhoneBook() {
    m_configuration.setRows({});
}

void MainWindow::appendPhoneBookRow(const QByteArray &name, const QByteArray &number) {
    // The entry is kept as the unit sent it, also a text holding "=", so that writing it back
    // stores the same text and number.
    QList<PhoneBookRow> rows = m_configuration.rows();
    rows.append(PhoneBookRow{name, number});
    m_configuration.setRows(rows);
}

QList<std::pair<QByteArray, QByteArray>> MainWindow::phoneBookRows() const {
    QList<std::pair<QByteArray, QByteArray>> rows;
    for (const PhoneBookRow &row : m_configuration.rows())
        rows.append({row.name, row.phone});
    // The stand-in row the grid shows for an empty phone book.
    if (rows.isEmpty())
        rows.append(std::pair<QByteArray, QByteArray>());
    return rows;
}

namespace {

bool rowIsEmpty(const UnitConfiguration &configuration, int row) {
    const PhoneBookRow &shown = configuration.rows().at(row);
    return shown.name.isEmpty() && shown.phone.isEmpty();
}

} // namespace

void MainWindow::insertPhoneBookRow() {
    ValueListGrid *grid = phoneBookGrid(*this);
    const int current = grid->currentRow();
    // The stand-in row of an empty grid is no row yet: the inserted row takes its place.
    const int rowCount = int(m_configuration.rows().size());
    const bool currentEmpty = current >= 0 && current < rowCount && rowIsEmpty(m_configuration, current);
    const std::optional<int> index = insertLineIndex(rowCount, current, currentEmpty);
    if (!index)
        return;
    const int column = std::max(grid->currentColumn(), 0);
    m_configuration.insertRow(*index, PhoneBookRow{});
    grid->setCurrentCell(*index, column);
}

void MainWindow::appendRowBelowLast() {
    ValueListGrid *grid = phoneBookGrid(*this);
    const int current = grid->currentRow();
    const int rowCount = int(m_configuration.rows().size());
    // The stand-in row counts as the empty row it shows.
    const bool currentEmpty = current >= 0 && (current >= rowCount || rowIsEmpty(m_configuration, current));
    const std::optional<int> index = appendLineIndex(grid->rowCount(), current, currentEmpty);
    if (!index)
        return;
    const int column = std::max(grid->currentColumn(), 0);
    m_configuration.insertRow(*index, PhoneBookRow{});
    grid->setCurrentCell(*index, column);
}

void MainWindow::deletePhoneBookRow() {
    ValueListGrid *grid = phoneBookGrid(*this);
    const std::optional<LineDeletion> deletion = deleteLine(grid->rowCount(), grid->currentRow());
    if (!deletion)
        return; // nothing to delete
    const int column = std::max(grid->currentColumn(), 0);
    // Deleting the stand-in row leaves it there: there is no row behind it.
    if (deletion->row < m_configuration.rows().size())
        m_configuration.removeRow(deletion->row);
    // With the last row gone, the stand-in row is the current one.
    grid->setCurrentCell(std::max(deletion->currentAfter, 0), column);
}

void MainWindow::findPhoneBookName() {
    ValueListGrid *grid = phoneBookGrid(*this);
    const QString wanted = ctl<QLineEdit>("FindN")->text();
    const QList<PhoneBookRow> &rows = m_configuration.rows();
    for (int row = 0; row < rows.size(); ++row) {
        if (phoneBookNameMatches(shownText(rows.at(row).name), rows.at(row).separator, wanted)) {
            showFindResult({});
            grid->setCurrentCell(row, 0);
            grid->setFocus();
            return;
        }
    }
    showFindResult(tr("No row is named \"%1\".").arg(wanted));
}

// Configuration file

void MainWindow::saveConfigurationFile() {
    saveConfiguration();
}

bool MainWindow::saveConfiguration() {
    const QString path =
        withFilterExtension(m_seams.dialogs->saveFileName(ConfigurationFilter), ConfigurationFilter);
    if (path.isEmpty())
        return false;
    // The parameter strings as held: the controls are not encoded for a file.
    const QString error = writeConfigurationFile(
        path, buildConfigurationFile(contentShown(m_configuration, m_configuration.strings())));
    if (!error.isEmpty()) {
        report(error);
        return false;
    }
    m_document->markFile(path);
    return true;
}

void MainWindow::keepUnsavedChangesAsBackup() {
    if (!m_document->hasUnsavedChanges())
        return;
    // The backup keeps the settings as the pages show them, the keypad's string included (as a row,
    // which loading takes as that string), so that nothing of what the user had is missing from it.
    const ParameterStrings shown = encodeParameters(m_configuration.settings(), m_codePage);
    QString error;
    QString path;
    try {
        ConfigurationContent content = contentShown(m_configuration, shown);
        content.rows.append(PhoneBookRow{"PARKEY", shown.parkey});
        const QString folder = QFileInfo(settingsPath()).absoluteDir().filePath(QStringLiteral("backups"));
        path = writeBackupFile(folder, buildConfigurationFile(content), QDateTime::currentDateTime(),
                               BackupsKept, &error, QStringLiteral("unsaved"));
    } catch (const UnencodableText &refused) {
        error = refused.text();
    }
    // Nobody is asked any more: standard error is where the words go.
    const QString words = path.isEmpty()
                              ? tr("The configuration shown had changes that were neither saved nor written, "
                                   "and they could not be kept: %1")
                                    .arg(error)
                              : tr("The configuration shown had changes that were neither saved nor written; "
                                   "they are kept in %1")
                                    .arg(QDir::toNativeSeparators(path));
    std::fprintf(stderr, "%s\n", qPrintable(words));
    std::fflush(stderr);
}

void MainWindow::loadConfigurationFile() {
    // A read under way would replace what the file put into the window, or mix with it.
    if (m_session && m_session->reading()) {
        report(loadRefusedDuringRead());
        return;
    }
    ValueListGrid *grid = phoneBookGrid(*this);
    // The first row is the current one before the file is chosen, and stays so after loading.
    const int column = std::max(grid->currentColumn(), 0);
    grid->setCurrentCell(0, column);
    if (!settleUnsavedChanges(tr("The configuration shown has changes that are neither saved to a file nor "
                                 "written to the unit. Save them before loading another file?")))
        return;
    const QString path = m_seams.dialogs->openFileName(ConfigurationFilter);
    if (path.isEmpty())
        return;
    loadConfiguration(path);
}

void MainWindow::loadConfiguration(const QString &path) {
    if (m_session && m_session->reading()) {
        report(loadRefusedDuringRead());
        return;
    }
    ValueListGrid *grid = phoneBookGrid(*this);
    const int column = std::max(grid->currentColumn(), 0);
    // The whole file is read and checked before anything in the window changes.
    const ConfigurationLoad load = readConfigurationFile(path);
    if (!load.error.isEmpty()) {
        report(load.error);
        return;
    }
    if (const QString refused = describeBreakingEntries(load, m_codePage); !refused.isEmpty()) {
        report(tr("Nothing was loaded from %1: some entries hold characters that the unit's commands cannot "
                  "carry:\n%2\nCorrect them in the file and load it again.")
                   .arg(QDir::toNativeSeparators(path), refused));
        return;
    }
    m_configuration.setRows(load.rows);
    grid->setCurrentCell(0, column);
    // The key boxes' filters apply to the loaded values as to typed ones (SettingsBinding).
    for (const LoadedKeyValue &value : load.editBoxValues)
        m_configuration.setKeyValue(editBoxKeyIndex(value.key), value.value);
    for (const LoadedParameter &parameter : load.parameters) {
        ParameterStrings strings = m_configuration.strings();
        strings[parameter.which] = parameter.value;
        m_configuration.setStrings(strings);
        decodeSettings();
    }
    if (!load.repeatedKeys.isEmpty())
        report(tr("%1 was loaded. It gives some keys more than once; the first line of a key is taken, and "
                  "each later one stays in the phone book as a row of its own, which a write to the unit "
                  "stores as an entry of that name:\n%2\nDelete those rows from the phone book if the unit "
                  "should not hold them.")
                   .arg(QDir::toNativeSeparators(path), describeRepeatedKeys(load.repeatedKeys)));
    m_document->markFile(path);
}

} // namespace oxa
