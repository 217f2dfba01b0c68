/*
 * Checks the three edit-box text filters (phone number, relay code, relay time) against tables of
 * input and expected output. It also checks that a second pass of any filter leaves its first
 * result unchanged, and which edit-box keys count as phone-number keys. Each filter is a free
 * function taking and returning a QString, and each data slot feeds the test slot of the same name
 * through QFETCH.
 */
#include "params/inputfilters.h"
#include "params/keyentries.h"

#include <QTest>

using namespace oxa;

class TestFilters : public QObject {
    Q_OBJECT
private slots:
    void phoneNumber_data();
    void phoneNumber();
    void relayCode_data();
    void relayCode();
    void relayTime_data();
    void relayTime();
    void filtersAreIdempotent_data();
    void filtersAreIdempotent();
    void phoneNumberKeys();
};

// Taken together, the rows say that blanks and control characters at either end are trimmed, text
// is cut at the first character that is not an ASCII digit, '+', '*' or '#', and the result is cut
// to 20 characters. A lone letter is kept as it is, but a letter followed by a digit leaves
// nothing.
void TestFilters::phoneNumber_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("letter cuts the rest") << "12a34"
                                          << "12";
    QTest::newRow("leading blank, inner blank cuts") << " +12 345"
                                                     << "+12";
    // Twenty-five digits come back as their first twenty.
    QTest::newRow("25 digits cut to 20") << "1234567890123456789012345"
                                         << "12345678901234567890";
    // '+', '*' and '#' count toward the 20-character limit just as digits do.
    QTest::newRow("20 allowed chars kept") << "+420*#12345678901234"
                                           << "+420*#12345678901234";
    QTest::newRow("single letter stays") << "a"
                                         << "a";
    QTest::newRow("digit after letter empties") << "a1"
                                                << "";
    QTest::newRow("single letter trimmed") << " \tb\r\n"
                                           << "b";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks only") << "   "
                                 << "";
    QTest::newRow("trailing control chars") << "123\r\n"
                                            << "123";
    // Only ASCII digits are kept, so a digit from another script cuts the text like a letter.
    QTest::newRow("non-ASCII digit cuts") << QString::fromUtf8("12\u0663") << "12";
    QTest::newRow("Latin-1 letter cuts") << QString::fromLatin1("5\xe9") << "5";
}

void TestFilters::phoneNumber() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(phoneNumberFilter(in), out);
}

// By the rows, the text is trimmed and only the digits before the first other character are read,
// of which the last is kept. When no digit comes first, the result is "0", but text that is empty
// after trimming stays empty.
void TestFilters::relayCode_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("letter gives 0") << "x"
                                    << "0";
    QTest::newRow("last digit kept") << "58"
                                     << "8";
    QTest::newRow("typing after 5") << "56"
                                    << "6";
    QTest::newRow("single digit") << "7"
                                  << "7";
    QTest::newRow("zero") << "0"
                          << "0";
    // In "34z9", the 'z' ends the digit run "34", so the trailing '9' is ignored and "4" is kept.
    QTest::newRow("digits then letter") << "34z9"
                                        << "4";
    QTest::newRow("blanks trimmed") << " 3 "
                                    << "3";
    // Left empty without complaint; the next decoding restores the relay string.
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("blank stays empty") << " "
                                       << "";
}

void TestFilters::relayCode() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(relayCodeFilter(in), out);
}

// By the rows, the last two digits of the leading digit run are kept and padded to two characters,
// and a result of "00" becomes "01". Text with no leading digit also gives "01", unless it is
// empty after trimming.
void TestFilters::relayTime_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("0") << "0"
                       << "01";
    QTest::newRow("00") << "00"
                        << "01";
    QTest::newRow("000") << "000"
                         << "01";
    // "123" keeps its last two digits, "23".
    QTest::newRow("123") << "123"
                         << "23";
    QTest::newRow("4") << "4"
                       << "04";
    QTest::newRow("typing after 03") << "035"
                                     << "35";
    QTest::newRow("99") << "99"
                        << "99";
    // "100" keeps "00", which then becomes "01".
    QTest::newRow("100 ends in 00") << "100"
                                    << "01";
    QTest::newRow("letter only") << "x"
                                 << "01";
    QTest::newRow("digit then letter") << "7x12"
                                       << "07";
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("control chars stay empty") << "\t\r"
                                              << "";
}

void TestFilters::relayTime() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(relayTimeFilter(in), out);
}

// The change handler writes the result back and runs once more; a second pass must not change it.
void TestFilters::filtersAreIdempotent_data() {
    QTest::addColumn<QString>("in");
    // Every input is fed to all three filters, so the list mixes inputs meant for each of them.
    // Each raw string also serves as its row name, including the empty string and "5\t".
    for (const char *s : {"12a34", " +12 345", "a", "a1", "", " ", "x", "58", "0", "00", "123", "4", "5\t",
                          "1234567890123456789012345", "+*#", "#"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

void TestFilters::filtersAreIdempotent() {
    QFETCH(QString, in);
    // The braced list holds plain function pointers, so all three filters must share one
    // signature.
    for (auto filter : {phoneNumberFilter, relayCodeFilter, relayTimeFilter}) {
        const QString once = filter(in);
        QCOMPARE(filter(once), once);
    }
}

// Every index of kEditBoxKeys is walked and the key names classed as phone-number keys are
// collected. There must be exactly 21 of them, each with one of the three prefixes checked below.
void TestFilters::phoneNumberKeys() {
    QStringList phoneKeys;
    for (int key = 0; key < int(kEditBoxKeys.size()); ++key)
        if (isPhoneNumberKey(key))
            phoneKeys << QLatin1String(kEditBoxKeys[size_t(key)]);
    QCOMPARE(phoneKeys.size(), 21);
    for (const QString &key : phoneKeys)
        QVERIFY2(key.startsWith("ADMIN") || key.startsWith("ABUTTON") || key.startsWith("BBUTTON"),
                 qPrintable(key));
    // The keys are looked up by name, so these two checks hold wherever the keys sit in the table.
    QVERIFY(!isPhoneNumberKey(editBoxKeyIndex("ALARMON")));
    QVERIFY(!isPhoneNumberKey(editBoxKeyIndex("ALARMOFF")));
    // An index outside the table must also be classed as not a phone-number key.
    QVERIFY(!isPhoneNumberKey(-1));
}

// QTEST_APPLESS_MAIN runs the tests without creating a QApplication, so the filters must work
// without one.
QTEST_APPLESS_MAIN(TestFilters)
#include "tst_params_filters.moc"
