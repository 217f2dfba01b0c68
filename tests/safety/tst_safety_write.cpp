// A write that cannot finish does not start: everything the unit would refuse, or that would not fit, is
// found before the first command; no field can change the structure of the command it goes into; and a
// refusal names the command it answered.
#include "app/entryfieldeditor.h"
#include "app/phonebookmodel.h"
#include "safetywindow.h"

#include "app/valuelistgrid.h"
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace oxa;
using namespace oxa::test;

using Rows = QList<std::pair<QByteArray, QByteArray>>;

class TestSafetyWrite : public QObject {
    Q_OBJECT
private slots:
    void writeThatCannotFinishDoesNotStart_data();
    void writeThatCannotFinishDoesNotStart();
    void gridRefusesCharactersThatWouldBreakTheCommand();
    void loadRefusesEntriesThatWouldBreakTheCommand();
    void refusalNamesTheCommandItAnswered();
    void cellsTheUnitCouldNotStoreAreMarked();
    void cellEditorMarksWhatIsTyped();
};

void TestSafetyWrite::writeThatCannotFinishDoesNotStart_data() {
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("named");
    QTest::newRow("name of 31 characters")
        << Rows{{QByteArray(31, 'N'), "123"}} << QStringList{QString(31, 'N'), "31 characters", "at most 18"};
    QTest::newRow("number of 41 digits")
        << Rows{{"Jan", QByteArray(41, '5')}} << QStringList{"Jan", "41 characters", "at most 40"};
    Rows fifty;
    for (int i = 0; i < 50; ++i)
        fifty.append({"Row" + QByteArray::number(i), "1" + QByteArray::number(i)});
    // The SIM has 40 indexes; the key ADMIN1 takes one: rows 40 to 50 do not fit.
    QTest::newRow("50 rows into a 40-entry SIM") << fifty << QStringList{"Row39", "no SIM index", "and"};
    QTest::newRow("comma in a number") << Rows{{"Jan", "1,145,\"INJ\""}} << QStringList{"Jan", "a comma"};
    QTest::newRow("quote in a name") << Rows{{"Jan \"Big\"", "1"}} << QStringList{"a double quote"};
    QTest::newRow("semicolon in a name") << Rows{{"Jan;AT+CPBW=1", "1"}} << QStringList{"a semicolon"};
    QTest::newRow("tab in a name") << Rows{{"Jan\tNovak", "1"}} << QStringList{"a tab"};
}

void TestSafetyWrite::writeThatCannotFinishDoesNotStart() {
    QFETCH(Rows, rows);
    QFETCH(QStringList, named);
    SafetyWindow w;
    w.form.clearPhoneBook();
    for (const auto &[name, number] : rows)
        w.form.appendPhoneBookRow(name, number);
    w.form.ctl<QPushButton>("SaveOXA")->click();
    QCOMPARE(w.fakes.port.sent, QList<QByteArray>{});
    QVERIFY(!w.form.session().writing());
    QVERIFY(w.form.ctl<QWidget>("Buttons")->isEnabled());
    QCOMPARE(w.fakes.errors.messages.size(), 1);
    for (const QString &part : named)
        QVERIFY2(w.fakes.errors.messages.first().contains(part), qPrintable(w.fakes.errors.messages.first()));
    // No backup is kept for a write that never started.
    QVERIFY(!QDir(w.folder.filePath("backups")).exists());
}

// Typed or pasted into a cell, a character that would split or end the command is not taken; a hint
// beside the cell names the entry and the character.
void TestSafetyWrite::gridRefusesCharactersThatWouldBreakTheCommand() {
    SafetyWindow w;
    auto *grid = w.form.ctl<ValueListGrid>("PhoneBook1");
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    const int row = int(w.form.phoneBookRows().indexOf(std::pair<QByteArray, QByteArray>{"Novak", "602"}));
    QVERIFY(row >= 0);
    grid->setCurrentCell(row, 1);
    grid->edit(grid->model()->index(row, 1));
    auto *editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->end(false);
    QTest::keyClicks(editor, "1,2");
    QCOMPARE(editor->text(), QString("60212"));
    QVERIFY2(
        editor->property("refusedHint").toString().contains("Row " + QString::number(row + 1) + " (Novak)") &&
            editor->property("refusedHint").toString().contains("a comma"),
        qPrintable(editor->property("refusedHint").toString()));
    QApplication::clipboard()->setText("9;AT#REBOOT");
    editor->paste();
    QCOMPARE(editor->text(), QString("60212"));
    QVERIFY(editor->property("refusedHint").toString().contains("a semicolon"));
    QApplication::clipboard()->setText("99");
    editor->paste();
    QCOMPARE(editor->text(), QString("6021299"));
    // A cell that holds such a character already (from the unit) can still be corrected.
    editor->setText("1,2");
    editor->setCursorPosition(2);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->text(), QString("12"));
    QTest::keyClick(editor, Qt::Key_3);
    QCOMPARE(editor->text(), QString("132"));
}

// A file whose entries would break the unit's command is refused whole, with the entries named; the
// window keeps what it showed.
void TestSafetyWrite::loadRefusesEntriesThatWouldBreakTheCommand() {
    SafetyWindow w;
    const auto rows = w.form.phoneBookRows();
    const QString path = w.folder.filePath("injected.oxa");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ADMIN1=+420777\r\nGate=1,145,\"INJ\"\r\nEva=555\r\nALARMON=on;off\r\n");
    file.close();
    w.fakes.dialogs.openAnswers.enqueue(path);
    w.click("Load");
    QCOMPARE(w.fakes.errors.messages.size(), 1);
    const QString message = w.fakes.errors.messages.first();
    QVERIFY2(message.contains("Gate=1,145,\"INJ\"") && message.contains("a comma") &&
                 message.contains("ALARMON") && message.contains("a semicolon") && !message.contains("Eva"),
             qPrintable(message));
    QCOMPARE(w.form.phoneBookRows(), rows);
    QCOMPARE(w.form.ctl<QLineEdit>("ADMIN1")->text(), QString("+420111"));
}

// A stray "OK" makes the write go on one step early; the refusal of the command before then arrives
// before the next command has gone out. The message names the entry whose command it answered.
void TestSafetyWrite::refusalNamesTheCommandItAnswered() {
    SafetyWindow w;
    w.form.ctl<QLineEdit>("ADMIN2")->setText("+420222");
    w.form.ctl<QPushButton>("SaveOXA")->click();
    w.line("OK"); // "AT": on to ADMIN1
    QCOMPARE(w.fakes.port.sent.last(), QByteArray("AT+CPBW=1,+420111,,ADMIN1\r\n"));
    w.line("OK"); // ADMIN1 stored: on to ADMIN2
    QCOMPARE(w.fakes.port.sent.last(), QByteArray("AT+CPBW=2,+420222,,ADMIN2\r\n"));
    // A stray "OK", then ADMIN2's refusal, which the unit sends while the program pauses before ADMIN3.
    w.fakes.pause.during = [&w] {
        w.fakes.pause.during = nullptr;
        w.fakes.port.deliver("+CME ERROR: 24\r\n");
    };
    w.line("OK");
    // The refusal is read once the pause's handler has finished.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(!w.form.session().writing());
    QCOMPARE(w.fakes.errors.messages.size(), 1);
    const QString message = w.fakes.errors.messages.first();
    QVERIFY2(message.contains("ADMIN2") && message.contains("SIM index 2") &&
                 message.contains("+CME ERROR: 24"),
             qPrintable(message));
}

// What the unit could not store is shown in the grid as it is typed: the cell tinted, the reason as hint.
void TestSafetyWrite::cellsTheUnitCouldNotStoreAreMarked() {
    SafetyWindow w;
    auto *grid = w.form.ctl<ValueListGrid>("PhoneBook1");
    const int row = int(w.form.phoneBookRows().indexOf(std::pair<QByteArray, QByteArray>{"Novak", "602"}));
    const auto hint = [&](int column) { return cellData(grid, row, column, Qt::ToolTipRole).toString(); };
    QVERIFY(hint(0).isEmpty());
    QVERIFY(typeIntoCell(grid, row, 0, "Novak from the third floor"));
    QVERIFY2(hint(0).contains("at most 18"), qPrintable(hint(0)));
    QVERIFY(cellData(grid, row, 0, Qt::BackgroundRole).value<QColor>().alpha() > 0);
    QVERIFY(hint(1).isEmpty());
    QVERIFY(typeIntoCell(grid, row, 0, "Novak 3rd floor"));
    QVERIFY(hint(0).isEmpty());
    QVERIFY(!cellData(grid, row, 0, Qt::BackgroundRole).isValid());
}

// Before the cell is even left: the editor itself is tinted, with the reason as its hint, while what is
// typed is more than the unit can store, and no longer once it fits again.
void TestSafetyWrite::cellEditorMarksWhatIsTyped() {
    SafetyWindow w;
    auto *grid = w.form.ctl<ValueListGrid>("PhoneBook1");
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    const int row = int(w.form.phoneBookRows().indexOf(std::pair<QByteArray, QByteArray>{"Novak", "602"}));
    grid->setCurrentCell(row, 0);
    grid->edit(grid->model()->index(row, 0));
    auto *editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    const QColor normal = editor->palette().color(QPalette::Base);
    QVERIFY(editor->toolTip().isEmpty());
    editor->end(false);
    QTest::keyClicks(editor, " from the third floor");
    QVERIFY2(editor->toolTip().contains("at most 18"), qPrintable(editor->toolTip()));
    QCOMPARE(editor->palette().color(QPalette::Base), PhoneBookModel::unwritableTint());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Novak 3rd");
    QVERIFY(editor->toolTip().isEmpty());
    QCOMPARE(editor->palette().color(QPalette::Base), normal);
    // Nothing reached the row yet: the grid takes it when the cell is left.
    QCOMPARE(w.form.configuration().rows().at(row).name, QByteArray("Novak"));
}

QTEST_MAIN(TestSafetyWrite)
#include "tst_safety_write.moc"
