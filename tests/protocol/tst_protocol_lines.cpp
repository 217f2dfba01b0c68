// Line assembly of the receive handler: bytes in, reply lines out, upload prompts noticed.
#include "device/linereader.h"

#include <QTest>

using oxa::LineReader;

// Each slot drives oxa::LineReader directly, through feed for single bytes or feedLines for
// chunks.
class TestLines : public QObject {
    Q_OBJECT

private slots:
    void assembly_data();
    void assembly();
    void everyByteValue();
    void prompt_data();
    void prompt();
    void promptNotEmptied();
    void longLines_data();
    void longLines();
};

// Chunks go to one reader in order; lines holds every line they complete, and partial holds what
// remains after the last CR.
void TestLines::assembly_data() {
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArray>("partial");

    // The CR ends the line; the LF after it is dropped, so it does not start another.
    QTest::newRow("CR LF gives one line") << QByteArrayList{"OK\r\n"} << QByteArrayList{"OK"} << QByteArray();
    // Each CR ends a line, so the second CR ends an empty one.
    QTest::newRow("two CRs give an empty line")
        << QByteArrayList{"OK\r\r\n"} << QByteArrayList{"OK", ""} << QByteArray();
    // The reader keeps its partial line between calls: the leading CR gives an empty line, and the
    // CR and LF split over two chunks still end one line.
    QTest::newRow("reply split over notifications")
        << QByteArrayList{"\r\n+CS", "Q: 1", "5,0", "\r", "\nOK\r\n"}
        << QByteArrayList{"", "+CSQ: 15,0", "OK"} << QByteArray();
    // LF is dropped like other control bytes, so OK is still waiting for a CR.
    QTest::newRow("LF only never ends a line")
        << QByteArrayList{"\n\nOK\n"} << QByteArrayList{} << QByteArray("OK");
    // TAB, SOH, SO, US and NUL go; DEL (127) is not a control byte here and stays.
    QTest::newRow("control bytes dropped, DEL kept")
        << QByteArrayList{QByteArray::fromHex("09 01 41 0e 42 1f 7f 00 43 0d")}
        << QByteArrayList{QByteArray::fromHex("41 42 7f 43")} << QByteArray();
    // A lone CR is enough to end the line, and bytes above 127 pass unchanged.
    QTest::newRow("high bytes kept") << QByteArrayList{"\x80\xe9\xff\r"} << QByteArrayList{"\x80\xe9\xff"}
                                     << QByteArray();
    // Text after the last CR is not returned; it stays partial until the next chunk brings its CR.
    QTest::newRow("several lines in one chunk, rest waits")
        << QByteArrayList{"+CPBR: 1,\"1\",129,\"A\"\r\n+CPBR: 2,\"2\",129,\"B\"\r\nOK\r\n+CRE"}
        << QByteArrayList{"+CPBR: 1,\"1\",129,\"A\"", "+CPBR: 2,\"2\",129,\"B\"", "OK"} << QByteArray("+CRE");
}

// A single reader serves all chunks, as the receive handler would across notifications.
void TestLines::assembly() {
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArray, partial);

    LineReader reader;
    QByteArrayList got;
    for (const QByteArray &chunk : chunks)
        got += oxa::feedLines(reader, chunk);
    QCOMPARE(got, lines);
    QCOMPARE(reader.partial(), partial);
}

void TestLines::everyByteValue() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QByteArray kept;
    for (int b = 32; b < 256; ++b)
        kept.append(char(b));

    LineReader reader;
    // 0..12 dropped, 13 ends an empty line, 14..31 dropped, 32..255 wait for the next CR.
    QCOMPARE(oxa::feedLines(reader, all), QByteArrayList{""});
    // The partial line is the 224 bytes 32 to 255 (256 - 32), in order.
    QCOMPARE(reader.partial(), kept);
    // The next CR returns them as a single line.
    QCOMPARE(oxa::feedLines(reader, "\r"), QByteArrayList{kept});
}

// prompts counts Prompt events as bytes arrive one at a time; promptNow says whether the final
// partial line is still a prompt.
void TestLines::prompt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<bool>("promptNow");

    QTest::newRow(">>>") << QByteArray(">>>") << 1 << true;
    QTest::newRow("CONNECT") << QByteArray("CONNECT") << 1 << true;
    QTest::newRow("after a complete line") << QByteArray("OK\r\n>>>") << 1 << true;
    // The LF and SOH are dropped before matching, leaving >>> in the line.
    QTest::newRow("dropped bytes inside") << QByteArray(">\n>\x01>") << 1 << true;
    // Prompt fires at the third byte; the fourth makes the line >>>>, which is no longer a prompt.
    QTest::newRow(">>>> seen once, at its third byte") << QByteArray(">>>>") << 1 << false;
    // The event fires at the T of CONNECT, but the text after it means the partial line is not a
    // prompt at the end.
    QTest::newRow("CONNECT 115200") << QByteArray("CONNECT 115200") << 1 << false;
    // A prompt is recognised only at the start of a line.
    QTest::newRow("text before") << QByteArray("x>>>") << 0 << false;
    QTest::newRow(">>") << QByteArray(">>") << 0 << false;
    QTest::newRow("connect") << QByteArray("connect") << 0 << false;
    // The CR ends the >>> line, and CONNECT, starting a fresh line, counts as a second prompt.
    QTest::newRow("two prompts") << QByteArray(">>>\rCONNECT") << 2 << true;
}

void TestLines::prompt() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, prompts);
    QFETCH(bool, promptNow);

    LineReader reader;
    int seen = 0;
    for (const char b : bytes)
        seen += reader.feed(b) == LineReader::Event::Prompt;
    QCOMPARE(seen, prompts);
    QCOMPARE(reader.partialIsPrompt(), promptNow);
}

void TestLines::promptNotEmptied() {
    // The prompt needs no line end; it stays in the line, which is logged when its CR comes.
    LineReader reader;
    oxa::feedLines(reader, ">>");
    // The byte that completes the prompt returns Prompt instead of Appended.
    QCOMPARE(reader.feed('>'), LineReader::Event::Prompt);
    QCOMPARE(reader.partial(), QByteArray(">>>"));
    QCOMPARE(reader.feed('\r'), LineReader::Event::LineEnded);
    QCOMPARE(reader.takeLine(), QByteArray(">>>"));
    // takeLine hands the line out once; a second call returns empty.
    QCOMPARE(reader.takeLine(), QByteArray());
    // The LF after the CR is dropped, not taken as a second line end.
    QCOMPARE(reader.feed('\n'), LineReader::Event::Dropped);
    QCOMPARE(reader.feed('O'), LineReader::Event::Appended);
}

// A line longer than any reply is cut at MaxLineLength bytes, once, and what follows it up to its CR is
// dropped: however long the unit sends without a CR, the line holds no more. The next line is whole.
void TestLines::longLines_data() {
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("cut");
    const qsizetype max = LineReader::MaxLineLength;
    QTest::newRow("one byte short of the limit") << max - 1 << false;
    QTest::newRow("at the limit") << max << false;
    QTest::newRow("one byte beyond") << max + 1 << true;
    QTest::newRow("4 MB without a CR") << qsizetype(4 * 1024 * 1024) << true;
}

void TestLines::longLines() {
    QFETCH(qsizetype, length);
    QFETCH(bool, cut);
    LineReader reader;
    // Bytes 0xff are kept, not dropped, so the line grows; the leading A lets the cut line's start
    // be checked.
    QByteArray sent(length, '\xff');
    sent[0] = 'A';
    int cuts = 0;
    for (const char byte : sent)
        cuts += reader.feed(byte) == LineReader::Event::Cut;
    QCOMPARE(cuts, cut ? 1 : 0);
    // The partial line stops growing at MaxLineLength; shorter input is kept whole.
    QCOMPARE(reader.partial().size(), std::min(length, LineReader::MaxLineLength));

    QCOMPARE(reader.feed('\r'), LineReader::Event::LineEnded);
    // The flag reports the cut for the line just ended.
    QCOMPARE(reader.completeLineWasCut(), cut);
    QCOMPARE(reader.takeLine(), sent.left(LineReader::MaxLineLength));
    // The following line comes through whole, and the flag is cleared for it.
    QCOMPARE(oxa::feedLines(reader, "OK\r"), QByteArrayList{"OK"});
    QVERIFY(!reader.completeLineWasCut());
}

QTEST_APPLESS_MAIN(TestLines)
#include "tst_protocol_lines.moc"
