// The access-code sheet: the five mode pages written from their controls and filled from a clicked code.
#include "app/pagecontrol.h"
#include "app/rowstabbar.h"
#include "memorywindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace oxa;
using namespace oxa::test;

namespace {

// What one mode page shows, as the user sees it; empty list texts are not part of that mode.
struct PageView {
    // Digits of the CodeM box; a write wraps them in two "C"s to form the entry name, so "246" is
    // sent as "C246C" and an empty code as "CC".
    QString code;
    // The readPage loop checks relay 1 before relay 2, so if both were on it reports 2; fillPage
    // never unchecks a relay button when this is 0.
    int relay = 0; // 1, 2, or 0: neither relay button on
    QString days;  // mode 1: seven of '1'/'0', Monday first
    // One text per combo box, in the order listsOfMode gives; fillPage reads as many entries as
    // that list has, so a shorter list here would run past its end.
    QStringList lists;
    bool sms = false;
};

// Object names of the seven day check boxes, in the same Monday-first order as the characters of
// PageView::days.
const char *const DayBoxes[] = {"Po", "Ut", "St", "Ct", "Pa", "So", "Ne"};

// Combo boxes of each mode, in the order their values appear in the written entry number: for mode
// 2, "2#2#0301#0615#1" carries FromM2 and FromD2 joined as "0301", then ToM2 and ToD2 as "0615".
// Mode 0 and any other number have no lists.
QStringList listsOfMode(int mode) {
    switch (mode) {
    case 1:
        return {"M1Acces"};
    case 2:
        return {"FromM2", "FromD2", "ToM2", "ToD2"};
    case 3:
        return {"FromM3", "FromD3", "M3Acces"};
    case 4:
        return {"FromHours", "ToHours", "M4Acces"};
    }
    return {};
}

// qobject_cast yields null when the control found by that name is not a T; the helpers below
// dereference the result directly.
template <class T> T *named(MainWindow &form, const QString &name) {
    return qobject_cast<T *>(form.control(name));
}

// Sets the controls of one page as a user would, without pressing its write button.
void fillPage(MainWindow &form, int mode, const PageView &view) {
    const QString m = QString::number(mode);
    named<QLineEdit>(form, "CodeM" + m)->setText(view.code);
    if (view.relay != 0)
        named<QAbstractButton>(form, "M" + m + "Rel" + QString::number(view.relay))->setChecked(true);
    // Only mode 1 has day boxes, so there view.days must hold seven characters.
    if (mode == 1)
        for (int day = 0; day < 7; ++day)
            named<QAbstractButton>(form, DayBoxes[day])->setChecked(view.days.at(day) == '1');
    const QStringList lists = listsOfMode(mode);
    for (int i = 0; i < lists.size(); ++i)
        named<QComboBox>(form, lists.at(i))->setEditText(view.lists.at(i));
    // The code treats page 0 as having no SMS box, so mode 0 reads and writes no flag.
    if (mode != 0)
        named<QAbstractButton>(form, "M" + m + "SMS")->setChecked(view.sms);
}

// Reads back the same controls fillPage sets, so a filled page and a decoded page can be compared
// field by field.
PageView readPage(MainWindow &form, int mode) {
    const QString m = QString::number(mode);
    PageView view;
    view.code = named<QLineEdit>(form, "CodeM" + m)->text();
    for (int relay : {1, 2})
        if (named<QAbstractButton>(form, "M" + m + "Rel" + QString::number(relay))->isChecked())
            view.relay = relay;
    if (mode == 1)
        for (const char *day : DayBoxes)
            view.days += named<QAbstractButton>(form, day)->isChecked() ? '1' : '0';
    for (const QString &list : listsOfMode(mode))
        view.lists << named<QComboBox>(form, list)->currentText();
    if (mode != 0)
        view.sms = named<QAbstractButton>(form, "M" + m + "SMS")->isChecked();
    return view;
}

} // namespace

// Lets QTest data columns and QFETCH carry PageView values.
Q_DECLARE_METATYPE(PageView)

class TestCodePages : public QObject {
    Q_OBJECT
private slots:
    void writeEncodesThePage_data();
    void writeEncodesThePage();
    void clickDecodesIntoItsPage_data();
    void clickDecodesIntoItsPage();
    void writtenCodeReadsBackIntoTheSamePage_data();
    void writtenCodeReadsBackIntoTheSamePage();
    void notANumberShowsTheMessageOnceAndStops_data();
    void notANumberShowsTheMessageOnceAndStops();
    void unknownModeShowsNoPage();
    void codeBoxFiltersAndPreviews();
    void listTextOfOtherShapeIsRefused();
    void addCodeMakesTheNextWriteCreate();
};

// Expected create command: an empty index after "AT+CPBW=", then the number
// "relay#mode#lists…#sms", then ",," and the name "C<code>C".
void TestCodePages::writeEncodesThePage_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<PageView>("view");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("weekly") << 1 << PageView{"246", 1, "1111100", {"05"}, false}
                            << QByteArray("AT+CPBW=,1#1#1111100#05#0,,C246C\r\n");
    QTest::newRow("date to date") << 2 << PageView{"246", 2, {}, {"03", "01", "06", "15"}, true}
                                  << QByteArray("AT+CPBW=,2#2#0301#0615#1,,C246C\r\n");
    // Mode 0 writes only relay and mode; with neither relay on the relay field is 0.
    QTest::newRow("normal, no relay")
        << 0 << PageView{"9", 0, {}, {}, false} << QByteArray("AT+CPBW=,0#0,,C9C\r\n");
    QTest::newRow("date and access") << 3 << PageView{"1", 1, {}, {"12", "29", "**"}, true}
                                     << QByteArray("AT+CPBW=,1#3#1229#**#1,,C1C\r\n");
    QTest::newRow("hours") << 4 << PageView{"77", 2, {}, {"**", "06", "99"}, false}
                           << QByteArray("AT+CPBW=,2#4#**#06#99#0,,C77C\r\n");
    QTest::newRow("no code") << 0 << PageView{"", 1, {}, {}, false} << QByteArray("AT+CPBW=,1#0,,CC\r\n");
}

// After a successful write the session waits for the unit's answer and re-read, and no message is
// shown.
void TestCodePages::writeEncodesThePage() {
    QFETCH(int, mode);
    QFETCH(PageView, view);
    QFETCH(QByteArray, sent);
    MemoryWindow w;
    fillPage(w.form, mode, view);
    named<QPushButton>(w.form, "WriteCode" + QString::number(mode))->click();
    QCOMPARE(w.fakes.port.sent, QList<QByteArray>{sent});
    QVERIFY(w.form.session().refreshAwaited());
    QVERIFY(w.fakes.errors.messages.isEmpty());
}

void TestCodePages::clickDecodesIntoItsPage_data() {
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<int>("mode");
    QTest::addColumn<PageView>("view");
    QTest::newRow("date to date") << QByteArray("9:C246C[2#2#0301#0615#1]") << 2
                                  << PageView{"246", 2, {}, {"03", "01", "06", "15"}, true};
    QTest::newRow("hours with stars")
        << QByteArray("3:C77C[1#4#**#06#**#0]") << 4 << PageView{"77", 1, {}, {"**", "06", "**"}, false};
    QTest::newRow("hours") << QByteArray("3:C77C[1#4#22#06#12#1]") << 4
                           << PageView{"77", 1, {}, {"22", "06", "12"}, true};
    QTest::newRow("weekly") << QByteArray("4:C5C[1#1#1010101#05#0]") << 1
                            << PageView{"5", 1, "1010101", {"05"}, false};
    QTest::newRow("day 29") << QByteArray("5:C8C[2#3#0229#03#1]") << 3
                            << PageView{"8", 2, {}, {"02", "29", "03"}, true};
    QTest::newRow("normal") << QByteArray("6:C1C[2#0]") << 0 << PageView{"1", 2, {}, {}, false};
    // A number beyond the list leaves it with no item and an empty text.
    QTest::newRow("month 13") << QByteArray("7:C2C[1#2#1301#0615#0]") << 2
                              << PageView{"2", 1, {}, {"", "01", "06", "15"}, false};
}

void TestCodePages::clickDecodesIntoItsPage() {
    QFETCH(QByteArray, node);
    QFETCH(int, mode);
    QFETCH(PageView, view);
    MemoryWindow w;
    w.read({{"1", "x", "ADMIN1"},
            {node.left(node.indexOf(':')), node.mid(node.indexOf('[') + 1).chopped(1),
             node.mid(node.indexOf(':') + 1, node.indexOf('[') - node.indexOf(':') - 1)}});
    QCOMPARE(w.texts("TreeCode"), QList<QByteArray>{node});
    QVERIFY(w.click("TreeCode", node));
    // The page shown is the tab whose index equals the decoded mode.
    QCOMPARE(w.form.ctl<QTabWidget>("ModeCode")->currentIndex(), mode);
    const PageView shown = readPage(w.form, mode);
    QCOMPARE(shown.code, view.code);
    QCOMPARE(shown.relay, view.relay);
    QCOMPARE(shown.days, view.days);
    QCOMPARE(shown.lists, view.lists);
    QCOMPARE(shown.sms, view.sms);
    // The label previews the entry name in brackets, "(C246C)" for code 246.
    QCOMPARE(named<QLabel>(w.form, "LabelCodeM" + QString::number(mode))->text(), "(C" + view.code + "C)");
    QVERIFY(w.fakes.errors.messages.isEmpty());
}

// Every mode: what a page writes, read back as the refresh lists it and clicked, shows the same page;
// writing it again with the node selected rewrites the same entry in place.
void TestCodePages::writtenCodeReadsBackIntoTheSamePage_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<PageView>("view");
    QTest::newRow("0") << 0 << PageView{"31", 1, {}, {}, false};
    QTest::newRow("1") << 1 << PageView{"246", 2, "0110011", {"17"}, true};
    QTest::newRow("2") << 2 << PageView{"4", 1, {}, {"**", "31", "12", "**"}, false};
    QTest::newRow("3") << 3 << PageView{"123456789012345", 2, {}, {"07", "04", "01"}, true};
    QTest::newRow("4") << 4 << PageView{"0", 1, {}, {"23", "00", "**"}, true};
}

// Write, then decode the written entry in a second window, checking that every field survives the
// round trip.
void TestCodePages::writtenCodeReadsBackIntoTheSamePage() {
    QFETCH(int, mode);
    QFETCH(PageView, view);
    MemoryWindow w;
    fillPage(w.form, mode, view);
    const QString m = QString::number(mode);
    named<QPushButton>(w.form, "WriteCode" + m)->click();
    QCOMPARE(w.fakes.port.sent.size(), 1);
    const QByteArray line = w.fakes.port.sent.first();
    QVERIFY(line.startsWith("AT+CPBW=,"));
    // mid(9) drops "AT+CPBW=," and chopped(2) drops "\r\n"; "number,,name" then splits into three
    // fields with an empty middle one.
    const QList<QByteArray> fields = line.mid(9).chopped(2).split(',');
    QCOMPARE(fields.size(), 3);

    // A fresh window, so nothing on the page is left over from the write.
    MemoryWindow reader;
    reader.read({{"40", fields.at(0), fields.at(2)}});
    // The node text as the code tree shows an entry: index, ":", name, and the number in brackets.
    const QByteArray node = "40:" + fields.at(2) + '[' + fields.at(0) + ']';
    QVERIFY(reader.click("TreeCode", node));
    QCOMPARE(reader.form.ctl<QTabWidget>("ModeCode")->currentIndex(), mode);
    const PageView shown = readPage(reader.form, mode);
    QCOMPARE(shown.code, view.code);
    QCOMPARE(shown.relay, view.relay);
    QCOMPARE(shown.days, view.days);
    QCOMPARE(shown.lists, view.lists);
    QCOMPARE(shown.sms, view.sms);

    // With the decoded node selected the write carries its index 40, so it rewrites that entry
    // instead of creating one.
    named<QPushButton>(reader.form, "WriteCode" + m)->click();
    QCOMPARE(reader.fakes.port.sent,
             QList<QByteArray>{"AT+CPBW=40," + fields.at(0) + ",," + fields.at(2) + "\r\n"});
}

void TestCodePages::notANumberShowsTheMessageOnceAndStops_data() {
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QString>("message");
    // Both rows still expect tab 4 afterwards, because the test chooses that page before the
    // click.
    QTest::addColumn<int>("mode");          // page shown, -1: the page shown before stays
    QTest::addColumn<QStringList>("lists"); // list texts after the click
    // The mode field fails to parse, so no page field changes: the lists keep the texts shown
    // before the click.
    QTest::newRow("mode letter") << QByteArray("3:C77C[1#x#22#06#12#1]") << "'x' is not a valid integer value"
                                 << -1 << QStringList{"01", "01", "**"};
    // Mode 4 parses and FromHours takes "22"; "0a" fails, so ToHours and M4Acces keep their
    // earlier texts.
    QTest::newRow("second list") << QByteArray("3:C77C[1#4#22#0a#12#1]")
                                 << "'0a' is not a valid integer value" << 4 << QStringList{"22", "01", "**"};
}

void TestCodePages::notANumberShowsTheMessageOnceAndStops() {
    QFETCH(QByteArray, node);
    QFETCH(QString, message);
    QFETCH(int, mode);
    QFETCH(QStringList, lists);
    MemoryWindow w;
    // The node's SMS flag is 1, so starting from off shows whether the decode reached that step.
    named<QAbstractButton>(w.form, "M4SMS")->setChecked(false);
    w.form.ctl<QTabWidget>("ModeCode")->setCurrentIndex(4);
    w.listNode("TreeCode", node);
    QVERIFY(w.click("TreeCode", node));
    // Exactly one message, proving the decode stops at its first failure.
    QCOMPARE(w.fakes.errors.messages, QStringList{message});
    QCOMPARE(w.form.ctl<QTabWidget>("ModeCode")->currentIndex(), 4);
    const PageView shown = readPage(w.form, 4);
    QCOMPARE(shown.lists, lists);
    // Steps before the failure keep their values; the SMS flag after it was never reached.
    QCOMPARE(shown.code, mode == 4 ? QString("77") : QString());
    QCOMPARE(shown.relay, mode == 4 ? 1 : 0);
    QVERIFY(!shown.sms);
}

// A mode this program has no page for leaves the page control in place with no page chosen: its
// tabs stay, none of them is chosen, and no write button is there until the user picks a page.
void TestCodePages::unknownModeShowsNoPage() {
    MemoryWindow w;
    // Showing the window makes isVisible meaningful for the page control, tabs and write buttons.
    w.form.show();
    w.form.ctl<QTabWidget>("OXAtyp")->setCurrentWidget(w.form.ctl<QWidget>("ModuleKeyboard"));
    w.form.ctl<QTabWidget>("PageControl3")->setCurrentWidget(w.form.ctl<QWidget>("KeyBoardCode"));
    // Entry 3 has mode 7, for which there is no page; entry 4 has mode 0.
    w.read({{"3", "1#7#22", "C77C"}, {"4", "2#0", "C8C"}});
    auto *pages = w.form.ctl<PageControl>("ModeCode");
    auto *bar = qobject_cast<RowsTabBar *>(pages->tabBar());
    QVERIFY(bar);
    const auto writeButtonShown = [&] {
        for (int mode = 0; mode <= 4; ++mode)
            if (named<QWidget>(w.form, "WriteCode" + QString::number(mode))->isVisible())
                return true;
        return false;
    };

    QVERIFY(w.click("TreeCode", "3:C77C[1#7#22]"));
    QVERIFY(pages->isVisible());
    QVERIFY(!pages->hasCurrentPage());
    QVERIFY(!writeButtonShown());
    for (int mode = 0; mode <= 4; ++mode)
        QVERIFY(!bar->tabPlace(mode).isEmpty()); // every tab still there to be picked
    // Whatever index the control still reports, its tab is not shown as chosen.
    QVERIFY(!bar->isTabVisible(pages->currentIndex()));
    QVERIFY(w.fakes.errors.messages.isEmpty());
    // Page 4, chosen before, was not filled with the unknown entry's code "77".
    QVERIFY(named<QLineEdit>(w.form, "CodeM4")->text().isEmpty());

    // A known mode chooses its page again.
    QVERIFY(w.click("TreeCode", "4:C8C[2#0]"));
    QVERIFY(pages->hasCurrentPage());
    QCOMPARE(pages->currentIndex(), 0);
    // Choosing or unchoosing pages never adds or removes one: five pages remain.
    QCOMPARE(pages->count(), 5);
    QCOMPARE(named<QLineEdit>(w.form, "CodeM0")->text(), QString("8"));
    QVERIFY(writeButtonShown());

    // Add leaves the choice to the user, who picks a page by its tab.
    QVERIFY(w.click("TreeCode", "3:C77C[1#7#22]"));
    w.form.ctl<QPushButton>("AddCode")->click();
    QVERIFY(!pages->hasCurrentPage());
    // Clicking at the tab's place picks page 3, whose object name is "M3".
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabPlace(3).center());
    QVERIFY(pages->hasCurrentPage());
    QCOMPARE(pages->currentWidget()->objectName(), QString("M3"));
    QVERIFY(named<QWidget>(w.form, "WriteCode3")->isVisible());
    QCOMPARE(pages->count(), 5);
}

// Every page's code box accepts only digits, and its label previews the name as it would be
// written.
void TestCodePages::codeBoxFiltersAndPreviews() {
    MemoryWindow w;
    for (int mode = 0; mode < 5; ++mode) {
        const QString m = QString::number(mode);
        auto *box = named<QLineEdit>(w.form, "CodeM" + m);
        auto *label = named<QLabel>(w.form, "LabelCodeM" + m);
        // Before any edit the label reads "C", unlike the "(CC)" an emptied box shows.
        QCOMPARE(label->text(), QString("C"));
        QTest::keyClicks(box, "24x6");
        // Typed keys are filtered one by one: "24x6" keeps "246".
        QCOMPARE(box->text(), QString("246"));
        QCOMPARE(label->text(), QString("(C246C)"));
        box->setText("x1");
        // A text set whole is refused whole: "x1" leaves the box empty, not "1".
        QCOMPARE(box->text(), QString());
        QCOMPARE(label->text(), QString("(CC)"));
    }
}

// A list value of another length would shift every later field of the entry on the SIM.
void TestCodePages::listTextOfOtherShapeIsRefused() {
    MemoryWindow w;
    // "5" is one character where the hours list needs two.
    fillPage(w.form, 4, PageView{"77", 1, {}, {"5", "06", "**"}, false});
    w.form.ctl<QPushButton>("WriteCode4")->click();
    QVERIFY(w.fakes.port.sent.isEmpty());
    // The refused write sends nothing and leaves no refresh awaited, so a corrected write can
    // follow at once.
    QVERIFY(!w.form.session().refreshAwaited());
    QCOMPARE(w.fakes.errors.messages.size(), 1);
    QVERIFY(w.fakes.errors.messages.first().startsWith("'5'"));
    named<QComboBox>(w.form, "FromHours")->setEditText("05");
    w.form.ctl<QPushButton>("WriteCode4")->click();
    QCOMPARE(w.fakes.port.sent, QList<QByteArray>{"AT+CPBW=,1#4#05#06#**#0,,C77C\r\n"});
}

// Add leaves no code selected: writing from any page then creates, also after a click on another mode.
void TestCodePages::addCodeMakesTheNextWriteCreate() {
    MemoryWindow w;
    w.read({{"9", "2#2#0301#0615#1", "C246C"}});
    QVERIFY(w.click("TreeCode", "9:C246C[2#2#0301#0615#1]"));
    // Page 0 still holds its default values, so the selected entry 9 is overwritten in place with
    // "0#0" and "CC".
    w.form.ctl<QPushButton>("WriteCode0")->click();
    QCOMPARE(w.fakes.port.sent.value(0), QByteArray("AT+CPBW=9,0#0,,CC\r\n"));
    // One change at a time: the next one waits until the unit has answered and been read again.
    w.form.ctl<QPushButton>("WriteCode2")->click();
    QCOMPARE(w.fakes.port.sent.size(), 1);
    QCOMPARE(w.fakes.errors.messages.size(), 1);
    // Entry 9 is now listed with what was just written, so its node text becomes "9:CC[0#0]".
    w.acceptAndReread({{"9", "0#0", "CC"}});
    w.fakes.port.sent.clear();
    QVERIFY(w.click("TreeCode", "9:CC[0#0]"));
    w.form.ctl<QPushButton>("AddCode")->click();
    QVERIFY(w.tree("TreeCode")->selectionModel()->selectedRows().isEmpty());
    // Page 2 still holds what the first click decoded; with nothing selected the write has an
    // empty index and creates.
    w.form.ctl<QPushButton>("WriteCode2")->click();
    QCOMPARE(w.fakes.port.sent.value(0), QByteArray("AT+CPBW=,2#2#0301#0615#1,,C246C\r\n"));
}

// QTEST_MAIN, unlike the appless order test, creates the application object the window's widgets
// need.
QTEST_MAIN(TestCodePages)
#include "tst_memoryui_codes.moc"
