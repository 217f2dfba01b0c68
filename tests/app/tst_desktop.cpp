// Desktop habits around the pages: keyboard shortcuts (named for screen readers), Find's answer, the
// title that names the file and marks unsaved changes, the last files on the PC column's Load, file
// dialogs that open where the user was, the question before unsaved changes are replaced or dropped,
// and the port in use named and offered again at the next start.
#include "app/configurationdocument.h"
#include "app/mainwindow.h"
#include "app/monitor.h"
#include "app/recentfilesmenu.h"
#include "settings/inifile.h"
#include "tests/support/fakeseams.h"
#include "tests/support/simwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace oxa;

namespace {

// Each file dialog the fakes answer records its filter, so tests tell which dialog was asked for
// by comparing the last recorded filter with these.
const QString ConfigurationFilter = QStringLiteral("OXA files (*.oxa)");
const QString MonitorFilter = QStringLiteral("Monitor files (*.mon)");

// Returns the whole file, or an empty array when it cannot be opened, so a missing file shows up
// as a failed contains() in the caller.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the folders on the way first, so names such as "sites/site1.oxa" work; a failed QVERIFY
// here returns only from this helper, while the failure is still recorded for the test.
void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A started, shown and active window in a folder of its own, with its settings file if given.
struct Desk {
    // With `shared`, Desks made one after another use one folder, so a later Desk finds the
    // settings and files an earlier one left there; without it each Desk works in `own`, which
    // goes away with it.
    explicit Desk(const QByteArray &settings = {}, const QString &exe = QStringLiteral("OXAset"),
                  QTemporaryDir *shared = nullptr)
        : dir(shared ? shared : &own), exeName(exe) {
        // The settings file is named after the program path handed to the window, `exe` plus
        // ".ini", and is written before the window is made and started.
        if (!settings.isEmpty())
            writeFile(dir->filePath(exe + ".ini"), settings);
        // The window gets the fakes' seams, so its dialogs, error messages and serial port all
        // land in `fakes`; `fakes` is declared before `form`, so it is destroyed after the window.
        form = std::make_unique<MainWindow>(fakes.seams(), dir->filePath(exe));
        // The spy exists before start(), so it catches the portPreferenceRead that starting emits;
        // lastPortIsOfferedAtTheNextStart expects exactly one.
        spy = std::make_unique<QSignalSpy>(form.get(), &MainWindow::portPreferenceRead);
        form->start();
        form->show();
        // The window is made active so that its shortcuts take the keys press() sends.
        QApplication::setActiveWindow(form.get());
    }
    template <class T> T *ctl(const char *name) const { return form->ctl<T>(name); }
    // Every file the tests make or ask for lies in the Desk's folder.
    QString path(const QString &name) const { return dir->filePath(name); }
    // A configuration file holding `admin1` in ADMIN1, and a phone-book row.
    QString configuration(const QString &name, const QByteArray &admin1 = "+420111") const {
        const QString file = path(name);
        // The lines end in "\r\n"; "Door=+420999" gives the phone book a row named Door, which the
        // Find test later looks for.
        writeFile(file, "ADMIN1=" + admin1 + "\r\nDoor=+420999\r\n");
        return file;
    }
    // Stop, its handshake and an empty read, as the unit answers them: the unit takes commands.
    void stopUnit() {
        // The fake port then delivers these lines in order, as the unit would answer the stop and
        // the read that follows it; afterwards the session must be in programming mode with no
        // read running, which the F5 test and the ReadUnit cases rely on.
        form->stopScript();
        for (const char *line : {"STOP\r\n", "OK\r\n", "[AT#SLED=1]=\r\n", "#SPN: Operator\r\n", "OK\r\n",
                                 "+CPBR: (1-250),40,18\r\n", "OK\r\n", "OK\r\n"})
            fakes.port.deliver(line);
        QCOMPARE(form->session().mode(), UnitMode::Programming);
        QVERIFY(!form->session().reading());
    }
    void load(const QString &file) {
        // The answer is queued first, because loadConfigurationFile asks the fake open dialog
        // right away.
        fakes.dialogs.openAnswers.enqueue(file);
        form->loadConfigurationFile();
    }
    // Lets the window finish what waits for the event loop (its title follows the changes so).
    QString title() {
        // The title is updated once the event loop turns, so reading windowTitle without this
        // could show the previous one.
        QCoreApplication::processEvents();
        return form->windowTitle();
    }
    void press(const QKeySequence &keys) {
        // Keys go to the focused widget, so handling that depends on focus (Enter in Find) takes
        // place; with no focus they go to the window. Only the first key of the sequence is sent,
        // enough for the one-key shortcuts used here.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(target, Qt::Key(keys[0].key()), keys[0].keyboardModifiers());
    }
    // The settings file as closing wrote it.
    std::unique_ptr<IniFile> settingsAfterClose() {
        // Closing writes the settings; they are read back from settingsPath into a fresh IniFile
        // that the caller owns.
        form->close();
        auto ini = std::make_unique<IniFile>();
        ini->load(form->settingsPath());
        return ini;
    }

    QTemporaryDir own;
    // Points at `own` or at the caller's folder, which must outlive the Desk.
    QTemporaryDir *dir;
    QString exeName;
    test::FakeSeams fakes;
    // Held by pointer so the window is made in the constructor body, after the settings file is
    // written.
    std::unique_ptr<MainWindow> form;
    std::unique_ptr<QSignalSpy> spy;
};

// What is done while changes may be unsaved, one per group of rows in
// unsavedChangesAreAskedAboutOnce.
enum class Trigger { Close, LoadFile, ReadUnit, StopUnit };

} // namespace

// Lets Trigger and UnsavedChoice be used as QTest data columns.
Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(UnsavedChoice)

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void fileShortcutsActAsTheButtons();
    void readShortcutActsOnlyWhenLoadMay();
    void ctrlFGoesToFindAndEnterFinds();
    void shortcutsAreNamedUnderTheHints_data();
    void shortcutsAreNamedUnderTheHints();
    void titleNamesTheFileAndMarksChanges_data();
    void titleNamesTheFileAndMarksChanges();
    void fileDialogsOpenInTheFolderUsedLast();
    void loadOffersTheLastFiveFiles();
    void unsavedChangesAreAskedAboutOnce_data();
    void unsavedChangesAreAskedAboutOnce();
    void everyKindOfChangeCounts_data();
    void everyKindOfChangeCounts();
    void readAndWriteLeaveNothingUnsaved();
    void portInUseIsNamed();
    void lastPortIsOfferedAtTheNextStart_data();
    void lastPortIsOfferedAtTheNextStart();
};

// Ctrl+O and Ctrl+S go through the same fake dialogs as the Load and Save buttons: the queued
// answer names the file each one uses.
void TestDesktop::fileShortcutsActAsTheButtons() {
    Desk d;
    const QString site = d.configuration("site1.oxa");
    d.fakes.dialogs.openAnswers.enqueue(site);
    d.press(QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(d.ctl<QLineEdit>("ADMIN1")->text(), QString("+420111"));

    d.ctl<QLineEdit>("ADMIN2")->setText("+420222");
    d.fakes.dialogs.saveAnswers.enqueue(d.path("site2.oxa"));
    d.press(QKeySequence(Qt::CTRL | Qt::Key_S));
    // ADMIN2, typed after loading, is in the file Ctrl+S saved, so saving writes the current boxes
    // and not just what was loaded.
    QVERIFY(readAll(d.path("site2.oxa")).contains("ADMIN2=+420222\r\n"));

    // Locked buttons take no keys: no dialog is asked.
    for (const char *button : {"Load", "Save"})
        d.ctl<QPushButton>(button)->setEnabled(false);
    // Each file dialog asked adds one entry to `filters`, so an unchanged count means neither key
    // opened a dialog.
    const qsizetype asked = d.fakes.dialogs.filters.size();
    d.press(QKeySequence(Qt::CTRL | Qt::Key_O));
    d.press(QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(d.fakes.dialogs.filters.size(), asked);
}

void TestDesktop::readShortcutActsOnlyWhenLoadMay() {
    Desk d;
    // Cleared so that only the bytes the key itself causes are compared.
    d.fakes.port.sent.clear();
    d.press(QKeySequence(Qt::Key_F5)); // the unit runs: Load is locked
    QCOMPARE(d.fakes.port.sentBytes(), QByteArray());
    d.stopUnit();
    d.fakes.port.sent.clear();
    d.press(QKeySequence(Qt::Key_F5));
    // Once stopped, F5 starts a read whose first command is AT#SPN.
    QCOMPARE(d.fakes.port.sentBytes(), QByteArray("AT#SPN\r\n"));
}

void TestDesktop::ctrlFGoesToFindAndEnterFinds() {
    Desk d;
    d.load(d.configuration("site1.oxa"));
    auto *pages = d.ctl<QTabWidget>("PageControl1");
    // Starts on another page, so the switch to PhoneBook can only come from Ctrl+F.
    pages->setCurrentWidget(d.ctl<QWidget>("TabSheet2"));
    d.press(QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(pages->currentWidget(), d.ctl<QWidget>("PhoneBook"));
    auto *find = d.ctl<QLineEdit>("FindN");
    QCOMPARE(QApplication::focusWidget(), find);

    auto *result = d.ctl<QLabel>("FindResult");
    QTest::keyClicks(find, "nobody");
    QTest::keyClick(find, Qt::Key_Return);
    QVERIFY(!result->isHidden());
    QCOMPARE(result->text(), QString("No row is named \"nobody\"."));
    // The name screen readers get equals the shown text, so the answer is read out as well as
    // shown.
    QCOMPARE(QAccessible::queryAccessibleInterface(result)->text(QAccessible::Name), result->text());
    QCOMPARE(QApplication::focusWidget(), find); // nothing found: the user goes on typing
    QCOMPARE(d.fakes.errors.messages, QStringList{});

    // Typing again takes the answer away; Enter on a name that is there goes to its row.
    find->clear();
    // Typed in upper case, yet Enter still reaches the row named "Door", so the match does not
    // depend on case; typing also hides the earlier answer.
    QTest::keyClicks(find, "DOOR");
    QVERIFY(result->isHidden());
    QTest::keyClick(find, Qt::Key_Return);
    auto *grid = d.ctl<QTableView>("PhoneBook1");
    // The grid's current row is the found one and focus moves there, away from the Find box.
    QCOMPARE(grid->currentIndex().siblingAtColumn(0).data().toString(), QString("Door"));
    QCOMPARE(QApplication::focusWidget(), grid);
}

// An empty hintKey means the control's hint is not looked for in the settings after closing; the
// Find box has no hint, so its tooltip must be empty and only the keys are checked.
void TestDesktop::shortcutsAreNamedUnderTheHints_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hintKey");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("keys");
    QTest::newRow("PC Load") << "Load"
                             << "Load"
                             << "Loading parameters from PC."
                             << "Ctrl+O";
    QTest::newRow("PC Save") << "Save"
                             << "Save"
                             << "Saving parameters to PC."
                             << "Ctrl+S";
    QTest::newRow("device Load") << "LoadOXA"
                                 << "LoadOXA"
                                 << "Loading parameters from OXA"
                                 << "F5";
    QTest::newRow("Find box") << "FindN"
                              << ""
                              << ""
                              << "Ctrl+F";
}

// Screen readers read the shortcut with the control's description, the pointer finds it under the
// hint; the hint itself, which closing writes back as a translatable text, stays as it was.
void TestDesktop::shortcutsAreNamedUnderTheHints() {
    QFETCH(QString, control);
    QFETCH(QString, hintKey);
    QFETCH(QString, hint);
    QFETCH(QString, keys);
    Desk d;
    auto *widget = d.ctl<QWidget>(control.toLatin1().constData());
    // The keys must appear after the hint in the accessible description, while the tooltip,
    // compared next, holds the hint alone.
    const QString description = QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    QVERIFY2(description.startsWith(hint), qPrintable(description));
    QVERIFY2(description.contains(keys), qPrintable(description));
    QCOMPARE(widget->toolTip(), hint);
    // Closing writes the hint under [Help] with the control's name as key, unchanged by the keys
    // added to the description.
    if (!hintKey.isEmpty())
        QCOMPARE(d.settingsAfterClose()->readString("Help", hintKey, {}), hint);
}

// The program name in the title follows the program file's name: "OXAset" shows as itself,
// "GSMQuend" as another name.
void TestDesktop::titleNamesTheFileAndMarksChanges_data() {
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("program");
    QTest::newRow("OXAset") << "OXAset"
                            << "OXAset";
    QTest::newRow("branded") << "GSMQuend"
                             << "GSM-Quendrill Set";
}

void TestDesktop::titleNamesTheFileAndMarksChanges() {
    QFETCH(QString, exe);
    QFETCH(QString, program);
    // No settings file: the title depends on the program name alone.
    Desk d({}, exe);
    auto *admin = d.ctl<QLineEdit>("ADMIN1");
    QCOMPARE(d.title(), program);
    admin->setText("+420555"); // no file yet: the title stays the program's
    QCOMPARE(d.title(), program);

    d.load(d.configuration("site1.oxa"));
    // With a file loaded, the title reads file name, an em dash, then the program name.
    QCOMPARE(d.title(), "site1.oxa \u2014 " + program);
    admin->setText("+420123");
    // An asterisk after the file name marks changes not yet saved.
    QCOMPARE(d.title(), "site1.oxa* \u2014 " + program);
    admin->setText("+420111"); // back to what the file holds
    // Typing the loaded value back clears the mark, so changes are measured against the file's
    // contents rather than counted as edits.
    QCOMPARE(d.title(), "site1.oxa \u2014 " + program);
    admin->setText("+420123");
    d.fakes.dialogs.saveAnswers.enqueue(d.path("site2.oxa"));
    d.form->saveConfigurationFile();
    // Saving under a new name shows that name, with no mark.
    QCOMPARE(d.title(), "site2.oxa \u2014 " + program);
}

// Each kind of file opens where it was last taken from or saved to, in this run and the next.
void TestDesktop::fileDialogsOpenInTheFolderUsedLast() {
    // One folder holds both runs, so the second Desk reads the settings the first wrote at
    // closing.
    QTemporaryDir shared;
    const QString sites = shared.filePath("sites");
    const QString logs = shared.filePath("logs");
    {
        Desk d({}, "OXAset", &shared);
        d.load(d.configuration("sites/site1.oxa"));
        // Nothing is remembered yet, so the first open dialog is given no folder.
        QCOMPARE(d.fakes.dialogs.folders.last(), QString());
        d.fakes.dialogs.saveAnswers.enqueue(logs + "/traffic.mon");
        QDir().mkpath(logs);
        d.form->saveMonitorLog();
        // No open answer is queued, so the dialog is cancelled; it still opened in the folder the
        // loaded file came from.
        d.form->loadConfigurationFile(); // cancelled
        QCOMPARE(d.fakes.dialogs.filters.last(), ConfigurationFilter);
        QCOMPARE(d.fakes.dialogs.folders.last(), sites);
        // The monitor log dialog opens where the last log went, separately from the configuration
        // files' folder.
        d.form->saveMonitorLog(); // cancelled
        QCOMPARE(d.fakes.dialogs.filters.last(), MonitorFilter);
        QCOMPARE(d.fakes.dialogs.folders.last(), logs);
        const auto ini = d.settingsAfterClose();
        // Closing writes each folder under [Folders], keyed by the file kind's extension.
        QCOMPARE(ini->readString("Folders", "oxa", {}), sites);
        QCOMPARE(ini->readString("Folders", "mon", {}), logs);
    }
    Desk next({}, "OXAset", &shared);
    next.fakes.dialogs.saveAnswers.enqueue({});
    next.form->saveConfigurationFile(); // cancelled
    // In the next run the save dialog for configurations starts in the folder loading used, so
    // open and save share one folder per kind.
    QCOMPARE(next.fakes.dialogs.folders.last(), sites);
}

void TestDesktop::loadOffersTheLastFiveFiles() {
    QTemporaryDir shared;
    {
        Desk d({}, "OXAset", &shared);
        auto *load = d.ctl<QPushButton>("Load");
        load->setFocus();
        // The Menu key on the focused Load button opens its list of recent files; with none, Load
        // has no menu.
        const auto menuKey = [load] { QTest::keyClick(load, Qt::Key_Menu); };
        menuKey();
        QVERIFY(!recentFilesMenuOf(load)); // no files yet: Load has no menu
        // Six files are loaded, each with its number in ADMIN1, so the list keeps the five newest
        // and drops site1.
        for (int n = 1; n <= 6; ++n)
            d.load(d.configuration(QStringLiteral("site%1.oxa").arg(n), QByteArray::number(n)));
        // Loading site3 again moves it to the top without a second entry.
        d.load(d.path("site3.oxa")); // again: it moves to the top, once
        load->setFocus();
        menuKey();
        QMenu *menu = recentFilesMenuOf(load);
        QVERIFY(menu && menu->isVisible());
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << action->text();
        const QString folder = QDir::toNativeSeparators(shared.path());
        // The menu holds "Open…", a separator with empty text, then the files newest first,
        // numbered with accelerators and followed by their folder in native separators.
        QCOMPARE(texts, (QStringList{"Open…", "", "&1 site3.oxa  \u2014  " + folder,
                                     "&2 site6.oxa  \u2014  " + folder, "&3 site5.oxa  \u2014  " + folder,
                                     "&4 site4.oxa  \u2014  " + folder, "&5 site2.oxa  \u2014  " + folder}));
        // Index 4 is "&3 site5.oxa" (0 is Open…, 1 the separator, 2 site3, 3 site6), so ADMIN1
        // becomes "5" and site5 moves to the top.
        menu->actions().at(4)->trigger();
        menu->close();
        QCOMPARE(d.ctl<QLineEdit>("ADMIN1")->text(), QString("5"));
        QCOMPARE(d.title(), QString("site5.oxa \u2014 OXAset"));
        // A file that went away is said so and taken off the list.
        QFile::remove(d.path("site2.oxa"));
        // Shift+F10 opens the same menu as the Menu key.
        QTest::keyClick(load, Qt::Key_F10, Qt::ShiftModifier);
        menu = recentFilesMenuOf(load);
        QVERIFY(menu && menu->isVisible());
        // The list is now site5, site3, site6, site4, site2, so the last entry is the removed
        // site2: one error names it and it leaves the list, keeping four.
        menu->actions().last()->trigger();
        menu->close();
        QCOMPARE(d.fakes.errors.messages.size(), 1);
        QVERIFY(d.fakes.errors.messages.first().contains("site2.oxa"));
        QCOMPARE(d.form->document()->recentFiles().size(), 4);
        QCOMPARE(d.form->document()->recentFiles().first(), d.path("site5.oxa"));
        // "Open…" is the button's own action, the file dialog.
        QTest::keyClick(load, Qt::Key_Menu);
        const qsizetype dialogs = d.fakes.dialogs.filters.size();
        // The first entry, "Open…", asks the configuration file dialog, as the button itself does.
        recentFilesMenuOf(load)->actions().first()->trigger();
        QCOMPARE(d.fakes.dialogs.filters.size(), dialogs + 1);
        QCOMPARE(d.fakes.dialogs.filters.last(), ConfigurationFilter);
        d.form->close();
    }
    Desk next({}, "OXAset", &shared);
    // The next run gets the list back in the same order, without site2.
    QCOMPARE(next.form->document()->recentFiles(),
             (QStringList{next.path("site5.oxa"), next.path("site3.oxa"), next.path("site6.oxa"),
                          next.path("site4.oxa")}));
}

// For each trigger: nothing changed goes on without a question; Save writes the file and goes on;
// Discard goes on without saving; Cancel stops.
void TestDesktop::unsavedChangesAreAskedAboutOnce_data() {
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QList<UnsavedChoice>>("answers");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saved");
    const std::pair<Trigger, const char *> triggers[] = {{Trigger::Close, "closing"},
                                                         {Trigger::LoadFile, "loading a file"},
                                                         {Trigger::ReadUnit, "reading the unit"},
                                                         {Trigger::StopUnit, "stopping the unit"}};
    for (const auto &[trigger, name] : triggers) {
        QTest::addRow("%s, nothing changed", name)
            << trigger << false << QList<UnsavedChoice>{} << true << false;
        QTest::addRow("%s, save", name) << trigger << true << QList{UnsavedChoice::Save} << true << true;
        QTest::addRow("%s, discard", name)
            << trigger << true << QList{UnsavedChoice::Discard} << true << false;
        QTest::addRow("%s, cancel", name)
            << trigger << true << QList{UnsavedChoice::Cancel} << false << false;
    }
    // Save is chosen but no save answer is queued, so the save dialog is cancelled and closing
    // stops.
    QTest::newRow("closing, save cancelled in its dialog")
        << Trigger::Close << true << QList{UnsavedChoice::Save} << false << false;
}

void TestDesktop::unsavedChangesAreAskedAboutOnce() {
    QFETCH(Trigger, trigger);
    QFETCH(bool, changed);
    QFETCH(QList<UnsavedChoice>, answers);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    Desk d;
    // The unit is stopped first, since a read is started only while the unit takes commands.
    if (trigger == Trigger::ReadUnit)
        d.stopUnit();
    d.load(d.configuration("site1.oxa"));
    const QString other = d.configuration("other.oxa", "+420777");
    if (changed)
        d.ctl<QLineEdit>("ADMIN1")->setText("+420123");
    for (UnsavedChoice answer : answers)
        d.fakes.dialogs.unsavedAnswers.enqueue(answer);
    // A save answer is queued only where the row expects kept.oxa to be written.
    if (saved)
        d.fakes.dialogs.saveAnswers.enqueue(d.path("kept.oxa"));
    // Cleared so the ReadUnit case sees only the bytes its own read sends.
    d.fakes.port.sent.clear();

    bool wentOn = false;
    switch (trigger) {
    case Trigger::Close:
        // close() returns whether the window closed, and its visibility must agree.
        wentOn = d.form->close();
        QCOMPARE(d.form->isVisible(), !wentOn);
        break;
    case Trigger::LoadFile:
        d.load(other);
        wentOn = d.ctl<QLineEdit>("ADMIN1")->text() == "+420777";
        // After Cancel the open answer stays queued, showing no file dialog was asked.
        QCOMPARE(d.fakes.dialogs.openAnswers.isEmpty(), wentOn); // no file dialog after Cancel
        break;
    case Trigger::ReadUnit:
        d.form->readUnit();
        wentOn = d.fakes.port.sentBytes() == "AT#SPN\r\n";
        break;
    case Trigger::StopUnit:
        d.form->stopScript();
        // Stopping counts as having gone on when the fake port's DTR line is set.
        wentOn = d.fakes.port.dtr();
        break;
    }
    QCOMPARE(wentOn, goesOn);
    // One question when something changed, whatever the answer, and none otherwise; each trigger
    // asks once, not once per step.
    QCOMPARE(d.fakes.dialogs.unsavedQuestions.size(), changed ? 1 : 0);
    QCOMPARE(QFile::exists(d.path("kept.oxa")), saved);
    if (saved)
        QVERIFY(readAll(d.path("kept.oxa")).contains("ADMIN1=+420123\r\n"));
}

void TestDesktop::everyKindOfChangeCounts_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("key box") << "ADMIN7";
    QTest::newRow("setting") << "RelCam1";
    QTest::newRow("phone-book name") << "row name";
    QTest::newRow("phone-book row added") << "row added";
    QTest::newRow("phone-book row deleted") << "row deleted";
}

// Keys, settings and rows all count; selecting a page or typing into Find does not.
void TestDesktop::everyKindOfChangeCounts() {
    QFETCH(QString, what);
    Desk d;
    d.load(d.configuration("site1.oxa"));
    // Choosing a page and typing into Find come before the check that nothing is unsaved, so
    // neither may count as a change.
    d.ctl<QTabWidget>("PageControl1")->setCurrentIndex(2);
    d.ctl<QLineEdit>("FindN")->setText("Door");
    QVERIFY(!d.form->document()->hasUnsavedChanges());
    auto *grid = d.ctl<QTableView>("PhoneBook1");
    if (what == "ADMIN7")
        d.ctl<QLineEdit>("ADMIN7")->setText("5");
    else if (what == "RelCam1")
        d.ctl<QAbstractButton>("RelCam1")->setChecked(true);
    else if (what == "row name")
        grid->model()->setData(grid->model()->index(0, 0), "Gate");
    else if (what == "row added")
        d.form->insertPhoneBookRow();
    else
        d.form->deletePhoneBookRow();
    QVERIFY(d.form->document()->hasUnsavedChanges());
    // Each kind of change also marks the title.
    QCOMPARE(d.title(), QString("site1.oxa* \u2014 OXAset"));
}

// What was read from the unit, or written to it and read back, is nothing to ask about.
void TestDesktop::readAndWriteLeaveNothingUnsaved() {
    test::SimWindow w;
    w.form.start();
    w.settle();
    // After stopping and reading, the phone book holds more than one row and nothing counts as
    // unsaved.
    w.stopAndRead();
    QVERIFY(w.form.phoneBookRows().size() > 1);
    QVERIFY(!w.form.document()->hasUnsavedChanges());
    w.form.ctl<QLineEdit>("ADMIN3")->setText("+420333");
    QVERIFY(w.form.document()->hasUnsavedChanges());
    // Writing the whole unit asks for confirmation, answered yes here.
    w.dialogs.confirmAnswers.enqueue(true);
    w.form.writeWholeUnit();
    w.settle();
    QCOMPARE(w.errors.messages, QStringList{});
    QCOMPARE(w.form.ctl<QLineEdit>("ADMIN3")->text(), QString("+420333"));
    // After the write and settling, the typed value is kept and nothing is unsaved, so closing
    // asks no question.
    QVERIFY(!w.form.document()->hasUnsavedChanges());
    QVERIFY(w.form.close());
    QCOMPARE(w.dialogs.unsavedQuestions, QStringList{});
}

void TestDesktop::portInUseIsNamed() {
    Desk d;
    const QStringList lines = d.form->monitor()->lines();
    // The first monitor line names the fake port's path and description, as the status bar's
    // tooltip does.
    QCOMPARE(lines.value(0), QString("Serial port /dev/ttyUSB0 (USB serial adapter) opened."));
    QCOMPARE(d.form->statusBar()->toolTip(),
             QString("Serial port in use: /dev/ttyUSB0 (USB serial adapter)"));
    // When the port is lost, the tooltip says no port is open and names the line that was lost.
    emit d.fakes.port.lost(QStringLiteral("The serial port /dev/ttyUSB0 stopped working."));
    QCOMPARE(d.form->statusBar()->toolTip(),
             QString("No serial port is open: the line to /dev/ttyUSB0 was lost."));
}

// [Port] Last, when present, is offered before [Form] Port; with neither, an empty name is
// offered.
void TestDesktop::lastPortIsOfferedAtTheNextStart_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("offered");
    QTest::newRow("nothing known") << QByteArray() << "";
    QTest::newRow("the settings' port") << QByteArray("[Form]\nPort=3\n") << "3";
    QTest::newRow("the last port opened")
        << QByteArray("[Form]\nPort=3\n[Port]\nLast=/tmp/oxa-unit\n") << "/tmp/oxa-unit";
}

void TestDesktop::lastPortIsOfferedAtTheNextStart() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, offered);
    Desk d(settings);
    // Starting emits the preference once, carrying the offered port.
    QCOMPARE(d.spy->size(), 1);
    QCOMPARE(d.spy->first().first().toString(), offered);
    const auto ini = d.settingsAfterClose();
    // Closing records the port actually opened as [Port] Last, whatever was offered.
    QCOMPARE(ini->readString("Port", "Last", {}), QString("/dev/ttyUSB0"));
    // [Form] Port stays as read, and is not written when the settings lacked it.
    QCOMPARE(ini->readString("Form", "Port", "(none)"), settings.contains("Port=3") ? "3" : "(none)");
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
