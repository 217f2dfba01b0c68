// The code page between the unit's bytes and the window's characters, and how it is chosen.
#include "params/codepagechoice.h"
#include "params/codepagecodec.h"

#include <QSet>
#include <QTest>

using namespace oxa;

// Each private slot is a QtTest test function; a slot ending in _data fills the table whose rows
// its namesake runs one by one, reading the columns with QFETCH.
class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips_data();
    void everyByteRoundTrips();
    void charactersOfTheCodePage_data();
    void charactersOfTheCodePage();
    void unassignedBytesKeepTheirPlace();
    void charactersOutsideTheCodePageAreNamed_data();
    void charactersOutsideTheCodePageAreNamed();
    void latin1WithoutAConverter();
    void defaultFromTheLanguage_data();
    void defaultFromTheLanguage();
    void settingNamesACodePage_data();
    void settingNamesACodePage();
    void choiceSaysWhatItUsedInstead();
};

void TestCodePage::everyByteRoundTrips_data() {
    QTest::addColumn<int>("number");
    // Nine rows, windows-1250 to windows-1258, each named after its code page so a failure shows
    // which one broke.
    for (int number = 1250; number <= 1258; ++number)
        QTest::addRow("windows-%d", number) << number;
}

// Whatever the code page, each of the 256 bytes decodes to a character of its own, and that character
// encodes back to the same byte: a whole SIM goes out as it came in.
void TestCodePage::everyByteRoundTrips() {
    QFETCH(int, number);
    // The name comes from windowsCodePageName, so each row also checks that forName accepts every
    // name built this way; QVERIFY ends the row when it gets nothing.
    const std::optional<CodePageCodec> codec =
        CodePageCodec::forName(CodePageCodec::windowsCodePageName(number));
    QVERIFY(codec);
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = codec->decode(all);
    QCOMPARE(text.size(), 256);
    // 256 distinct characters means no two bytes share one, which is what lets encode map each
    // character back to a single byte.
    QCOMPARE(QSet<QChar>(text.cbegin(), text.cend()).size(), 256);
    for (int byte = 0; byte < 256; ++byte) {
        // Decoding a byte alone must give the character at that byte's place in the decode of all
        // 256.
        QCOMPARE(codec->decode(char(byte)), text[byte]);
        // On failure the message is the byte in hex, such as "d2" for byte 210.
        QVERIFY2(codec->canEncode(text[byte]), qPrintable(QString::number(byte, 16)));
    }
    // The encoded result must be present and be the 256 bytes in their original order.
    QCOMPARE(codec->encode(text), std::optional<QByteArray>(all));
    // With every character in the code page, there is no first unencodable one.
    QCOMPARE(codec->firstUnencodable(text), std::nullopt);
}

void TestCodePage::charactersOfTheCodePage_data() {
    // Each row holds a name in one code page's bytes and the text those bytes must decode to and
    // encode back from.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // "\x65" writes the letter e as an escape because a hex escape takes every following hex
    // digit: "\xe8ek" would read as the single escape \xe8e.
    QTest::newRow("Czech") << QByteArray("windows-1250") << QByteArray("Jan Nov\xe1\xe8\x65k-Dvo\xf8\xe1k")
                           << QStringLiteral("Jan Nováček-Dvořák");
    QTest::newRow("Czech capitals") << QByteArray("windows-1250") << QByteArray("\x8a\x8e\xd8")
                                    << QStringLiteral("ŠŽŘ");
    QTest::newRow("Russian") << QByteArray("windows-1251") << QByteArray("\xc8\xe2\xe0\xed")
                             << QStringLiteral("Иван");
    QTest::newRow("Western") << QByteArray("windows-1252") << QByteArray("\x80 Fran\xe7ois")
                             << QStringLiteral("€ François");
    QTest::newRow("Greek") << QByteArray("windows-1253") << QByteArray("\xc1\xe8\xde\xed\xe1")
                           << QStringLiteral("Αθήνα");
    QTest::newRow("Turkish") << QByteArray("windows-1254") << QByteArray("\xdd\x73tanbul \xfe")
                             << QStringLiteral("İstanbul ş");
    // The same holds here: a plain 'a' after "\xd0" would be read into the escape.
    QTest::newRow("Baltic") << QByteArray("windows-1257") << QByteArray("\xd0\x61ulius")
                            << QStringLiteral("Šaulius");
}

void TestCodePage::charactersOfTheCodePage() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const std::optional<CodePageCodec> codec = CodePageCodec::forName(name);
    QVERIFY(codec);
    // name() must give back the name it was asked for, byte for byte.
    QCOMPARE(codec->name(), name);
    QCOMPARE(codec->decode(bytes), text);
    // Encoding the text must give back exactly the row's bytes, so each row is checked in both
    // directions.
    QCOMPARE(codec->encode(text), std::optional<QByteArray>(bytes));
}

// Greek leaves 0xD2 and 0xFF without a character: they stand for private-use characters that
// nobody types, and still go back as the same bytes.
void TestCodePage::unassignedBytesKeepTheirPlace() {
    const std::optional<CodePageCodec> greek = CodePageCodec::forName("windows-1253");
    QVERIFY(greek);
    // Each unassigned byte decodes to U+F700 plus the byte value: 0xD2 to U+F7D2, 0xFF to U+F7FF.
    QCOMPARE(greek->decode('\xd2'), QChar(0xF7D2));
    QCOMPARE(greek->decode('\xff'), QChar(0xF7FF));
    // That private-use character encodes back to the single byte it came from.
    QCOMPARE(greek->encode(QString(QChar(0xF7D2))), std::optional<QByteArray>("\xd2"));
    // A private-use character of a byte the code page does assign is not one of its characters.
    QVERIFY(!greek->canEncode(QChar(0xF7C1)));
}

void TestCodePage::charactersOutsideTheCodePageAreNamed_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("text");
    // first is the code point of the first character the code page lacks; kept is the text with
    // every such character dropped.
    QTest::addColumn<uint>("first");
    QTest::addColumn<QString>("kept");
    // Omega is U+03A9; dropping it leaves the two spaces that stood around it.
    QTest::newRow("Greek letter in Czech") << QByteArray("windows-1250") << QStringLiteral("Jan Ω Novák")
                                           << uint(0x3A9) << QStringLiteral("Jan  Novák");
    QTest::newRow("Czech letter in Western")
        << QByteArray("windows-1252") << QStringLiteral("Dvořák") << uint(0x159) << QStringLiteral("Dvoák");
    // The emoji is a surrogate pair in QString: first must be the whole code point 0x1F600, not a
    // half, and both halves are dropped.
    QTest::newRow("beyond U+FFFF") << QByteArray("windows-1250") << QStringLiteral("a😀b") << uint(0x1F600)
                                   << QStringLiteral("ab");
    QTest::newRow("Cyrillic in Greek")
        << QByteArray("windows-1253") << QStringLiteral("Ж") << uint(0x416) << QString();
}

// Nothing becomes "?": a text with a character the code page cannot hold has no bytes, and says which
// character it is.
void TestCodePage::charactersOutsideTheCodePageAreNamed() {
    QFETCH(QByteArray, name);
    QFETCH(QString, text);
    QFETCH(uint, first);
    QFETCH(QString, kept);
    const std::optional<CodePageCodec> codec = CodePageCodec::forName(name);
    QVERIFY(codec);
    // One unencodable character makes the whole encode fail, with no partial bytes.
    QCOMPARE(codec->encode(text), std::nullopt);
    QCOMPARE(codec->firstUnencodable(text), std::optional<char32_t>(first));
    // encodableOnly drops characters instead of replacing them.
    QCOMPARE(codec->encodableOnly(text), kept);
    // The description must hold the code point in upper-case hex, for example "3A9" for omega or
    // "1F600" for the emoji.
    QVERIFY(describeCharacter(first).contains(QString::number(first, 16).toUpper()));
}

void TestCodePage::latin1WithoutAConverter() {
    // A default CodePageCodec is Latin-1, where each byte decodes to the character of the same
    // value.
    const CodePageCodec latin1;
    QCOMPARE(latin1.name(), QByteArray("ISO-8859-1"));
    for (int byte = 0; byte < 256; ++byte)
        QCOMPARE(latin1.decode(char(byte)), QChar(char16_t(byte)));
    // ř is U+0159, above 0xFF, so Latin-1 cannot hold it.
    QCOMPARE(latin1.encode(QStringLiteral("ř")), std::nullopt);
    // An unknown name gives no codec at all rather than Latin-1.
    QCOMPARE(CodePageCodec::forName("no-such-code-page"), std::nullopt);
}

void TestCodePage::defaultFromTheLanguage_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("codePage");
    QTest::newRow("Czech") << QLocale(QLocale::Czech) << 1250;
    QTest::newRow("Slovak") << QLocale(QLocale::Slovak) << 1250;
    QTest::newRow("Polish") << QLocale(QLocale::Polish) << 1250;
    QTest::newRow("Hungarian") << QLocale(QLocale::Hungarian) << 1250;
    // Serbian is written in both Latin and Cyrillic script, so the script chosen decides between
    // 1250 and 1251.
    QTest::newRow("Serbian, Latin") << QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia)
                                    << 1250;
    QTest::newRow("Serbian, Cyrillic")
        << QLocale(QLocale::Serbian, QLocale::CyrillicScript, QLocale::Serbia) << 1251;
    QTest::newRow("Russian") << QLocale(QLocale::Russian) << 1251;
    QTest::newRow("Ukrainian") << QLocale(QLocale::Ukrainian) << 1251;
    QTest::newRow("Bulgarian") << QLocale(QLocale::Bulgarian) << 1251;
    QTest::newRow("Greek") << QLocale(QLocale::Greek) << 1253;
    QTest::newRow("Turkish") << QLocale(QLocale::Turkish) << 1254;
    QTest::newRow("Lithuanian") << QLocale(QLocale::Lithuanian) << 1257;
    QTest::newRow("Latvian") << QLocale(QLocale::Latvian) << 1257;
    QTest::newRow("Estonian") << QLocale(QLocale::Estonian) << 1257;
    // German, English and the C locale all expect 1252.
    QTest::newRow("German") << QLocale(QLocale::German) << 1252;
    QTest::newRow("English") << QLocale(QLocale::English) << 1252;
    QTest::newRow("C") << QLocale::c() << 1252;
}

void TestCodePage::defaultFromTheLanguage() {
    QFETCH(QLocale, locale);
    QFETCH(int, codePage);
    QCOMPARE(windowsCodePageFor(locale), codePage);
    // An empty setting leaves the choice to the language, so the codec chosen must be the one for
    // that code page.
    QCOMPARE(chooseCodePage(QString(), locale).codec.name(), CodePageCodec::windowsCodePageName(codePage));
}

void TestCodePage::settingNamesACodePage_data() {
    QTest::addColumn<QString>("value");
    // Settings name a code page by number or by Windows name, in any letter case, with or without
    // the dash, with a cp prefix, or between blanks.
    QTest::addColumn<int>("codePage"); // 0: not a code page offered
    QTest::newRow("number") << "1250" << 1250;
    QTest::newRow("Windows name") << "windows-1251" << 1251;
    QTest::newRow("capitals") << "Windows-1257" << 1257;
    QTest::newRow("without the dash") << "WINDOWS1253" << 1253;
    QTest::newRow("cp") << "cp1254" << 1254;
    QTest::newRow("blanks") << "  1258 " << 1258;
    // 437 is a number, but not one of the code pages offered.
    QTest::newRow("not offered") << "437" << 0;
    QTest::newRow("UTF-8") << "utf-8" << 0;
    QTest::newRow("words") << "Czech" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestCodePage::settingNamesACodePage() {
    QFETCH(QString, value);
    QFETCH(int, codePage);
    const std::optional<int> parsed = windowsCodePageFromSetting(value);
    // value_or(0) turns no result into the 0 the table uses for "not offered".
    QCOMPARE(parsed.value_or(0), codePage);
    if (codePage != 0) {
        // German alone would give 1252 and no row expects 1252, so each row shows the setting
        // winning over the language.
        const CodePageChoice choice = chooseCodePage(value, QLocale(QLocale::German));
        QCOMPARE(choice.codec.name(), CodePageCodec::windowsCodePageName(codePage));
        // A setting that names an offered code page leaves problem empty.
        QVERIFY(choice.problem.isEmpty());
    }
}

void TestCodePage::choiceSaysWhatItUsedInstead() {
    // utf-8 is not offered, so the choice falls back to the Czech default, 1250.
    const CodePageChoice choice = chooseCodePage(QStringLiteral("utf-8"), QLocale(QLocale::Czech));
    QCOMPARE(choice.codec.name(), QByteArray("windows-1250"));
    // The problem text must name both the setting and the code page used instead; the text is
    // printed if the check fails.
    QVERIFY2(choice.problem.contains("utf-8") && choice.problem.contains("1250"), qPrintable(choice.problem));
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_params_codepage.moc"
