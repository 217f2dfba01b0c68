// Access fields of code entries: the mode pages' lists, encoding each mode's page, decoding a code node
// into its page, and the conversion message that stops decoding.
#include "memories/accessfield.h"
#include "memories/commands.h"
#include "memories/nodetext.h"

#include <QRandomGenerator>
#include <QTest>

using namespace oxa;

namespace {

CodePage page(int mode, bool first, bool second, bool sms) {
    CodePage p;
    p.mode = mode;
    p.firstRelay = first;
    p.secondRelay = second;
    p.sms = sms;
    return p;
}

// The list as the test's expectations name it: its enumerator.
QString listLabel(CodeList list) {
    // Indexed by the CodeList enumerator's integer value, so the eleven names must stay in the
    // enumerator's order: labels[0] is printed for whatever list converts to 0, and a reordered
    // enum would mislabel every expectation string.
    static const char *const labels[] = {"M1Acces", "FromM2",  "FromD2",    "ToM2",    "ToD2",   "FromM3",
                                         "FromD3",  "M3Acces", "FromHours", "ToHours", "M4Acces"};
    return QLatin1String(labels[int(list)]);
}

// One line per decode, in the order the window applies it.
QString describe(const DecodedCode &d) {
    // Each choice becomes "Label=index:text". For example, FromM2 at index 3 with text "03" gives
    // "FromM2=3:03". Entries are joined with commas in the order d.lists yields them, so the
    // expected strings also check that order.
    QStringList lists;
    for (const auto &[list, choice] : d.lists)
        lists.append(QStringLiteral("%1=%2:%3")
                         .arg(listLabel(list))
                         .arg(choice.index)
                         .arg(QString::fromLatin1(choice.text)));
    // A decode without days prints "-". One with days prints a 0 or 1 per day in stored order, so
    // the first five days on gives "1111100". This keeps "no days" apart from "all days off".
    QString days = QStringLiteral("-");
    if (d.days) {
        days.clear();
        for (bool day : *d.days)
            days += day ? u'1' : u'0';
    }
    // Absent optionals print "-" so that missing differs from empty or zero: "code=-" means no
    // code was read, while "code=" means an empty code between the two Cs. relay is printed as a
    // plain number, and an empty error leaves the line ending in "error=".
    return QStringLiteral("page=%1 code=%2 relay=%3 days=%4 lists=%5 sms=%6 error=%7")
        .arg(d.page ? QString::number(*d.page) : QStringLiteral("-"))
        .arg(d.code ? QString::fromLatin1(*d.code) : QStringLiteral("-"))
        .arg(d.relay)
        .arg(days, lists.join(u','), d.sms ? QString::number(int(*d.sms)) : QStringLiteral("-"), d.error);
}

} // namespace

// Each slot ending in _data adds rows, and QtTest runs the slot of the same name without the
// suffix once per row, fetching the columns with QFETCH.
class TestAccess : public QObject {
    Q_OBJECT
private slots:
    void lists_data();
    void lists();
    void encode_data();
    void encode();
    void writeLine();
    void decode_data();
    void decode();
    void encodeThenDecodeRestoresThePage();
    void listsOfEachMode();
};

// A row gives a list kind, its item count, the index of its single "**" item, and its initial
// item's text. Access has 100 items with "**" at 0, so "01" to "99" fill indices 1 to 99. Hour has
// 25 items with "**" at 24, so indices 0 to 23 hold "00" to "23".
void TestAccess::lists_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("star");
    QTest::addColumn<QByteArray>("initialText");
    QTest::newRow("access") << int(CodeListKind::Access) << 100 << 0 << QByteArray("**");
    QTest::newRow("month") << int(CodeListKind::Month) << 13 << 0 << QByteArray("01");
    QTest::newRow("day") << int(CodeListKind::Day) << 32 << 0 << QByteArray("01");
    QTest::newRow("hour") << int(CodeListKind::Hour) << 25 << 24 << QByteArray("01");
}

void TestAccess::lists() {
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(int, star);
    QFETCH(QByteArray, initialText);
    const CodeListKind listKind = CodeListKind(kind);
    const QList<QByteArray> items = codeListItems(listKind);
    QCOMPARE(items.size(), count);
    // starItem must report the index where the wildcard actually sits, which is 0 for most lists
    // but 24 for hours.
    QCOMPARE(starItem(listKind), star);
    QCOMPARE(items.at(star), QByteArray("**"));
    // initialItem must point at the row's initialText: "01" for months, days and hours, but the
    // wildcard itself for access.
    QCOMPARE(items.at(initialItem(listKind)), initialText);
    // Every two-digit item sits at the index of its number.
    for (int index = 0; index < count; ++index) {
        // Apart from the star, item i is i padded to two digits. So index 5 is "05", and in the
        // hour list index 0 is "00", not a wildcard.
        if (index != star)
            QCOMPARE(items.at(index), QByteArray::number(index).rightJustified(2, '0'));
    }
    // The wildcard appears exactly once, so a text lookup of "**" can only land on the star index.
    QCOMPARE(items.count("**"), 1);
}

// An encoded field is '#'-separated. It starts with the relay value (0 none, 1 first, 2 second, 3
// both), then the mode, then that mode's values. For modes 1 to 4 the sms flag comes last as 0 or
// 1.
void TestAccess::encode_data() {
    QTest::addColumn<CodePage>("page");
    QTest::addColumn<QByteArray>("field");

    // Mode 1 writes the seven day flags as one run of digits in day order, so the first five on
    // gives 1111100, followed by the access item.
    CodePage weekly = page(1, true, false, false);
    weekly.days = {true, true, true, true, true, false, false};
    weekly.access = "05";
    QTest::newRow("weekly Mo-Fr 05") << weekly << QByteArray("1#1#1111100#05#0");

    CodePage weekend = page(1, false, false, true);
    weekend.days = {false, false, false, false, false, true, true};
    weekend.access = "**";
    QTest::newRow("weekly weekend **") << weekend << QByteArray("0#1#0000011#**#1");

    // Mode 2 joins month and day into one four-digit value per date: from 03/01 gives 0301 and to
    // 06/15 gives 0615. No access item is written in this mode.
    CodePage dates = page(2, false, true, true);
    dates.fromMonth = "03";
    dates.fromDay = "01";
    dates.toMonth = "06";
    dates.toDay = "15";
    QTest::newRow("date to date") << dates << QByteArray("2#2#0301#0615#1");

    // Mode 3 writes only the from date, 1224, and then the access item; the to date is not
    // encoded.
    CodePage fromDate = page(3, true, false, false);
    fromDate.fromMonth = "12";
    fromDate.fromDay = "24";
    fromDate.access = "**";
    QTest::newRow("date and access") << fromDate << QByteArray("1#3#1224#**#0");

    // Mode 4 writes from hour, to hour and access as three separate values, and "**" is written as
    // its text, not as its hour-list index 24.
    CodePage hours = page(4, true, false, false);
    hours.fromHour = "**";
    hours.toHour = "06";
    hours.access = "**";
    QTest::newRow("hours with **") << hours << QByteArray("1#4#**#06#**#0");

    // Texts not in any list are copied byte for byte, with no padding or check. The access left
    // unset here becomes an empty value, hence the doubled '#' in "0#4#5#123##1".
    CodePage typed = page(4, false, false, true);
    typed.fromHour = "5";
    typed.toHour = "123";
    QTest::newRow("typed texts written unchanged") << typed << QByteArray("0#4#5#123##1");

    // Mode 0 ends after the mode, so the sms flag set in this row is not written at all.
    QTest::newRow("normal, no relay") << page(0, false, false, true) << QByteArray("0#0");
    QTest::newRow("normal, relay 2") << page(0, false, true, false) << QByteArray("2#0");
    QTest::newRow("both relays on") << page(0, true, true, false) << QByteArray("3#0");
}

void TestAccess::encode() {
    QFETCH(CodePage, page);
    QFETCH(QByteArray, field);
    // The whole field is compared byte for byte, so any change to separator, order or padding
    // fails every row.
    QCOMPARE(encodeAccessField(page), field);
}

// Builds the same weekly page as the encode row, so the write line must carry exactly that row's
// field.
void TestAccess::writeLine() {
    CodePage weekly = page(1, true, false, false);
    weekly.days = {true, true, true, true, true, false, false};
    weekly.access = "05";
    // With no selected node the index after "AT+CPBW=" is empty, which creates an entry. The
    // number is the access field, then an empty field, then the code wrapped in C...C as the name,
    // and CR LF ends the line.
    QCOMPARE(codeWriteCommand(std::nullopt, encodeAccessField(weekly), "246"),
             QByteArray("AT+CPBW=,1#1#1111100#05#0,,C246C\r\n"));
    // Writing from another page rewrites the selected entry with the new mode.
    QCOMPARE(codeWriteCommand(QByteArray("9:C246C[2#2#0301#0615#1]"),
                              encodeAccessField(page(0, true, false, false)), "246"),
             QByteArray("AT+CPBW=9,1#0,,C246C\r\n"));
    // The preview wraps the would-be entry name, C246C, in parentheses.
    QCOMPARE(codePreviewLabel("246"), QByteArray("(C246C)"));
    // Before any code is typed the label is just the tag letter.
    QCOMPARE(initialCodeLabel(), QByteArray("C"));
}

// Each expected string is exactly describe()'s output, so one row checks page, code, relay, days,
// lists, sms and error together. Node texts are index:name[field], with the code between the
// name's two Cs.
void TestAccess::decode_data() {
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QString>("decoded");

    // Each four-digit date is split back into a month item and a day item. Every choice's index
    // equals its number because the item at index n is n padded to two digits.
    QTest::newRow("date to date") << QByteArray("9:C246C[2#2#0301#0615#1]")
                                  << "page=2 code=246 relay=2 days=- "
                                     "lists=FromM2=3:03,FromD2=1:01,ToM2=6:06,ToD2=15:15 sms=1 error=";
    // "0229" decodes to month 2 and day 29: each value is looked up in its own list, with no check
    // that they form a real date.
    QTest::newRow("day 29")
        << QByteArray("9:C5C[1#2#0101#0229#0]")
        << "page=2 code=5 relay=1 days=- lists=FromM2=1:01,FromD2=1:01,ToM2=2:02,ToD2=29:29 "
           "sms=0 error=";
    // The access value "05" resolves to item index 5.
    QTest::newRow("weekly") << QByteArray("4:C246C[1#1#1111100#05#0]")
                            << "page=1 code=246 relay=1 days=1111100 lists=M1Acces=5:05 sms=0 error=";
    // Any day character other than '1' counts as off, so "1x1 010" gives 1010010. "**" in the
    // access list resolves to index 0.
    QTest::newRow("weekly, other day chars")
        << QByteArray("4:C1C[2#1#1x1 010#**#1]")
        << "page=1 code=1 relay=2 days=1010010 lists=M1Acces=0:** sms=1 error=";
    // 99 is the last access item and still resolves normally.
    QTest::newRow("date and access")
        << QByteArray("2:C9C[2#3#1224#99#1]")
        << "page=3 code=9 relay=2 days=- lists=FromM3=12:12,FromD3=24:24,M3Acces=99:99 "
           "sms=1 error=";
    // The same "**" text resolves to index 24 in the hour list but index 0 in the access list,
    // because each list has its own star index.
    QTest::newRow("hours with **")
        << QByteArray("3:C77C[1#4#**#06#**#0]")
        << "page=4 code=77 relay=1 days=- lists=FromHours=24:**,ToHours=6:06,M4Acces=0:** "
           "sms=0 error=";
    QTest::newRow("hours")
        << QByteArray("3:C77C[1#4#22#06#12#1]")
        << "page=4 code=77 relay=1 days=- lists=FromHours=22:22,ToHours=6:06,M4Acces=12:12 "
           "sms=1 error=";
    // Values act as indices. "24" picks the hour list's 25th item, which is "**". "25" is past the
    // 25 hour items and gives index -1 with empty text. "00" picks access item 0, which is also
    // "**".
    QTest::newRow("values by index")
        << QByteArray("3:C1C[0#4#24#25#00#0]")
        << "page=4 code=1 relay=0 days=- lists=FromHours=24:**,ToHours=-1:,M4Acces=0:** "
           "sms=0 error=";
    // Out-of-range values do not raise an error. Month 13 is past the 13 month items and day 32
    // past the 32 day items, so both give -1 and empty text. 00 and 00 pick each list's star at
    // index 0.
    QTest::newRow("beyond the lists") << QByteArray("2:C9C[1#2#1332#0000#1]")
                                      << "page=2 code=9 relay=1 days=- "
                                         "lists=FromM2=-1:,FromD2=-1:,ToM2=0:**,ToD2=0:** sms=1 error=";
    // Mode 0 yields no lists, and sms stays absent rather than false.
    QTest::newRow("normal") << QByteArray("15:C246C[1#0]")
                            << "page=0 code=246 relay=1 days=- lists= sms=- error=";
    // "CC" gives an empty code, printed as "code=", distinct from an absent code.
    QTest::newRow("normal, no relay")
        << QByteArray("1:CC[0#0]") << "page=0 code= relay=0 days=- lists= sms=- error=";
    // An unknown mode digit gives page -1 and stops decoding without an error. Code and sms stay
    // absent, and relay stays 0 even though the field starts with 1.
    QTest::newRow("mode digit 7") << QByteArray("3:C1C[1#7#1#1]")
                                  << "page=-1 code=- relay=0 days=- lists= sms=- error=";
    // A mode that is not a number sets an error message quoting the offending text. Page and code
    // stay absent.
    QTest::newRow("mode not a number") << QByteArray("3:C1C[1#x#1]")
                                       << "page=- code=- relay=0 days=- lists= sms=- "
                                          "error='x' is not a valid integer value";
    // A field with nothing after the relay quotes an empty mode as ''.
    QTest::newRow("no mode")
        << QByteArray("3:C1C[1]")
        << "page=- code=- relay=0 days=- lists= sms=- error='' is not a valid integer value";
    // Decoding stops at the first bad value: FromM2 from "03" is kept, the day "x1" fails, and the
    // later lists and sms are never set.
    QTest::newRow("stops at the bad value") << QByteArray("2:C9C[1#2#03x1#0615#1]")
                                            << "page=2 code=9 relay=1 days=- lists=FromM2=3:03 sms=- "
                                               "error='x1' is not a valid integer value";
    // Mode 3 cuts its date as a fixed four-byte slice, "5#7#". The month becomes "5#" and fails,
    // instead of being read up to the separator.
    QTest::newRow("first value bad")
        << QByteArray("2:C9C[2#3#5#7#0]")
        << "page=3 code=9 relay=2 days=- lists= sms=- error='5#' is not a valid integer value";
    // Page 4 is set, but the missing from hour fails as an empty value before any list is filled.
    QTest::newRow("field too short")
        << QByteArray("1:C1C[1#4#]")
        << "page=4 code=1 relay=1 days=- lists= sms=- error='' is not a valid integer value";
    // Missing day characters count as off, so "11" gives 1100000. The access value that should
    // follow is then empty and fails.
    QTest::newRow("weekly too short") << QByteArray("1:C1C[2#1#11]")
                                      << "page=1 code=1 relay=2 days=1100000 lists= sms=- "
                                         "error='' is not a valid integer value";
}

void TestAccess::decode() {
    QFETCH(QByteArray, node);
    QFETCH(QString, decoded);
    // Decodes with a default-constructed CodePageCodec.
    QCOMPARE(describe(decodeCodeNode(node, CodePageCodec())), decoded);
}

void TestAccess::encodeThenDecodeRestoresThePage() {
    // The fixed seed makes all 2000 trials identical on every run, so a failing node printed by
    // QVERIFY2 can be reproduced.
    QRandomGenerator random(4242);
    // Picks any item of the kind's list, "**" included, so every encoded value is one the decoder
    // can map back to the same text.
    const auto pick = [&random](CodeListKind kind) {
        const QList<QByteArray> items = codeListItems(kind);
        return items.at(random.bounded(int(items.size())));
    };
    for (int trial = 0; trial < 2000; ++trial) {
        // The mode is drawn from 0 to codeModeCount - 1 and sms from 0 or 1, covering every mode.
        CodePage p = page(random.bounded(codeModeCount), false, false, random.bounded(2) == 1);
        // 0, 1 and 2 map to no relay, first relay and second relay. The both-relays value 3 is not
        // drawn here.
        const int relay = random.bounded(3);
        p.firstRelay = relay == 1;
        p.secondRelay = relay == 2;
        for (bool &day : p.days)
            day = random.bounded(2) == 1;
        p.access = pick(CodeListKind::Access);
        p.fromMonth = pick(CodeListKind::Month);
        p.toMonth = pick(CodeListKind::Month);
        p.fromDay = pick(CodeListKind::Day);
        p.toDay = pick(CodeListKind::Day);
        p.fromHour = pick(CodeListKind::Hour);
        p.toHour = pick(CodeListKind::Hour);
        // The code is digits only, from 0 to 99999, so it never contains a C that would break the
        // C...C name.
        const QByteArray code = QByteArray::number(random.bounded(100000));

        const QByteArray node =
            nodeText(QByteArray::number(trial + 1), 'C' + code + 'C', encodeAccessField(p));
        const DecodedCode d = decodeCodeNode(node, CodePageCodec());
        // On failure the node text is printed as the message.
        QVERIFY2(d.error.isEmpty(), node.constData());
        QCOMPARE(d.page, std::optional<int>(p.mode));
        QCOMPARE(d.code, std::optional<QByteArray>(code));
        QCOMPARE(d.relay, relay);
        // Only mode 1 must return day flags, and they must equal the random ones. Every other mode
        // must return none.
        if (p.mode == 1) {
            QVERIFY(d.days.has_value());
            QVERIFY(*d.days == p.days);
        } else {
            QVERIFY(!d.days.has_value());
        }
        // The lists each mode must return, keyed by list. Mode 0 leaves the map empty, and mode 3
        // expects the from date but no to date.
        QMap<CodeList, QByteArray> expected;
        switch (p.mode) {
        case 1:
            expected = {{CodeList::M1Acces, p.access}};
            break;
        case 2:
            expected = {{CodeList::FromM2, p.fromMonth},
                        {CodeList::FromD2, p.fromDay},
                        {CodeList::ToM2, p.toMonth},
                        {CodeList::ToD2, p.toDay}};
            break;
        case 3:
            expected = {{CodeList::FromM3, p.fromMonth},
                        {CodeList::FromD3, p.fromDay},
                        {CodeList::M3Acces, p.access}};
            break;
        case 4:
            expected = {{CodeList::FromHours, p.fromHour},
                        {CodeList::ToHours, p.toHour},
                        {CodeList::M4Acces, p.access}};
            break;
        }
        // Sizes are compared first so that missing or extra lists fail even when every returned
        // text matches.
        QCOMPARE(d.lists.size(), expected.size());
        for (const auto &[list, choice] : d.lists)
            QCOMPARE(choice.text, expected.value(list));
        // sms must be absent for mode 0 and equal to the page's flag for every other mode.
        QCOMPARE(d.sms, p.mode == 0 ? std::nullopt : std::optional<bool>(p.sms));
    }
}

void TestAccess::listsOfEachMode() {
    // Lists come back in field order; mode 0 has none.
    QCOMPARE(codeListsOfMode(2),
             (QList<CodeList>{CodeList::FromM2, CodeList::FromD2, CodeList::ToM2, CodeList::ToD2}));
    QCOMPARE(codeListsOfMode(0), QList<CodeList>{});
    QCOMPARE(codeListsOfMode(4),
             (QList<CodeList>{CodeList::FromHours, CodeList::ToHours, CodeList::M4Acces}));
}

// Builds main without a QApplication, so every function under test runs with no application
// object.
QTEST_APPLESS_MAIN(TestAccess)
#include "tst_memories_access.moc"
