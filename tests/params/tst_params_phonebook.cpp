/*
 * Checks the byte-level phone-book helpers. A "name=phone" line is split into a PhoneBookRow and
 * joined back, a row is found by name, and the row index is worked out for inserting, deleting and
 * appending lines in a grid. The last three helpers take only a row count, the current row (-1 for
 * none) and sometimes whether that row is empty, and return an optional index or deletion result,
 * so they can be tested without any widget.
 */
#include "params/phonebookrows.h"

#include <QTest>

using namespace oxa;

class TestPhoneBook : public QObject {
    Q_OBJECT
private slots:
    void splitLine_data();
    void splitLine();
    void find_data();
    void find();
    void insertLine_data();
    void insertLine();
    void deleteLine_data();
    void deleteLine();
    void appendLine_data();
    void appendLine();
};

// The line is split at its first '=', and separator records whether one was there. Joining always
// writes an '=', so a line without one comes back with '=' in front of it: "just text" becomes
// "=just text", and an empty line becomes "=".
void TestPhoneBook::splitLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("phone");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<QByteArray>("joined");
    QTest::newRow("plain") << QByteArray("Gate=123") << QByteArray("Gate") << QByteArray("123") << true
                           << QByteArray("Gate=123");
    QTest::newRow("split at first =")
        << QByteArray("a=b=c") << QByteArray("a") << QByteArray("b=c") << true << QByteArray("a=b=c");
    QTest::newRow("no =") << QByteArray("just text") << QByteArray() << QByteArray("just text") << false
                          << QByteArray("=just text");
    QTest::newRow("only =") << QByteArray("=") << QByteArray() << QByteArray() << true << QByteArray("=");
    QTest::newRow("empty line") << QByteArray() << QByteArray() << QByteArray() << false << QByteArray("=");
    // The explicit length 5 is needed because the data begins with a zero byte, which would end a
    // plain C string. The rows show that bytes are split and joined as they are, with no recoding.
    QTest::newRow("bytes kept") << QByteArray("\x00\xff=\x80\x01", 5) << QByteArray("\x00\xff", 2)
                                << QByteArray("\x80\x01") << true << QByteArray("\x00\xff=\x80\x01", 5);
}

void TestPhoneBook::splitLine() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, phone);
    QFETCH(bool, separator);
    QFETCH(QByteArray, joined);
    const PhoneBookRow row = splitPhoneBookLine(line);
    QCOMPARE(row.name, name);
    QCOMPARE(row.phone, phone);
    QCOMPARE(row.separator, separator);
    QCOMPARE(phoneBookLine(row), joined);
}

// Names match only whole and without regard to case, and the first match wins. "Gate" finds row 2,
// not the "gate" in row 4.
void TestPhoneBook::find_data() {
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("row");
    // The literal is split after the hex escape because 'c' is a hex digit and would otherwise be
    // read as part of the escape. The same holds for 'C' in the QString below.
    const QByteArrayList book = {"Office=1",
                                 "no separator",
                                 "Gate=2",
                                 "=3",
                                 "gate=4",
                                 "\xc9"
                                 "cole=5"};
    QTest::newRow("case ignored") << book << "gate" << 2;
    QTest::newRow("upper case") << book << "GATE" << 2;
    QTest::newRow("whole names only") << book << "Gat" << -1;
    QTest::newRow("no trailing match") << book << "Gate " << -1;
    // The empty name finds row 3 ("=3"), not row 1, whose name is also empty but which has no '='.
    QTest::newRow("empty finds the empty name") << book << "" << 3;
    // The Latin-1 byte at the start of row 5's name must match its Latin-1 QString counterpart
    // while the rest of the name is compared without regard to case.
    QTest::newRow("Latin-1 letters") << book
                                     << QString::fromLatin1("\xe9"
                                                            "COLE")
                                     << 5;
    // A line without '=' is never found, even by the empty name that its split gives it.
    QTest::newRow("line without = never found") << QByteArrayList{"no separator", "x=1"} << "" << -1;
    QTest::newRow("empty book") << QByteArrayList{} << "Gate" << -1;
}

void TestPhoneBook::find() {
    QFETCH(QByteArrayList, lines);
    QFETCH(QString, wanted);
    QFETCH(int, row);
    QList<PhoneBookRow> rows;
    for (const QByteArray &l : lines)
        rows << splitPhoneBookLine(l);
    QCOMPARE(findPhoneBookRow(rows, wanted), row);
}

// The rows show that a new line goes in at the current row, pushing it down, or at 0 when there is
// no current row or no rows. Nothing is inserted when the current row is already empty.
void TestPhoneBook::insertLine_data() {
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("currentEmpty");
    QTest::addColumn<int>("insertAt"); // -1: nothing changes
    QTest::newRow("empty grid") << 0 << -1 << false << 0;
    QTest::newRow("before current") << 5 << 2 << false << 2;
    QTest::newRow("before last") << 5 << 4 << false << 4;
    QTest::newRow("current already empty") << 5 << 3 << true << -1;
    QTest::newRow("no current row") << 3 << -1 << false << 0;
}

void TestPhoneBook::insertLine() {
    QFETCH(int, rowCount);
    QFETCH(int, current);
    QFETCH(bool, currentEmpty);
    QFETCH(int, insertAt);
    // value_or(-1) turns "no insertion" into the table's -1.
    QCOMPARE(insertLineIndex(rowCount, current, currentEmpty).value_or(-1), insertAt);
}

// The current row is the one deleted, and the index of the current row stays the same unless the
// last row was deleted. Deleting the last of 4 rows (row 3) makes row 2 current, and deleting the
// only row leaves no current row. A stale current index on an empty grid deletes nothing.
void TestPhoneBook::deleteLine_data() {
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("deleted"); // -1: nothing to delete
    QTest::addColumn<int>("currentAfter");
    QTest::newRow("empty grid") << 0 << -1 << -1 << -1;
    QTest::newRow("empty grid, stale current") << 0 << 0 << -1 << -1;
    QTest::newRow("middle row") << 4 << 1 << 1 << 1;
    QTest::newRow("first row") << 4 << 0 << 0 << 0;
    QTest::newRow("last of several") << 4 << 3 << 3 << 2;
    QTest::newRow("only row") << 1 << 0 << 0 << -1;
    QTest::newRow("no current row") << 3 << -1 << -1 << -1;
}

void TestPhoneBook::deleteLine() {
    QFETCH(int, rowCount);
    QFETCH(int, current);
    QFETCH(int, deleted);
    QFETCH(int, currentAfter);
    // The name is qualified because the slot deleteLine would otherwise hide the free function
    // inside this member.
    const auto d = oxa::deleteLine(rowCount, current);
    QCOMPARE(d.has_value(), deleted >= 0);
    if (d) {
        QCOMPARE(d->row, deleted);
        QCOMPARE(d->currentAfter, currentAfter);
    }
}

// Appending happens only when the current row is the last row and is not empty, and the new line
// goes at index rowCount. For example, 5 rows with row 4 current give 5.
void TestPhoneBook::appendLine_data() {
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("currentEmpty");
    QTest::addColumn<int>("appendAt"); // -1: nothing changes
    QTest::newRow("last row") << 5 << 4 << false << 5;
    QTest::newRow("only row") << 1 << 0 << false << 1;
    QTest::newRow("last row empty") << 5 << 4 << true << -1;
    QTest::newRow("not the last row") << 5 << 3 << false << -1;
    QTest::newRow("no current row") << 5 << -1 << false << -1;
    QTest::newRow("no rows") << 0 << -1 << false << -1;
}

void TestPhoneBook::appendLine() {
    QFETCH(int, rowCount);
    QFETCH(int, current);
    QFETCH(bool, currentEmpty);
    QFETCH(int, appendAt);
    QCOMPARE(appendLineIndex(rowCount, current, currentEmpty).value_or(-1), appendAt);
}

QTEST_APPLESS_MAIN(TestPhoneBook)
#include "tst_params_phonebook.moc"
