// Start-up and shutdown: branding by file name, the settings file, the first commands to the unit.
#include "app/branding.h"
#include "app/mainwindow.h"
#include "app/monitor.h"
#include "settings/formsettings.h"
#include "settings/inifile.h"
#include "tests/support/fakeseams.h"
#include "tests/support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace oxa;

namespace {

// Every picture a branding can show. Each one is checked to be shown exactly when the row lists
// it, so a picture missing here goes unchecked.
const QStringList AllPictures = {"OXA1",     "OXA2",     "Sipka1",   "OXAF1",     "OXAF2",
                                 "Sipkaf1",  "OXAL1",    "OXAL2",    "OXAPanel1", "OXAPanel2",
                                 "SipkaPA1", "SipkaPB2", "SipkaPA2", "Image3"};

// Returns false when no control has that name or it is not a widget. isHidden looks only at the
// widget's own hidden state, so the answer does not depend on whether the window itself is on
// screen.
bool shown(MainWindow &form, const QString &name) {
    auto *widget = qobject_cast<QWidget *>(form.control(name));
    return widget && !widget->isHidden();
}

// Looks the page up by its widget in the OXAtyp tab widget and asks whether that tab is visible,
// not whether the page widget is.
bool tabShown(MainWindow &form, const char *page) {
    auto *tabs = form.ctl<QTabWidget>("OXAtyp");
    return tabs->isTabVisible(tabs->indexOf(form.ctl<QWidget>(page)));
}

// A window started as the executable `name` in a fresh folder, with an optional settings file.
struct StartedWindow {
    // A null settings value, the default {}, writes no file. An empty but non-null array would
    // write an empty one. cancelPort makes the fake port refuse to open.
    explicit StartedWindow(const QString &name, const QByteArray &settings = {}, bool cancelPort = false) {
        const QString exe = folder.filePath(name);
        if (!settings.isNull()) {
            // The .ini path is the executable path with its extension replaced. The extension is
            // cut only when the last dot comes after the last slash. Example: folder/OXAset.exe
            // gives folder/OXAset.ini, and folder/OXAset gives folder/OXAset.ini, so a dot in a
            // folder name is never taken as the extension.
            QFile file(
                exe.left(exe.lastIndexOf('.') > exe.lastIndexOf('/') ? exe.lastIndexOf('.') : exe.size()) +
                ".ini");
            file.open(QIODevice::WriteOnly);
            file.write(settings);
        }
        // This must be set before the window is built and started, because start is where the port
        // is opened.
        fakes.port.refuseOpen = cancelPort;
        // The QFile above went out of scope at the end of its block, so the settings are flushed
        // and closed before the window reads them.
        form = std::make_unique<MainWindow>(fakes.seams(), exe);
        form->start();
    }
    // Closing the window is what writes the settings. The file is read from the path the window
    // reports, so a fallback location is followed too.
    QByteArray settingsAfterClose() {
        form->close();
        QFile file(form->settingsPath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Members are destroyed in reverse order. The window goes first, then the fakes whose seams it
    // uses, and the folder is removed last.
    QTemporaryDir folder;
    test::FakeSeams fakes;
    std::unique_ptr<MainWindow> form;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void brandingByFileName_data();
    void brandingByFileName();
    void brandingShowsOneFrontPerPage();
    void firstRunWritesEverySettingsKey();
    void storedTextsWinOverDefaults();
    void settingsInAnEightBitCodePageKeepTheirBytes();
    void quotedAndRepeatedKeysSurviveShutdown();
    void formSectionOptions_data();
    void formSectionOptions();
    void windowPlacement_data();
    void windowPlacement();
    void startupSendsEchoOffPausesThenIdentifies();
    void cancelledPortChoiceEndsStartupEarly();
    void unwritableFolderFallsBackToUserFolder();
    void unwritableSettingsBesideAreReadAndSavedToUserFolder();
    void brandedCopyUsesItsOwnSettingsFile();
};

// One row per executable name: the window caption, the device name, the pictures shown, and
// whether the module tabs appear.
void TestStartup::brandingByFileName_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("deviceName");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<bool>("modules");

    QTest::newRow("default") << "OXAset.exe"
                             << "OXAset"
                             << "OXA" << QStringList{"OXA1", "OXA2", "Sipka1"} << false;
    QTest::newRow("Knel") << "OXAKnel.exe"
                          << "OXAKnel"
                          << "OXAKnel" << QStringList{"OXAF1", "OXAF2", "Sipkaf1"} << false;
    // A name that holds both markers is branded as Knel.
    QTest::newRow("Knel wins over He") << "OXAKnel-He.exe"
                                       << "OXAKnel"
                                       << "OXAKnel" << QStringList{"OXAF1", "OXAF2", "Sipkaf1"} << false;
    // A name containing "He" keeps the default caption and device, and shows only the first
    // picture of the F front.
    QTest::newRow("He") << "Hello.exe"
                        << "OXAset"
                        << "OXA" << QStringList{"OXAF1"} << false;
    QTest::newRow("eZT") << "GSM eZT.exe"
                         << "Tavo GSM eZT Manager"
                         << "GSM eZT" << QStringList{"OXAL1", "OXAL2", "Sipkaf1"} << false;
    // The lower-case spelling misses the eZT marker and falls back to the default branding.
    QTest::newRow("case-sensitive miss") << "gsm ezt.exe"
                                         << "OXAset"
                                         << "OXA" << QStringList{"OXA1", "OXA2", "Sipka1"} << false;
    // Only this branding shows the ModuleButtons and ModuleKeyboard tabs.
    QTest::newRow("Quendrill") << "GSMQuend.exe"
                               << "GSM-Quendrill Set"
                               << "GSM-Quendrill"
                               << QStringList{"OXAPanel1", "OXAPanel2", "SipkaPA1", "SipkaPB2", "SipkaPA2"}
                               << true;
    // A file name without an extension is branded the same as with one.
    QTest::newRow("no extension") << "OXAset"
                                  << "OXAset"
                                  << "OXA" << QStringList{"OXA1", "OXA2", "Sipka1"} << false;
}

void TestStartup::brandingByFileName() {
    QFETCH(QString, fileName);
    QFETCH(QString, caption);
    QFETCH(QString, deviceName);
    QFETCH(QStringList, pictures);
    QFETCH(bool, modules);

    StartedWindow w(fileName);
    MainWindow &form = *w.form;
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(form.deviceName(), deviceName);
    for (const QString &picture : AllPictures)
        QVERIFY2(shown(form, picture) == pictures.contains(picture), qPrintable(picture));
    // Image5 is shown under every branding.
    QVERIFY(shown(form, "Image5"));
    QCOMPARE(tabShown(form, "ModuleButtons"), modules);
    QCOMPARE(tabShown(form, "ModuleKeyboard"), modules);
    QCOMPARE(form.ctl<QWidget>("GroupBox4")->property("title").toString(), deviceName);
    // The status panel text follows the modules flag, not the device name.
    QCOMPARE(form.panelText(4), modules ? QString(" GSM-QU Ver:") : QString(" OXA Ver:"));
    // The tooltip is built from the device name, so it changes with the branding.
    QCOMPARE(form.ctl<QWidget>("PhoneBook1")->toolTip(), "Telephone book in " + deviceName);
}

void TestStartup::brandingShowsOneFrontPerPage() {
    // A marker in the folder's name does not count, only the file's own name.
    const QString folderMarked = brandingFor(QStringLiteral("OXAset.exe")).deviceName;
    QCOMPARE(folderMarked, QString("OXA"));
    for (const char *name : {"OXAset.exe", "OXAKnel.exe", "Hello.exe", "GSM eZT.exe", "GSMQuend.exe"}) {
        StartedWindow w(QString::fromLatin1(name));
        // Counts the shown "1" and "2" pictures across the four fronts: each branding shows
        // exactly one first picture, and all but Hello.exe show one second picture.
        int first = 0, second = 0;
        for (const char *front : {"OXA", "OXAF", "OXAL", "OXAPanel"}) {
            first += shown(*w.form, QString::fromLatin1(front) + "1");
            second += shown(*w.form, QString::fromLatin1(front) + "2");
        }
        QCOMPARE(first, 1);
        QCOMPARE(second, QByteArray(name) == "Hello.exe" ? 0 : 1);
    }
    // The folder is named with the eZT marker, but the file inside it is OXAset.exe, so the
    // default branding must result.
    QTemporaryDir folder;
    QDir(folder.path()).mkdir("GSM eZT");
    test::FakeSeams fakes;
    MainWindow form(fakes.seams(), folder.filePath("GSM eZT/OXAset.exe"));
    form.start();
    QCOMPARE(form.deviceName(), QString("OXA"));
    QVERIFY(shown(form, "OXA1"));
}

// No settings file exists before this start, so everything saved comes from the defaults.
void TestStartup::firstRunWritesEverySettingsKey() {
    StartedWindow w("OXAset.exe");
    IniFile ini;
    ini.loadFromBytes(w.settingsAfterClose());
    // [Port] keeps the port that opened, for the next start's choice.
    QCOMPARE(ini.sections(), (QStringList{"Form", "Language", "Help", "Port"}));
    QCOMPARE(ini.keys("Form"), (QStringList{"Top", "Left"}));
    QCOMPARE(ini.readString("Port", "Last", {}), QString("/dev/ttyUSB0"));
    const QStringList language = ini.keys("Language");
    // The default Language and Help texts number 94 and 63. Adding or removing a text on the form
    // changes these counts.
    QCOMPARE(language.size(), 94);
    QCOMPARE(language.first(), QString("Language"));
    QCOMPARE(ini.readString("Language", "Language", {}), QString("Eng"));
    QVERIFY(language.contains("OXA"));
    // Keys may contain runs of blanks, and they are kept as they are.
    QVERIFY(language.contains("Mo  Tu    We  Th     Fr    Sa    Su"));
    QCOMPARE(ini.readString("Language", "Keyboard Parameters", {}), QString("Keyboard parameters"));
    const QStringList help = ini.keys("Help");
    QCOMPARE(help.size(), 63);
    // No Status key is written by default, yet a stored Status is read and kept (see
    // storedTextsWinOverDefaults).
    QVERIFY(!help.contains("Status"));
    QCOMPARE(ini.readString("Help", "PhoneBook", {}), QString("Telephone book in OXA"));
    QCOMPARE(ini.readString("Help", "Name of memory", {}), QString("Name of memory."));
}

void TestStartup::storedTextsWinOverDefaults() {
    // CR LF line endings, a key spelled in lower case, an empty Buttons value and a comment line,
    // all of which must survive the round trip.
    const QByteArray settings =
        "[Language]\r\nLanguage=Cze\r\nwrite code=Zapsat\r\nOXA=Jednotka\r\n"
        "Buttons=\r\n[Help]\r\n; a translator's note\r\nSend SMS to ADMIN1=Posli\r\nStatus=Stav\r\n"
        "Name of memory=Jmeno\r\n";
    StartedWindow w("OXAset.exe", settings);
    MainWindow &form = *w.form;
    // All five WriteCode buttons share the one "write code" text.
    for (int mode = 0; mode <= 4; ++mode)
        QCOMPARE(
            form.ctl<QPushButton>(QByteArray("WriteCode" + QByteArray::number(mode)).constData())->text(),
            QString("Zapsat"));
    QCOMPARE(form.ctl<QWidget>("GroupBox4")->property("title").toString(), QString("Jednotka"));
    // One Help key feeds several tooltips: the four SMS controls share one, and the three status
    // controls share another.
    for (const char *sms : {"M1SMS", "M2SMS", "M3SMS", "M4SMS"})
        QCOMPARE(form.ctl<QWidget>(sms)->toolTip(), QString("Posli"));
    for (const char *status : {"DeviceRun", "DeviceStop", "DeviceNic"})
        QCOMPARE(form.ctl<QWidget>(status)->toolTip(), QString("Stav"));
    // "Name of memory" feeds the tooltips of both Button and Memo.
    QCOMPARE(form.ctl<QWidget>("Button")->toolTip(), QString("Jmeno"));
    QCOMPARE(form.ctl<QWidget>("Memo")->toolTip(), QString("Jmeno"));
    QCOMPARE(form.ctl<QTabWidget>("PageControl1")->tabText(0), QString()); // an empty value stays empty

    // After closing, the stored values, the translator's comment and the key's original spelling
    // are all still in the file.
    IniFile ini;
    const QByteArray written = w.settingsAfterClose();
    ini.loadFromBytes(written);
    QCOMPARE(ini.readString("Language", "Language", {}), QString("Cze"));
    QCOMPARE(ini.readString("Help", "Status", {}), QString("Stav"));
    QCOMPARE(ini.readString("Language", "OXA", {}), QString("Jednotka"));
    QVERIFY(written.contains("; a translator's note"));
    QVERIFY(written.contains("write code=Zapsat")); // the key keeps the spelling it had
}

// A translation saved in a Windows code page is not UTF-8: its bytes are shown one character each and
// written back exactly; a UTF-8 file stays UTF-8.
void TestStartup::settingsInAnEightBitCodePageKeepTheirBytes() {
    // These bytes are not valid UTF-8, so the file is read one byte per character.
    const QByteArray cp1250 = "[Language]\r\nLanguage=\xc8"
                              "e\x9a"
                              "tina\r\nRun=Spus\x9d\r\n";
    StartedWindow w("OXAset.exe", cp1250);
    // The expected text is built with fromLatin1, so each byte maps to the character of the same
    // value.
    QCOMPARE(w.form->ctl<QPushButton>("RunOXA")->text(), QString::fromLatin1("Spus\x9d"));
    const QByteArray written = w.settingsAfterClose();
    QVERIFY(written.contains("Language=\xc8"
                             "e\x9a"
                             "tina\r\n"));
    QVERIFY(written.contains("Run=Spus\x9d\r\n"));

    // Valid UTF-8: the two-byte sequence becomes a single character and is written back as the
    // same two bytes.
    const QByteArray utf8 = "[Language]\nRun=Spus\xc5\xa5\n";
    StartedWindow u("OXAset.exe", utf8);
    QCOMPARE(u.form->ctl<QPushButton>("RunOXA")->text(), QString::fromUtf8("Spus\xc5\xa5"));
    QVERIFY(u.settingsAfterClose().contains("Run=Spus\xc5\xa5"));
}

// A translator's quotes and a key written twice: the window shows what Windows would read, and the
// shutdown that writes every text back leaves those lines as they were.
void TestStartup::quotedAndRepeatedKeysSurviveShutdown() {
    // A quoted number, a key given twice and a quoted value with blanks inside, all in CR LF
    // lines.
    const QByteArray settings = "[Form]\r\nTop=\"40\"\r\n[Language]\r\nRun=\"Start\"\r\nStop=Halt\r\n"
                                "Stop=Ignored\r\nSave=\" Keep \"\r\n";
    StartedWindow w("OXAset.exe", settings);
    // The quoted Top is read as the integer 40.
    QCOMPARE(w.form->pos().y(), 40);
    QCOMPARE(w.form->ctl<QPushButton>("RunOXA")->text(), QString("Start"));
    // The first of the two Stop lines is the one shown.
    QCOMPARE(w.form->ctl<QPushButton>("StopOXA")->text(), QString("Halt"));
    QCOMPARE(w.form->ctl<QPushButton>("Save")->text(), QString(" Keep "));
    const QByteArray written = w.settingsAfterClose();
    QVERIFY(written.contains("\r\nTop=\"40\"\r\n"));
    QVERIFY(written.contains("\r\nRun=\"Start\"\r\n"));
    QVERIFY(written.contains("\r\nStop=Halt\r\nStop=Ignored\r\n"));
    QVERIFY(written.contains("\r\nSave=\" Keep \"\r\n"));
    // Exactly two Stop lines remain: the repeated key is neither dropped nor written a third time.
    QCOMPARE(written.count("Stop="), 2);
}

// position is where the window must appear, uploadPause is the pause the window keeps, and notes
// are the monitor lines expected for corrected values.
void TestStartup::formSectionOptions_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QPoint>("position"); // (-1, -1): placed on the primary screen
    QTest::addColumn<bool>("serviceButtons");
    QTest::addColumn<int>("uploadPause");
    QTest::addColumn<QStringList>("notes"); // what the monitor says of corrected values

    const QPoint onPrimary(-1, -1);
    // With no file the defaults hold: 200, 200, service buttons hidden, and a pause of 1000 ms.
    QTest::newRow("no file") << QByteArray() << QPoint(200, 200) << false << 1000 << QStringList{};
    // The section and key names match without regard to case. Inicializace=1 shows the service
    // buttons.
    QTest::newRow("values") << QByteArray("[form]\nTop=40\nleft=30\nInicializace=1\nWaitSer=250\n")
                            << QPoint(30, 40) << true << 250 << QStringList{};
    // Values that are not integers fall back to the defaults, and no note is logged for them.
    QTest::newRow("not integers") << QByteArray("[Form]\nTop=abc\nLeft=\nInicializace=yes\nWaitSer=1.5\n")
                                  << QPoint(200, 200) << false << 1000 << QStringList{};
    QTest::newRow("zero") << QByteArray("[Form]\nInicializace=0\n") << QPoint(200, 200) << false << 1000
                          << QStringList{};
    // A pause of ten minutes held the window for ten minutes.
    QTest::newRow("pause of ten minutes")
        << QByteArray("[Form]\nWaitSer=600000\n") << QPoint(200, 200) << false << 60000
        << QStringList{"WaitSer=600000 is longer than 60000 ms"};
    // Exactly 60000 is accepted without a note, so the upper bound is inclusive.
    QTest::newRow("pause of a minute")
        << QByteArray("[Form]\nWaitSer=60000\n") << QPoint(200, 200) << false << 60000 << QStringList{};
    // A negative pause is raised to 0, and a note is logged.
    QTest::newRow("negative pause") << QByteArray("[Form]\nWaitSer=-5\n") << QPoint(200, 200) << false << 0
                                    << QStringList{"WaitSer=-5 is below 0"};
    // Off screen, the window was saved back where nobody could reach it.
    for (const auto &[name, left, top] :
         {std::tuple{"left of the screen", -1500, 200}, std::tuple{"far above", 200, -100000},
          std::tuple{"far beyond", 2000000000, 2000000000},
          std::tuple{"title bar above the screen", 200, -10}})
        QTest::newRow(name) << QByteArray("[Form]\nLeft=" + QByteArray::number(left) +
                                          "\nTop=" + QByteArray::number(top) + "\n")
                            << onPrimary << false << 1000
                            << QStringList{
                                   QStringLiteral("Left=%1, Top=%2 is off every screen").arg(left).arg(top)};
    // Partly off the left edge, but with enough of the title bar on screen, so the position is
    // kept and no note is logged.
    QTest::newRow("partly off screen, title bar in reach")
        << QByteArray("[Form]\nLeft=-400\nTop=300\n") << QPoint(-400, 300) << false << 1000 << QStringList{};
}

void TestStartup::formSectionOptions() {
    QFETCH(QByteArray, settings);
    QFETCH(QPoint, position);
    QFETCH(bool, serviceButtons);
    QFETCH(int, uploadPause);
    QFETCH(QStringList, notes);

    StartedWindow w("OXAset.exe", settings);
    const QPoint shownAt = w.form->pos();
    // The (-1, -1) rows check only that the whole window, at its size hint, lies inside the
    // primary screen's available area.
    if (position == QPoint(-1, -1))
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(
            QRect(shownAt, w.form->sizeHint())));
    else
        QCOMPARE(shownAt, position);
    QCOMPARE(shown(*w.form, "Inicializace"), serviceButtons);
    QCOMPARE(shown(*w.form, "IMEI"), serviceButtons);
    QCOMPARE(w.form->uploadPause(), uploadPause);
    QStringList logged = w.form->monitor()->lines();
    // Beside the notes, the line that names the port opened.
    QCOMPARE(logged.removeAll("Serial port /dev/ttyUSB0 (USB serial adapter) opened."), 1);
    QCOMPARE(logged.size(), notes.size());
    for (qsizetype i = 0; i < notes.size(); ++i)
        QVERIFY2(logged[i].contains(notes[i]), qPrintable(logged[i]));

    IniFile ini;
    ini.loadFromBytes(w.settingsAfterClose());
    // WaitSer and Inicializace are written back only when the loaded file had them, while Port is
    // never written to Form.
    QCOMPARE(ini.hasKey("Form", "WaitSer"), settings.contains("WaitSer"));
    QCOMPARE(ini.hasKey("Form", "Inicializace"), settings.contains("Inicializace"));
    QVERIFY(!ini.hasKey("Form", "Port"));
    // The position saved is where the window was shown.
    QCOMPARE(QPoint(ini.readInteger("Form", "Left", 0), ini.readInteger("Form", "Top", 0)), shownAt);
}

// Screens side by side and of different heights: a window is kept where its title bar can be reached,
// and otherwise put 200, 200 into the primary screen, or further up and left where it would not fit.
void TestStartup::windowPlacement_data() {
    // The first screen is primary. The second sits to its right and starts 200 pixels higher.
    // placeOnScreen is given a window of 613 by 503.
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QPoint>("placed");
    const QList<QRect> two = {QRect(0, 0, 1920, 1040), QRect(1920, -200, 1280, 1024)};
    const QList<QRect> small = {QRect(100, 50, 800, 600)};
    QTest::newRow("on the primary screen") << two << QPoint(200, 200) << QPoint(200, 200);
    QTest::newRow("on the second screen, above the primary")
        << two << QPoint(2500, -150) << QPoint(2500, -150);
    QTest::newRow("across both screens") << two << QPoint(1700, 300) << QPoint(1700, 300);
    // -513 + 613 = 100, so exactly 100 pixels of the title bar remain on the first screen, and
    // that is enough.
    QTest::newRow("100 pixels of title bar left") << two << QPoint(-513, 10) << QPoint(-513, 10);
    // At -514 only 99 pixels remain, so the window goes to 200, 200.
    QTest::newRow("99 pixels of title bar left") << two << QPoint(-514, 10) << QPoint(200, 200);
    // The top at 1030 lies within the first screen's 1040 rows, yet this row expects it to count
    // as out of reach.
    QTest::newRow("title bar below every screen") << two << QPoint(200, 1030) << QPoint(200, 200);
    // The second screen ends at 1920 + 1280 = 3200, so a window starting there has nothing on any
    // screen.
    QTest::newRow("beside the second screen") << two << QPoint(3200, 0) << QPoint(200, 200);
    // At the extremes of int, any arithmetic on the position and size must not overflow into a
    // position that looks reachable.
    QTest::newRow("int's ends") << two << QPoint(INT_MIN, INT_MAX) << QPoint(200, 200);
    QTest::newRow("int's other ends") << two << QPoint(INT_MAX, INT_MIN) << QPoint(200, 200);
    // At 200, 200 the window would run past the 800 by 600 screen. It is moved up and left so its
    // far edges meet the screen's: x = 900 - 613 = 287, y = 650 - 503 = 147.
    QTest::newRow("a small primary screen") << small << QPoint(-5000, 0) << QPoint(100 + 187, 50 + 97);
    // With no screen known, the wanted position is returned unchanged.
    QTest::newRow("no screen known") << QList<QRect>{} << QPoint(-5000, 0) << QPoint(-5000, 0);
}

void TestStartup::windowPlacement() {
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, wanted);
    QFETCH(QPoint, placed);
    QCOMPARE(placeOnScreen(wanted, QSize(613, 503), screens), placed);
}

void TestStartup::startupSendsEchoOffPausesThenIdentifies() {
    StartedWindow w("OXAset.exe");
    // Two commands go out, in order: echo off, then the identify request. The fake pause records a
    // single pause of 200.
    QCOMPARE(w.fakes.port.sent, (QList<QByteArray>{"ATE0\r\n", "AT+CGMI\r\n"}));
    QCOMPARE(w.fakes.pause.pauses, QList<int>{200});
    QVERIFY(w.fakes.errors.messages.isEmpty());
    QVERIFY(!w.form->ctl<QPushButton>("SaveOXA")->isEnabled());
    QVERIFY(!w.form->ctl<QPushButton>("LoadOXA")->isEnabled());
    QVERIFY(shown(*w.form, "DeviceRun") && !shown(*w.form, "DeviceStop") && !shown(*w.form, "DeviceNic"));
    auto *battery = w.form->ctl<QProgressBar>("BVoltage");
    // The battery bar runs from 300 to 420 and starts at its minimum.
    QCOMPARE(battery->minimum(), 300);
    QCOMPARE(battery->value(), 300);
    QCOMPARE(battery->maximum(), 420);
    // findChild finds the timers by object name. Neither one is running after start.
    QVERIFY(!w.form->findChild<QTimer *>("Cekani")->isActive());
    QVERIFY(!w.form->findChild<QTimer *>("LedTimer")->isActive());
}

void TestStartup::cancelledPortChoiceEndsStartupEarly() {
    // The third argument makes the fake port refuse to open, so start stops before any command or
    // pause.
    StartedWindow w("OXAset.exe", {}, true);
    QVERIFY(w.fakes.port.sent.isEmpty());
    QVERIFY(w.fakes.pause.pauses.isEmpty());
    // Exactly one error message is shown. Loading is still enabled, while saving stays disabled.
    QCOMPARE(w.fakes.errors.messages.size(), 1);
    QVERIFY(w.form->ctl<QPushButton>("LoadOXA")->isEnabled());
    QVERIFY(!w.form->ctl<QPushButton>("SaveOXA")->isEnabled());
    // The window is usable and the next send asks again.
    w.fakes.port.refuseOpen = false;
    const QByteArray settings = w.settingsAfterClose();
    // The settings are still written on close after the port was cancelled.
    QVERIFY(settings.contains("[Language]"));
}

void TestStartup::unwritableFolderFallsBackToUserFolder() {
    // A folder that cannot be written (here: one that is gone, which even root cannot write to).
    QTemporaryDir userConfig;
    // QStandardPaths takes the user configuration folder from XDG_CONFIG_HOME on Linux, so the
    // fallback file lands in a temporary folder.
    qputenv("XDG_CONFIG_HOME", userConfig.path().toLocal8Bit());
    QTemporaryDir folder;
    // The "gone" folder is never created, so nothing can be written beside the executable.
    const QString exe = folder.filePath("gone/OXAset");
    test::FakeSeams fakes;
    {
        MainWindow form(fakes.seams(), exe);
        form.start();
        // The fallback file is named after the executable and sits in a folder of the same name
        // under the user configuration folder.
        QCOMPARE(form.settingsPath(), userConfig.filePath("OXAset/OXAset.ini"));
        form.ctl<QWidget>("Buttons"); // the window works as usual
        // Closing inside the block writes the file before the window is destroyed and before the
        // existence check below.
        form.close();
    }
    QVERIFY(QFile::exists(userConfig.filePath("OXAset/OXAset.ini")));
    // The fallback happens without any error message.
    QVERIFY(fakes.errors.messages.isEmpty());
    // The variable is cleared so later tests see the environment as it was.
    qunsetenv("XDG_CONFIG_HOME");
}

// An installed program: its folder and the settings file put there by an administrator are read-only
// for the user. That file is read (texts and service keys); closing saves to the user's folder,
// carrying its keys over, and the next start reads the user's file first.
void TestStartup::unwritableSettingsBesideAreReadAndSavedToUserFolder() {
    QTemporaryDir userConfig;
    // The user folder must be set up by this helper for the test to go on, because it is used
    // under UnprivilegedFileAccess below.
    QVERIFY(test::openToEveryone(userConfig.path()));
    qputenv("XDG_CONFIG_HOME", userConfig.path().toLocal8Bit());
    QTemporaryDir folder;
    const QString beside = folder.filePath("OXAset.ini");
    const QString own = userConfig.filePath("OXAset/OXAset.ini");
    const QByteArray administrators = "[Form]\r\nWaitSer=700\r\nInicializace=1\r\nOwnKey=kept\r\n"
                                      "[Language]\r\nLanguage=Cze\r\nwrite code=Zapsat\r\n";
    {
        QFile file(beside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(administrators);
    }
    // The file beside the executable is made read-only for owner, group and others, and its folder
    // read-only for users.
    QVERIFY(QFile::setPermissions(beside,
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(test::readOnlyForUsers(folder.path()));

    {
        // The unprivileged access lasts for the whole life of the window, from start through
        // close.
        test::UnprivilegedFileAccess asUser;
        test::FakeSeams fakes;
        MainWindow form(fakes.seams(), folder.filePath("OXAset"));
        form.start();
        // The settings are read from the file beside the executable, but the window's save path is
        // the user's file.
        QCOMPARE(form.settingsReadPath(), beside);
        QCOMPARE(form.settingsPath(), own);
        QCOMPARE(form.uploadPause(), 700);
        QVERIFY(shown(form, "Inicializace"));
        QCOMPARE(form.languageName(), QString("Cze"));
        QCOMPARE(form.ctl<QPushButton>("WriteCode0")->text(), QString("Zapsat"));
        form.move(150, 160);
        form.close();
        QCOMPARE(fakes.errors.messages, QStringList{});
    }
    {
        QFile file(beside);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The administrator's file is still byte for byte what was written.
        QCOMPARE(file.readAll(), administrators);
    }
    IniFile saved;
    QVERIFY(saved.load(own));
    QCOMPARE(saved.readInteger("Form", "WaitSer", 0), 700);
    QCOMPARE(saved.readInteger("Form", "Inicializace", 0), 1);
    // OwnKey is a key the form does not use, and it is still carried over into the user's file.
    QCOMPARE(saved.readString("Form", "OwnKey", {}), QString("kept"));
    QCOMPARE(saved.readString("Language", "write code", {}), QString("Zapsat"));
    QCOMPARE(saved.readInteger("Form", "Left", 0), 150);
    QCOMPARE(saved.readInteger("Form", "Top", 0), 160);

    // The user's file is read first: a change made there holds, the administrator's file stays as it is.
    saved.writeInteger("Form", "WaitSer", 650);
    QVERIFY(saved.save(own));
    {
        test::UnprivilegedFileAccess asUser;
        test::FakeSeams fakes;
        MainWindow form(fakes.seams(), folder.filePath("OXAset"));
        form.start();
        // Now both the read path and the save path are the user's file.
        QCOMPARE(form.settingsReadPath(), own);
        QCOMPARE(form.settingsPath(), own);
        QCOMPARE(form.uploadPause(), 650);
        QCOMPARE(form.pos(), QPoint(150, 160));
        form.close();
        QCOMPARE(fakes.errors.messages, QStringList{});
    }
    QVERIFY(saved.load(own));
    QCOMPARE(saved.readInteger("Form", "WaitSer", 0), 650);
    // The folder still holds only the administrator's file, so no other file was left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"OXAset.ini"});
    qunsetenv("XDG_CONFIG_HOME");
}

void TestStartup::brandedCopyUsesItsOwnSettingsFile() {
    QTemporaryDir folder;
    test::FakeSeams fakes;
    // A .bin extension is cut off like .exe, and the name still selects the Quendrill branding.
    MainWindow form(fakes.seams(), folder.filePath("GSMQuend.bin"));
    form.start();
    QCOMPARE(form.settingsPath(), folder.filePath("GSMQuend.ini"));
    form.close();
    IniFile ini;
    ini.load(folder.filePath("GSMQuend.ini"));
    // The group box is read under the device name and written under "OXA".
    QCOMPARE(ini.readString("Language", "OXA", {}), QString("GSM-Quendrill"));
    QVERIFY(!ini.hasKey("Language", "GSM-Quendrill"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
