// The item models the grid and the entry trees show: correct as item models whatever the configuration
// does (checked by Qt's model tester on every change), the rows as the configuration holds them, bytes
// that go back unchanged, and the trees in node order.
#include "app/entrytreemodels.h"
#include "app/phonebookmodel.h"
#include "memories/nodeorder.h"
#include "memories/nodetext.h"
#include "params/unitconfiguration.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QRandomGenerator>
#include <QTest>

using namespace oxa;

namespace {

using Rows = QList<PhoneBookRow>;

// The rows as the model shows them, "name|phone" each.
QStringList shown(const QAbstractItemModel &model) {
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row)
        lines << model.index(row, 0).data().toString() + '|' + model.index(row, 1).data().toString();
    return lines;
}

QList<QByteArray> nodeTexts(const QAbstractItemModel &model) {
    QList<QByteArray> texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, 0).data(ListedEntriesModel::NodeTextRole).toByteArray();
    return texts;
}

ReadEntry entry(int index, const QByteArray &name, const QByteArray &number) {
    return ReadEntry{index, QByteArray::number(index), number, name};
}

} // namespace

class TestItemModels : public QObject {
    Q_OBJECT
private slots:
    void phoneBookFollowsTheConfiguration();
    void typingIntoTheStandInRowMakesTheFirstRow();
    void editsGoBackAsTheSameBytes();
    void cellsTheUnitCouldNotStoreAreTinted();
    void treesListTheirKindInNodeOrder();
    void treesMatchTheExchangeReferenceForAnyListing();
    void selectionTreeFollowsThePrefix();
};

// Every way the configuration changes its rows reaches the grid as the matching item-model change; the
// tester fails the test on any inconsistency between what the model announced and what it shows.
void TestItemModels::phoneBookFollowsTheConfiguration() {
    UnitConfiguration configuration;
    const CodePageCodec codec;
    PhoneBookModel model(&configuration, &codec);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(shown(model), QStringList{"|"}); // the stand-in row
    QVERIFY(model.showsStandInRow());
    configuration.setRows({{"Gate", "555"}, {"Home", "666"}});
    QCOMPARE(shown(model), (QStringList{"Gate|555", "Home|666"}));
    configuration.insertRow(1, {"Door", "777"});
    configuration.setRow(0, {"Gate", "556"});
    QCOMPARE(shown(model), (QStringList{"Gate|556", "Door|777", "Home|666"}));
    configuration.removeRow(0);
    configuration.removeRow(1);
    QCOMPARE(shown(model), QStringList{"Door|777"});
    // The last row gone, the stand-in row shows; the first row inserted takes its place.
    configuration.removeRow(0);
    QCOMPARE(shown(model), QStringList{"|"});
    QVERIFY(model.showsStandInRow());
    configuration.insertRow(0, {"Lift", "1"});
    QCOMPARE(shown(model), QStringList{"Lift|1"});
    configuration.setRows({});
    QCOMPARE(shown(model), QStringList{"|"});
    QCOMPARE(configuration.rows(), Rows{});
}

void TestItemModels::typingIntoTheStandInRowMakesTheFirstRow() {
    UnitConfiguration configuration;
    const CodePageCodec codec;
    PhoneBookModel model(&configuration, &codec);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Nothing typed leaves it the stand-in row.
    QVERIFY(model.setData(model.index(0, 1), QString()));
    QCOMPARE(configuration.rows(), Rows{});
    QVERIFY(model.setData(model.index(0, 1), "602"));
    QCOMPARE(configuration.rows(), (Rows{{"", "602"}}));
    QVERIFY(model.setData(model.index(0, 0), "Novak"));
    QCOMPARE(configuration.rows(), (Rows{{"Novak", "602"}}));
    QCOMPARE(shown(model), QStringList{"Novak|602"});
}

// A cell shows the configuration's bytes in the code page and an edit stores the bytes of what it
// shows; a row read from a line without "=" reads as "name=phone" once a name is typed in.
void TestItemModels::editsGoBackAsTheSameBytes() {
    UnitConfiguration configuration;
    const std::optional<CodePageCodec> codec = CodePageCodec::forName("windows-1250");
    QVERIFY(codec);
    PhoneBookModel model(&configuration, &*codec);
    configuration.setRows({{"Dvo\xf8\xe1k", "\x81\xff"}, {"", "a=b", false}});
    QCOMPARE(model.index(0, 0).data().toString(), QString("Dvořák"));
    QVERIFY(model.setData(model.index(0, 1), model.index(0, 1).data()));
    QCOMPARE(configuration.rows().at(0), (PhoneBookRow{"Dvo\xf8\xe1k", "\x81\xff"}));
    // A character the code page cannot hold is not taken (the cell editor refuses it as it is typed).
    QVERIFY(!model.setData(model.index(0, 0), QString("Ω")));
    QCOMPARE(configuration.rows().at(0).name, QByteArray("Dvo\xf8\xe1k"));
    QVERIFY(model.setData(model.index(1, 1), "c"));
    QVERIFY(!configuration.rows().at(1).separator);
    QVERIFY(model.setData(model.index(1, 0), "Gate"));
    QCOMPARE(configuration.rows().at(1), (PhoneBookRow{"Gate", "c", true}));
}

void TestItemModels::cellsTheUnitCouldNotStoreAreTinted() {
    UnitConfiguration configuration;
    const CodePageCodec codec;
    PhoneBookModel model(&configuration, &codec);
    Listing listing;
    listing.sim = SimGeometry{250, 20, 6};
    configuration.applyListing(listing);
    configuration.setRows({{"Novak", "602"}, {"Too long", "602"}, {"Too long", ""}});
    QVERIFY(!model.index(0, 0).data(Qt::BackgroundRole).isValid());
    QCOMPARE(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), PhoneBookModel::unwritableTint());
    QVERIFY2(model.index(1, 0).data(Qt::ToolTipRole).toString().contains("at most 6"),
             qPrintable(model.index(1, 0).data(Qt::ToolTipRole).toString()));
    QVERIFY(!model.index(1, 1).data(Qt::BackgroundRole).isValid());
    // A row without a phone is not written, so nothing in it is marked.
    QVERIFY(!model.index(2, 0).data(Qt::BackgroundRole).isValid());
    // The cell editor asks the same of what is being typed.
    QVERIFY(model.unwritableReason(0, 0, "Novak 3").contains("at most 6"));
    QVERIFY(model.unwritableReason(0, 0, "Novak").isEmpty());
    QVERIFY(model.unwritableReason(2, 0, "Too long").isEmpty());
}

void TestItemModels::treesListTheirKindInNodeOrder() {
    const CodePageCodec codec;
    ListedEntriesModel listed(&codec);
    QAbstractItemModelTester sourceTester(&listed, QAbstractItemModelTester::FailureReportingMode::QtTest);
    EntryTreeModel memo(EntryTree::Memo, &listed);
    EntryTreeModel buttons(EntryTree::Buttons, &listed);
    EntryTreeModel codes(EntryTree::Code, &listed);
    QAbstractItemModelTester memoTester(&memo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    listed.setEntries({entry(1, "ADMIN1", "+420111"), entry(28, "M2-1", "555"), entry(29, "M12-1", "7"),
                       entry(30, "M1-2", "6"), entry(31, "B3-2", "321"), entry(32, "B3-1", "322"),
                       entry(33, "C246C", "1#0"), entry(34, "M1-2", "8"), entry(35, "Petr", "111")});
    // "-" before the digits; equal names in the order the unit listed them.
    QCOMPARE(memo.nodeTexts(),
             (QList<QByteArray>{"30:M1-2[6]", "34:M1-2[8]", "29:M12-1[7]", "28:M2-1[555]"}));
    QCOMPARE(buttons.nodeTexts(), (QList<QByteArray>{"32:B3-1[322]", "31:B3-2[321]"}));
    QCOMPARE(codes.nodeTexts(), QList<QByteArray>{"33:C246C[1#0]"});
    listed.setEntries({});
    QCOMPARE(memo.rowCount(), 0);
}

// Whatever order a listing brings them in, each tree shows what adding its entries one by one with
// the neighbour-exchange procedure would show.
void TestItemModels::treesMatchTheExchangeReferenceForAnyListing() {
    const CodePageCodec codec;
    ListedEntriesModel listed(&codec);
    EntryTreeModel memo(EntryTree::Memo, &listed);
    QAbstractItemModelTester tester(&memo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QRandomGenerator random(20261213);
    static const QByteArray alphabet("M12\xe9");
    for (int trial = 0; trial < 300; ++trial) {
        QList<ReadEntry> entries;
        QList<QByteArray> reference;
        const int count = random.bounded(30);
        for (int index = 1; index <= count; ++index) {
            QByteArray name("M");
            for (int i = random.bounded(4); i > 0; --i)
                name.append(alphabet.at(random.bounded(alphabet.size())));
            name.append('-').append(char('0' + random.bounded(10)));
            entries.append(entry(index, name, QByteArray::number(random.bounded(3))));
            reference.append(nodeText(entries.last().indexText, name, entries.last().number));
            exchangeSortNodeTexts(reference);
        }
        listed.setEntries(entries);
        QCOMPARE(memo.nodeTexts(), reference);
        QCOMPARE(nodeTexts(memo), reference);
    }
}

void TestItemModels::selectionTreeFollowsThePrefix() {
    const CodePageCodec codec;
    ListedEntriesModel listed(&codec);
    EntryTreeModel selection(EntryTree::MemoSel, &listed);
    QAbstractItemModelTester tester(&selection, QAbstractItemModelTester::FailureReportingMode::QtTest);
    listed.setEntries({entry(5, "M12-1", "900"), entry(6, "M12-2", "901"), entry(7, "MaM12-1", "902"),
                       entry(8, "M12-10", "903"), entry(9, "M1-1", "904"), entry(10, "B12-1", "905")});
    QCOMPARE(selection.rowCount(), 0); // no memory chosen yet
    selection.setSelectionPrefix("M12-");
    QCOMPARE(selection.nodeTexts(), (QList<QByteArray>{"5:M12-1[900]", "6:M12-2[901]"}));
    selection.setSelectionPrefix("M1-");
    QCOMPARE(selection.nodeTexts(), QList<QByteArray>{"9:M1-1[904]"});
    // A new listing keeps the memory chosen.
    listed.setEntries({entry(3, "M1-2", "1"), entry(4, "M1-1", "2")});
    QCOMPARE(selection.nodeTexts(), (QList<QByteArray>{"4:M1-1[2]", "3:M1-2[1]"}));
}

QTEST_GUILESS_MAIN(TestItemModels)
#include "tst_itemmodels.moc"
