// The port choice explains itself: each port with what it is (product, maker, serial number of a USB
// adapter), listed again while the dialog is open so that an adapter plugged in late appears, without
// taking away what the user picked or typed. With OXA_GRAB_DIR set, the dialog is saved there.
#include "app/portdialog.h"
#include "device/portdescription.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace oxa;

Q_DECLARE_METATYPE(PortIdentity)

namespace {

const PortEntry Builtin{"/dev/ttyS0", ""};
const PortEntry Ftdi{"/dev/ttyUSB0", "FT232R USB UART, FTDI, serial number A50285BI"};
const PortEntry LatePlugged{"/dev/ttyUSB1", "CP2102 USB to UART Bridge Controller, Silicon Labs"};
const PortEntry Simulated{"Simulated unit", "a unit simulated in this program"};

// The dialog over a port list the test changes, as plugging and unplugging would.
struct Dialog {
    explicit Dialog(QList<PortEntry> first, const QString &preselect = {})
        : ports(std::move(first)), dialog(ports, preselect) {
        dialog.setPortLister([this] {
            ++listed;
            return ports;
        });
    }
    QComboBox *list() { return dialog.findChild<QComboBox *>("PortList"); }
    QList<PortEntry> ports;
    int listed = 0;
    PortDialog dialog;
};

} // namespace

class TestPortDialog : public QObject {
    Q_OBJECT
private slots:
    void portsSayWhatTheyAre_data();
    void portsSayWhatTheyAre();
    void listIsRefreshedWhileOpen();
    void refreshKeepsWhatTheUserChose_data();
    void refreshKeepsWhatTheUserChose();
    void lastTypedPathIsOfferedAsTyped();
    void grabDialog();
};

void TestPortDialog::portsSayWhatTheyAre_data() {
    QTest::addColumn<PortIdentity>("port");
    QTest::addColumn<QString>("shown");
    QTest::newRow("USB adapter") << PortIdentity{"FT232R USB UART", "FTDI", "A50285BI", 0x0403, 0x6001}
                                 << "FT232R USB UART, FTDI, serial number A50285BI";
    QTest::newRow("maker named in the product")
        << PortIdentity{"Prolific USB-to-Serial Comm Port", "prolific", {}, 0x067b, 0x2303}
        << "Prolific USB-to-Serial Comm Port";
    QTest::newRow("only USB identifiers")
        << PortIdentity{{}, {}, "0001", 0x1a86, 0x7523} << "USB device 1a86:7523, serial number 0001";
    QTest::newRow("only a maker") << PortIdentity{"  ", "Silicon Labs ", {}, {}, {}} << "Silicon Labs";
    QTest::newRow("built-in port") << PortIdentity{} << "";
}

void TestPortDialog::portsSayWhatTheyAre() {
    QFETCH(PortIdentity, port);
    QFETCH(QString, shown);
    QCOMPARE(describePort(port), shown);
}

// The timer of the open dialog lists the ports again; the new adapter is offered.
void TestPortDialog::listIsRefreshedWhileOpen() {
    Dialog d({Builtin, Simulated});
    auto *refresh = d.dialog.findChild<QTimer *>("PortListRefresh");
    QVERIFY(refresh && refresh->isActive());
    QCOMPARE(refresh->interval(), PortDialog::RefreshIntervalMs);
    d.ports = {Builtin, Ftdi, Simulated};
    QSignalSpy ticks(refresh, &QTimer::timeout);
    QVERIFY(ticks.wait(5 * PortDialog::RefreshIntervalMs));
    QVERIFY(d.listed >= 1);
    QCOMPARE(d.list()->count(), 3);
    QCOMPARE(d.list()->itemText(1), "/dev/ttyUSB0  —  " + Ftdi.description);
}

void TestPortDialog::refreshKeepsWhatTheUserChose_data() {
    QTest::addColumn<QString>("preselect");
    QTest::addColumn<QString>("picked"); // chosen from the list; empty: none
    QTest::addColumn<QString>("typed");  // typed into the box; empty: nothing
    QTest::addColumn<QList<PortEntry>>("after");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the port preselected appears late, nothing touched")
        << "/dev/ttyUSB1"
        << ""
        << "" << QList<PortEntry>{Builtin, Ftdi, LatePlugged, Simulated}
        << "/dev/ttyUSB1  —  " + LatePlugged.description << "/dev/ttyUSB1";
    QTest::newRow("a port picked stays when another appears")
        << ""
        << "Simulated unit"
        << "" << QList<PortEntry>{Builtin, LatePlugged, Ftdi, Simulated}
        << "Simulated unit  —  " + Simulated.description << "Simulated unit";
    QTest::newRow("a port picked stays, not the preselection appearing")
        << "/dev/ttyUSB1"
        << "/dev/ttyUSB0"
        << "" << QList<PortEntry>{Builtin, Ftdi, LatePlugged, Simulated}
        << "/dev/ttyUSB0  —  " + Ftdi.description << "/dev/ttyUSB0";
    QTest::newRow("a path being typed stays as typed")
        << ""
        << ""
        << "/tmp/oxa-un" << QList<PortEntry>{LatePlugged, Simulated} << "/tmp/oxa-un"
        << "/tmp/oxa-un";
    QTest::newRow("a port picked and unplugged stays by its name")
        << ""
        << "/dev/ttyUSB0"
        << "" << QList<PortEntry>{Builtin, Simulated} << "/dev/ttyUSB0"
        << "/dev/ttyUSB0";
}

void TestPortDialog::refreshKeepsWhatTheUserChose() {
    QFETCH(QString, preselect);
    QFETCH(QString, picked);
    QFETCH(QString, typed);
    QFETCH(QList<PortEntry>, after);
    QFETCH(QString, shown);
    QFETCH(QString, chosen);
    Dialog d({Builtin, Ftdi, Simulated}, preselect);
    d.dialog.show();
    QComboBox *list = d.list();
    if (!picked.isEmpty()) {
        const int index = list->findData(picked);
        QVERIFY(index >= 0);
        // As the user picks it: through the list's own view, which reports the activation.
        list->showPopup();
        QAbstractItemView *view = list->view();
        view->setCurrentIndex(view->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(list->currentIndex(), index);
    }
    if (!typed.isEmpty()) {
        list->lineEdit()->clear();
        QTest::keyClicks(list->lineEdit(), typed);
    }
    const int cursor = list->lineEdit()->cursorPosition();
    d.ports = after;
    d.dialog.refreshPorts();
    QCOMPARE(list->count(), after.size());
    QCOMPARE(list->currentText(), shown);
    QCOMPARE(d.dialog.chosenPort(), chosen);
    if (!typed.isEmpty())
        QCOMPARE(list->lineEdit()->cursorPosition(), cursor);
}

// The port last used may be a path the list never shows (a pseudo-terminal's link): it is offered as
// typed, and OK opens it.
void TestPortDialog::lastTypedPathIsOfferedAsTyped() {
    Dialog d({Builtin, Simulated}, "/tmp/oxa-unit");
    QCOMPARE(d.list()->currentText(), QString("/tmp/oxa-unit"));
    QCOMPARE(d.dialog.chosenPort(), QString("/tmp/oxa-unit"));
    // A number or a name the list lacks picks the first port, as before.
    Dialog numbered({Builtin, Simulated}, "COM7");
    QCOMPARE(numbered.dialog.chosenPort(), QString("/dev/ttyS0"));
}

void TestPortDialog::grabDialog() {
    const QString folder = qEnvironmentVariable("OXA_GRAB_DIR");
    if (folder.isEmpty())
        QSKIP("OXA_GRAB_DIR not set");
    QDir().mkpath(folder);
    const QList<PortEntry> ports{
        Builtin,
        {"/dev/ttyUSB0", describePort({"FT232R USB UART", "FTDI", "A50285BI", 0x0403, 0x6001})},
        {"/dev/ttyACM0", describePort({"USB-Serial Controller", "Prolific Technology Inc.", "0001", {}, {}})},
        Simulated};
    PortDialog dialog(ports, "/dev/ttyUSB0");
    dialog.show();
    QVERIFY(dialog.grab().save(QDir(folder).filePath("port-dialog.png")));
    auto *list = dialog.findChild<QComboBox *>("PortList");
    list->showPopup();
    QVERIFY(list->view()->window()->grab().save(QDir(folder).filePath("port-dialog-list.png")));
}

QTEST_MAIN(TestPortDialog)
#include "tst_portdialog.moc"
