// The name a save dialog's answer becomes: the filter's extension added when the name has none.
#include "app/savefilename.h"

#include <QTest>

using namespace oxa;

class TestSaveFileName : public QObject {
    Q_OBJECT
private slots:
    void extensionOfTheFilter_data();
    void extensionOfTheFilter();
};

// Each row gives the name the dialog returned, the filter chosen in it and the name to save under.
// Only the last path component decides: a dot in a folder, even behind a backslash as in the
// Windows row, is no extension. An extension already there stays as typed, whatever it is and
// whatever its case.
void TestSaveFileName::extensionOfTheFilter_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("saved");
    const QString oxa = QStringLiteral("OXA files (*.oxa)");
    QTest::newRow("no extension") << "/home/jan/gate" << oxa << "/home/jan/gate.oxa";
    QTest::newRow("the filter's") << "/home/jan/gate.oxa" << oxa << "/home/jan/gate.oxa";
    QTest::newRow("another one, as typed") << "/home/jan/gate.txt" << oxa << "/home/jan/gate.txt";
    QTest::newRow("capitals, as typed") << "/home/jan/GATE.OXA" << oxa << "/home/jan/GATE.OXA";
    QTest::newRow("dot in a folder only") << "/home/jan.novak/gate" << oxa << "/home/jan.novak/gate.oxa";
    // A trailing dot counts as no extension and is not doubled: "gate." becomes "gate.oxa", not
    // "gate..oxa".
    QTest::newRow("ending in a dot") << "/home/jan/gate." << oxa << "/home/jan/gate.oxa";
    QTest::newRow("leading dot") << "/home/jan/.gate" << oxa << "/home/jan/.gate.oxa";
    QTest::newRow("Windows folder") << "C:\\Users\\jan.novak\\gate" << oxa
                                    << "C:\\Users\\jan.novak\\gate.oxa";
    QTest::newRow("monitor") << "/tmp/traffic"
                             << "Monitor files (*.mon)"
                             << "/tmp/traffic.mon";
    // An empty answer, as from a cancelled dialog, stays empty. A filter with no extension of its
    // own leaves the name alone.
    QTest::newRow("cancelled") << "" << oxa << "";
    QTest::newRow("filter without extension") << "/tmp/traffic"
                                              << "All files (*)"
                                              << "/tmp/traffic";
}

void TestSaveFileName::extensionOfTheFilter() {
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, saved);
    QCOMPARE(withFilterExtension(chosen, filter), saved);
}

QTEST_APPLESS_MAIN(TestSaveFileName)
#include "tst_savefilename.moc"
