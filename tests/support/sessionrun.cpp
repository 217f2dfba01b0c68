/*
 * Drives a window wired to an in-process simulated unit through sequences of technician
 * operations, and checks the program's promises after each one. Session builds the window with
 * shortened timers and a seeded SIM, and hooks every outgoing write so that each indexed phonebook
 * write can be compared with the entry the window showed. perform turns one operation into clicks
 * and typing and may record that entry in `expected`, and runOut turns the event loop until the
 * exchange ends. run then compares the window with the SIM whenever a new whole listing has
 * arrived, and checks tree nodes while the listing is not stale. The free functions build sessions
 * from a seed or from fuzzer bytes, name them, run them to their first failure, and shrink a
 * failing one by leaving operations out.
 */
#include "tests/support/sessionrun.h"

#include "app/memories_trees.h"
#include "memories/entries.h"
#include "memories/nodetext.h"
#include "params/keyentries.h"
#include "params/parameterstrings.h"
#include "tests/support/faultwindow.h"

#include "tests/support/viewaccess.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSet>
#include <QTabWidget>

#include <QAbstractItemView>

#include <algorithm>
#include <limits>

namespace oxa::test {

namespace {

// Slot count of the simulated SIM; ScriptRuns picks its index as 1 + a % SimSize, so it can reach
// only 1 to 20.
constexpr int SimSize = 20;
// Applied to the window's timers, so an exchange the unit leaves unanswered ends by timeout within
// a few turns, well inside runOut's 3000 ms limit.
constexpr int ShortTimeoutMs = 30;

// Indexes the table by the enum's value, so the names must stay in the enum's order; passing Count
// would read past the end.
const char *kindName(SessionOp::Kind kind) {
    constexpr const char *names[] = {"read",
                                     "whole write",
                                     "edit key",
                                     "add row",
                                     "delete row",
                                     "write memory",
                                     "delete memory",
                                     "write code",
                                     "delete code",
                                     "detect toggle",
                                     "load file",
                                     "port loss",
                                     "refusal",
                                     "silence",
                                     "stray line",
                                     "script runs",
                                     "write button",
                                     "delete button",
                                     "delete selected button",
                                     "delete selected memory"};
    // Ties the table's length to Kind::Count, so a kind added without a name stops the build.
    static_assert(std::size(names) == size_t(SessionOp::Kind::Count));
    return names[int(kind)];
}

// The unit starts with its script running, answers at once, and has its SIM prefilled with the
// thirteen listed entries.
sim::UnitOptions unitOptions() {
    sim::UnitOptions options;
    options.startRunning = true;
    options.timing = sim::Timing::instant();
    options.simSize = SimSize;
    const QList<std::pair<QByteArray, QByteArray>> content = {
        {"ADMIN1", "+420600111"}, {"PAROXA", "5#3#1#0#1#7#2#1"},
        {"M1-1", "111"},          {"M1-2", "112"},
        {"B3-1", "321"},          {"C12C", "1#0"},
        {"DETECT", "1"},          {"Novak", "602"},
        {"M2-1", "211"},          {"Eva", "777"},
        {"B3-2", "322"},          {"B5-1", "351"},
        {"PARRL2", "7#2#10#0"}};
    QList<sim::IndexedEntry> entries;
    // Indexes start at 1 and follow the list's order: ADMIN1 lands at 1, PARRL2 at 13, and indexes
    // 14 to 20 stay empty.
    int index = 1;
    for (const auto &[name, number] : content)
        entries.append({index++, sim::SimEntry{number, name}});
    options.simContent = entries;
    return options;
}

// An entry as the window showed it, compared with what the SIM holds at that index when an indexed
// write goes out.
struct Target {
    int index = 0;
    QByteArray name;
    QByteArray number;
};

// The controls of one memory page as a technician uses them; the keypad memories and the buttons alike.
struct MemoryControls {
    const char *allTree;
    const char *selectionTree;
    const char *add;
    const char *memory;
    const char *number;
    const char *write;
    const char *deleteFromAll;
    const char *deleteFromSelection;
};

// Object names of the keypad page's controls, in the order of the struct's fields.
constexpr MemoryControls KeypadMemories{"TreeMemo",    "TreeMemoSel", "AddMemo", "Memo",
                                        "MemoPNumber", "WriteMemo",   "DelMemo", "DelMemoSel"};
constexpr MemoryControls ButtonMemories{"TreeButtons",   "TreeButtonsSel", "AddButton", "Button",
                                        "ButtonPNumber", "WriteButton",    "DelButton", "DelButtonSel"};

// Splits a node's text into index, name and number; a node whose index part is not an integer
// gives nullopt, which leaves `expected` empty.
std::optional<Target> targetOfNode(const QByteArray &node) {
    bool ok = false;
    const int index = nodeIndex(node).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return Target{index, nodeName(node), nodeNumber(node)};
}

class Session {
public:
    // The write hook returns true, so every write still reaches the unit after watch has inspected
    // it.
    Session() : w(unitOptions()) {
        w.onWrite = [this](const QByteArray &bytes) {
            watch(bytes);
            return true;
        };
        // A timer missing from the form is skipped rather than treated as a failure.
        for (const char *timer : {"WriteTimeout", "EntryTimeout", "ReadSilence"})
            if (auto *t = w.form.findChild<QTimer *>(timer))
                t->setInterval(ShortTimeoutMs);
        w.form.session().uploadTimeout()->setInterval(ShortTimeoutMs);
        // Queues a yes for a confirmation dialog that the start may raise.
        w.dialogs.confirmAnswers.enqueue(true);
        w.form.start();
        runOut();
        // Stopping the running script starts the first read, so the first step begins from a
        // listing of the prefilled SIM.
        click("StopOXA");
        runOut();
        // The comparison runs only if a listing was applied; a start without one leaves `failure`
        // empty.
        if (w.form.configuration().listingsApplied() > 0)
            checkWindowShowsSim();
    }

    // The first broken promise only; fail ignores later ones, so the message points at the
    // earliest cause.
    QString failure;

    // `expected` is cleared before and after each step, so a target recorded in one step can never
    // excuse a write made in a later one.
    void run(const SessionOp &op) {
        const int listingsBefore = w.form.configuration().listingsApplied();
        expected.reset();
        perform(op);
        runOut();
        expected.reset();
        if (!failure.isEmpty())
            return;
        // A listing still being read is not compared, and the count check keeps a step that
        // brought no new listing from being compared again.
        if (w.form.configuration().listingsApplied() != listingsBefore && !w.form.session().reading())
            checkWindowShowsSim();
        // Node indexes are checked only after the listing has finished and is not marked stale.
        if (failure.isEmpty() && !w.form.session().reading() &&
            w.form.configuration().listingStale().isEmpty())
            checkIndexesMatchSim();
    }

    // One line for tracing, with the last eight monitor lines; max with 0 takes every line when
    // there are fewer than eight.
    QString trace() {
        return QStringLiteral("listings %1, stale \"%2\", messages %3, sim %4 used\n    %5")
            .arg(w.form.configuration().listingsApplied())
            .arg(w.form.configuration().listingStale())
            .arg(w.errors.messages.size())
            .arg(w.unit().sim().usedEntries().size())
            .arg(w.form.monitor()
                     ->lines()
                     .mid(std::max<qsizetype>(0, w.form.monitor()->lineCount() - 8))
                     .join(QStringLiteral(" | ")));
    }

private:
    // Every command line the program sends passes here before the unit sees it.
    void watch(const QByteArray &bytes) {
        // Counts write calls rather than lines. With commandsBefore at 2, the third write injects
        // the fault before its bytes reach the unit, and the strike is then dropped.
        if (strike && --strike->commandsBefore < 0) {
            w.host->injectFault(strike->fault);
            strike.reset();
        }
        // Bytes are buffered until CRLF because a command may arrive over several writes; whatever
        // follows the last CRLF waits for the next write.
        pending += bytes;
        for (qsizetype end; (end = pending.indexOf("\r\n")) >= 0;) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 2);
            checkCommand(line);
        }
    }

    void checkCommand(const QByteArray &line) {
        // Only writes that address a SIM index count, meaning "AT+CPBW=" followed by a digit at
        // position 8. They are skipped while the session is doing a whole write.
        if (!line.startsWith("AT+CPBW=") || line.size() < 9 || line[8] < '0' || line[8] > '9' ||
            w.form.session().writing())
            return;
        const QByteArray rest = line.mid(8);
        // Reads the index up to the first comma, or the whole rest if there is no comma: a rest of
        // "12,..." gives 12, and a bare "3" gives 3.
        const int index = rest.left(rest.indexOf(',') < 0 ? rest.size() : rest.indexOf(',')).toInt();
        // The SIM is read before the unit handles the command, so this is the entry the command
        // will actually change.
        const std::optional<sim::SimEntry> held = w.unit().sim().entry(index);
        const QString holds = held ? QStringLiteral("%1=%2").arg(QString::fromLatin1(held->name),
                                                                 QString::fromLatin1(held->number))
                                   : QStringLiteral("nothing");
        // No operation in this step recorded a target, so any indexed write is unaccounted for.
        if (!expected) {
            fail(QStringLiteral(
                     "\"%1\" went out, but nothing the user did addressed index %2 (the unit holds %3 there)")
                     .arg(QString::fromLatin1(line))
                     .arg(index)
                     .arg(holds));
        } else if (expected->index != index || !held || held->name != expected->name ||
                   held->number != expected->number) {
            fail(QStringLiteral(
                     "\"%1\" addressed index %2 for %3=%4 as the window showed it; the unit holds %5")
                     .arg(QString::fromLatin1(line))
                     .arg(index)
                     .arg(QString::fromLatin1(expected->name), QString::fromLatin1(expected->number), holds));
        }
        // Only one indexed write may answer to a target; a second write in the same step fails as
        // unaddressed.
        expected.reset();
    }

    void fail(const QString &why) {
        if (failure.isEmpty())
            failure = why;
    }

    // Idle means no handler is running, no write, upload step, detect change or read is pending,
    // the entry timer is stopped, and no bytes are waiting on the line.
    bool idle() {
        const auto *entryTimeout = w.form.findChild<QTimer *>("EntryTimeout");
        return !w.form.handlerRunning() && !w.form.session().writing() &&
               !w.form.session().uploadStepWaiting() && !w.form.session().detectChangePending() &&
               !w.form.session().reading() && !(entryTimeout && entryTimeout->isActive()) &&
               w.line.bytesAvailable() == 0;
    }

    void runOut() {
        QElapsedTimer clock;
        clock.start();
        // The predicate caps the wait at 3000 ms of wall time instead of turns, and a further
        // settle afterwards gives late follow-up traffic a chance to run.
        w.settle([&] { return idle() || clock.elapsed() > 3000; }, std::numeric_limits<int>::max());
        w.settle(300);
    }

    void click(const char *name) {
        // A control that is missing, disabled or hidden is left alone, just as a user could not
        // click it.
        if (auto *button = w.form.ctl<QAbstractButton>(name);
            button && button->isEnabled() && !button->isHidden())
            button->click();
    }

    QAbstractItemView *tree(const char *name) { return w.form.ctl<QAbstractItemView>(name); }

    // Clicks node `pick` (modulo the count) of a tree as the mouse would; its text, if any.
    std::optional<QByteArray> clickNode(const char *treeName, int pick) {
        QAbstractItemView *t = tree(treeName);
        if (rowCount(t) == 0)
            return std::nullopt;
        const int row = pick % rowCount(t);
        clickRow(t, row);
        return cellText(t, row).toLatin1();
    }

    bool clickNodeText(const char *treeName, const QByteArray &text) {
        return clickText(tree(treeName), QString::fromLatin1(text));
    }

    // The node selected in a tree as it shows it: what a Del beside it acts on.
    std::optional<QByteArray> selectedNode(const char *treeName) {
        // Uses the first selected row's display text, which is the node text that targetOfNode
        // parses.
        const QModelIndexList selected = tree(treeName)->selectionModel()->selectedRows();
        if (selected.isEmpty())
            return std::nullopt;
        return selected.first().data().toString().toLatin1();
    }

    // A node of the memory's entries rewritten (chosen in both trees, as the editor is filled), or a new
    // entry of a memory typed in.
    void writeMemory(const MemoryControls &page, int a, int b) {
        // For two thirds of the `a` values, and only if the tree has rows, an existing node is
        // rewritten. It must also be found in the selection tree, or nothing is written. Otherwise
        // Add is used with memory number b % 4 + 1, so 1 to 4.
        if (a % 3 != 0 && rowCount(tree(page.allTree)) > 0) {
            const std::optional<QByteArray> node = clickNode(page.allTree, a);
            if (!node || !clickNodeText(page.selectionTree, *node))
                return;
            expected = targetOfNode(*node);
        } else {
            click(page.add);
            w.form.ctl<QLineEdit>(page.memory)->setText(QString::number(b % 4 + 1));
        }
        // Writes the number "77" followed by b, so b = 5 gives "775".
        w.form.ctl<QLineEdit>(page.number)->setText(QStringLiteral("77%1").arg(b));
        click(page.write);
    }

    // Deletes the clicked node of the tree that lists every entry; an empty tree leaves the step
    // without any target or click.
    void deleteFromAllTree(const MemoryControls &page, int a) {
        if (const std::optional<QByteArray> node = clickNode(page.allTree, a)) {
            expected = targetOfNode(*node);
            click(page.deleteFromAll);
        }
    }

    // Del beside the selection tree: on a node picked after choosing a memory, on one picked from the
    // entries listed as they stand, or on whatever is still selected there from before (a listing since
    // included); nothing selected, nothing may go out.
    void deleteFromSelectionTree(const MemoryControls &page, int a, int b) {
        // a % 3 == 0 first chooses a memory in the tree of all entries (pick a / 3), and a % 3 ==
        // 2 clicks nothing in the selection tree. For example, a = 5 acts on whatever stayed
        // selected from earlier steps.
        if (a % 3 == 0)
            clickNode(page.allTree, a / 3);
        if (a % 3 != 2)
            clickNode(page.selectionTree, b);
        // The target is read from the selection as it stands after the clicks; with nothing
        // selected, `expected` stays empty, so any indexed write fails.
        if (const std::optional<QByteArray> node = selectedNode(page.selectionTree))
            expected = targetOfNode(*node);
        click(page.deleteFromSelection);
    }

    void perform(const SessionOp &op) {
        const int a = op.a;
        const int b = op.b;
        switch (op.kind) {
        case SessionOp::Kind::Read:
            // A port lost earlier opens again with the next command that goes out.
            if (w.line.portNumber() == 0) {
                click("signal");
                runOut();
            }
            // Load only while the device column shows its stop control and Load is enabled;
            // otherwise Stop, which reads after halting the script.
            if (!w.form.ctl<QWidget>("DeviceStop")->isHidden() && w.form.ctl<QWidget>("LoadOXA")->isEnabled())
                click("LoadOXA");
            else
                click("StopOXA");
            break;
        case SessionOp::Kind::WholeWrite:
            // Save asks for confirmation, and this queued yes answers it.
            w.dialogs.confirmAnswers.enqueue(true);
            click("SaveOXA");
            break;
        case SessionOp::Kind::EditKey:
            // Boxes ADMIN1 to ADMIN7 by a % 7 + 1. Any b divisible by 3 clears the box; otherwise
            // b = 10 gives "+420600070".
            w.form.ctl<QLineEdit>(("ADMIN" + QByteArray::number(a % 7 + 1)).constData())
                ->setText(b % 3 == 0 ? QString() : QStringLiteral("+420%1").arg(600000 + b * 7));
            break;
        case SessionOp::Kind::AddRow: {
            auto *grid = w.form.ctl<QAbstractItemView>("PhoneBook1");
            // A disabled grid means the user cannot edit it, so the step does nothing.
            if (!grid->isEnabled())
                break;
            click("LineIn");
            // The row that Insert Line leaves current, or row 0 if none is current; the bound
            // check below guards a grid left without that row.
            const int row = std::max(grid->currentIndex().row(), 0);
            if (row < rowCount(grid)) {
                // For a = 2 and b = 3 this types name "R3" and number "600029".
                typeIntoCell(grid, row, 0, QStringLiteral("R%1").arg(b));
                typeIntoCell(grid, row, 1, QString::number(600000 + a * 13 + b));
            }
            break;
        }
        case SessionOp::Kind::DeleteRow: {
            auto *grid = w.form.ctl<QAbstractItemView>("PhoneBook1");
            if (!grid->isEnabled() || rowCount(grid) == 0)
                break;
            // Picks the row modulo the count, so any `a` lands on an existing row.
            grid->setCurrentIndex(grid->model()->index(a % rowCount(grid), 0));
            click("LineDel");
            break;
        }
        case SessionOp::Kind::WriteMemory:
            writeMemory(KeypadMemories, a, b);
            break;
        case SessionOp::Kind::DeleteMemory:
            deleteFromAllTree(KeypadMemories, a);
            break;
        case SessionOp::Kind::WriteButton:
            writeMemory(ButtonMemories, a, b);
            break;
        case SessionOp::Kind::DeleteButton:
            deleteFromAllTree(ButtonMemories, a);
            break;
        case SessionOp::Kind::DeleteSelectedButton:
            deleteFromSelectionTree(ButtonMemories, a, b);
            break;
        case SessionOp::Kind::DeleteSelectedMemory:
            deleteFromSelectionTree(KeypadMemories, a, b);
            break;
        case SessionOp::Kind::WriteCode:
            // The same two-thirds split as for memories: an existing code node is rewritten,
            // otherwise AddCode creates one; the code is typed in the first mode tab.
            if (a % 3 != 0 && rowCount(tree("TreeCode")) > 0) {
                const std::optional<QByteArray> node = clickNode("TreeCode", a);
                if (!node)
                    break;
                expected = targetOfNode(*node);
            } else {
                click("AddCode");
            }
            w.form.ctl<QTabWidget>("ModeCode")->setCurrentIndex(0);
            w.form.ctl<QLineEdit>("CodeM0")->setText(QStringLiteral("5%1").arg(b));
            click("WriteCode0");
            break;
        case SessionOp::Kind::DeleteCode:
            if (const std::optional<QByteArray> node = clickNode("TreeCode", a)) {
                expected = targetOfNode(*node);
                click("DelCode");
            }
            break;
        case SessionOp::Kind::DetectToggle:
            // Toggling rewrites the detect entry's index, so the entry the window holds is the
            // target; with none held, any indexed write fails.
            if (!w.form.configuration().detectEntry().isEmpty())
                expected = targetOfNode(w.form.configuration().detectEntry());
            click("DetBut");
            break;
        case SessionOp::Kind::LoadFile: {
            // One of three files, site0 to site2. For a = 4 and b = 9 it writes site1.oxa with
            // ADMIN1=+420700009, R4=559 and M3-3=123.
            const QString path = w.folder.filePath(QStringLiteral("site%1.oxa").arg(a % 3));
            QFile file(path);
            // A file that cannot be opened skips the step.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                break;
            file.write("ADMIN1=+420" + QByteArray::number(700000 + b) + "\r\nR" + QByteArray::number(a) +
                       "=55" + QByteArray::number(b) + "\r\nM3-" + QByteArray::number(b % 7 + 1) +
                       "=123\r\n");
            file.close();
            w.dialogs.openAnswers.enqueue(path);
            click("Load");
            // Drops the path if no dialog took it, so it cannot answer a later dialog.
            w.dialogs.openAnswers.clear();
            break;
        }
        case SessionOp::Kind::PortLoss:
            // Reports the port as failed as the device layer would, then clears queued port
            // answers and offers the simulated port again for the next send.
            if (w.tapPort)
                emit w.tapPort->failed(QStringLiteral("the device was removed"));
            runOut();
            w.dialogs.portAnswers.clear();
            w.offerPort();
            break;
        // A fault strikes at some later command: in the middle of a write or a read as often as at its start.
        case SessionOp::Kind::Refusal:
            // Fires after b % 48 more writes, so anywhere from the next write to the 48th. A new
            // Refusal or Silence replaces a strike still pending.
            strike = Strike{sim::Fault{sim::Fault::Kind::Error, 1 + a % 2, 0}, b % 48};
            break;
        case SessionOp::Kind::Silence:
            strike = Strike{sim::Fault{sim::Fault::Kind::Silent, 1 + a % 2, 0}, b % 48};
            break;
        case SessionOp::Kind::StrayLine: {
            // One line chosen by a % 6, framed by CRLF and injected as if the unit had sent it
            // unasked.
            const QByteArray lines[] = {"+CPBR: (1-3),40,18",
                                        "+CPBR: 2,\"999\",129,\"ADMIN1\"",
                                        "OK",
                                        "+CPBR: 7,\"1\",129,\"M9-1\"",
                                        "ERROR",
                                        "+CPBR: 4,\"1\",129,\"DETECT\""};
            if (w.tapPort)
                w.tapPort->inject("\r\n" + lines[a % std::size(lines)] + "\r\n");
            break;
        }
        case SessionOp::Kind::ScriptRuns: {
            // The script's own changes: not a fault of the line.
            w.host->injectFault({sim::Fault::Kind::Clear, 1, 0});
            strike.reset();
            if (w.line.portNumber() == 0) {
                click("signal");
                runOut();
            }
            click("RunOXA");
            runOut();
            // Index 1 to 20 by a % SimSize; it may hold an entry or be empty.
            const int index = 1 + a % SimSize;
            const QByteArray names[] = {"M4-1", "C77C", "ADMIN2", "Petr", "M1-3", "DETECT", "B3-3", "PARRL1"};
            // Odd b writes, so the name is taken from the rest of b.
            const QByteArray &name = names[(b / 2) % std::size(names)];
            // A relay string as the unit stores it, or one that decoding replaces by its fallback.
            const QByteArray number = name == "DETECT" ? QByteArray("1")
                                      : name == "PARRL1" && (b / 16) % 2 == 0
                                          ? "8#1#" + QByteArray::number(10 + b % 90) + "#1"
                                          : "9" + QByteArray::number(b);
            // For b = 15: odd, so a write; (15 / 2) % 8 = 7 picks PARRL1; (15 / 16) % 2 = 0 gives
            // "8#1#25#1". For b = 3 it writes C77C=93; an even b erases the index instead.
            if (b % 2 == 0)
                w.unit().sim().erase(index);
            else
                w.unit().sim().write(index, sim::SimEntry{number, name});
            // Stop halts the script and reads, so the next listing must show the changed SIM.
            click("StopOXA");
            break;
        }
        case SessionOp::Kind::Count:
            break;
        }
    }

    QList<sim::IndexedEntry> simEntries() { return w.unit().sim().usedEntries(); }

    // Right after a whole listing: the grid's rows, the key boxes, the detect box, the trees and the
    // parameter strings are the SIM's.
    void checkWindowShowsSim() {
        // Rebuilds what the window should show from the SIM in index order: rows in order,
        // edit-box keys by name, and whether DETECT holds "1".
        QList<std::pair<QByteArray, QByteArray>> rows;
        QMap<QByteArray, QByteArray> keys;
        QSet<QByteArray> keysListed;
        bool detect = false;
        for (const sim::IndexedEntry &e : simEntries()) {
            const KeyKind kind = keyKind(e.entry.name);
            // A key's first entry fills its box or string; a later one of the same key is a row.
            const bool isKey = kind == KeyKind::EditBox || kind == KeyKind::Parameter;
            const bool repeatedKey = isKey && keysListed.contains(e.entry.name);
            if (isKey)
                keysListed.insert(e.entry.name);
            // A parameter key's first entry goes into neither list; checkParameterStringsShowSim
            // checks it.
            if (kind == KeyKind::None || repeatedKey)
                rows.append({e.entry.name, e.entry.number});
            else if (kind == KeyKind::EditBox)
                keys.insert(e.entry.name, e.entry.number);
            if (e.entry.name == "DETECT" && e.entry.number == "1")
                detect = true;
        }
        QList<std::pair<QByteArray, QByteArray>> shown = w.form.phoneBookRows();
        // An empty grid shows one blank row, which counts as no rows when the SIM has none.
        if (rows.isEmpty() && shown == QList<std::pair<QByteArray, QByteArray>>{{"", ""}})
            shown.clear();
        // Compared in order, so rows must also appear in the SIM's index order.
        if (shown != rows)
            fail(QStringLiteral("after a whole listing the grid shows %1 rows, the unit holds %2 others")
                     .arg(shown.size())
                     .arg(rows.size()));
        // A key the SIM lacks yields an empty value, so its box must then be empty.
        for (const char *key : kEditBoxKeys) {
            const QString box = w.form.ctl<QLineEdit>(key)->text();
            if (box != QString::fromLatin1(keys.value(key)))
                fail(QStringLiteral("after a whole listing %1 shows \"%2\", the unit holds \"%3\"")
                         .arg(QLatin1String(key), box, QString::fromLatin1(keys.value(key))));
        }
        if (w.form.ctl<QAbstractButton>("DetBut")->isChecked() != detect)
            fail(QStringLiteral("after a whole listing the detect box disagrees with the unit"));
        checkTreesShowSim();
        checkParameterStringsShowSim();
    }

    // Each tree lists exactly the SIM's entries of its kind; a selection tree those of the memory chosen.
    void checkTreesShowSim() {
        // The selection trees list only the entries of the memory chosen, so they are filtered by
        // its prefix; the other trees use an empty prefix.
        for (const EntryTree entryTree : {EntryTree::Memo, EntryTree::MemoSel, EntryTree::Buttons,
                                          EntryTree::ButtonsSel, EntryTree::Code}) {
            const QByteArray prefix =
                entryTree == EntryTree::MemoSel      ? w.form.selectionPrefix(MemoryKind::Keyboard)
                : entryTree == EntryTree::ButtonsSel ? w.form.selectionPrefix(MemoryKind::Button)
                                                     : QByteArray();
            QList<QByteArray> held;
            for (const sim::IndexedEntry &e : simEntries())
                if (treeListsEntry(entryTree, e.entry.name, prefix))
                    held.append(nodeText(QByteArray::number(e.index), e.entry.name, e.entry.number));
            QList<QByteArray> shown = latin1Rows(tree(entryTreeName(entryTree)));
            // Both lists are sorted, so only the set of nodes counts and not their order in the
            // tree.
            std::sort(held.begin(), held.end());
            std::sort(shown.begin(), shown.end());
            if (shown != held)
                fail(QStringLiteral("after a whole listing %1 shows {%2}, the unit holds {%3}")
                         .arg(QLatin1String(entryTreeName(entryTree)), QString::fromLatin1(shown.join(' ')),
                              QString::fromLatin1(held.join(' '))));
        }
    }

    // The parameter strings the SIM holds (its first entry of each) are the configuration's, as decoding
    // keeps them; one the SIM lacks keeps what the configuration held.
    void checkParameterStringsShowSim() {
        // Only the first SIM entry of each string counts, passed through the same validation that
        // decoding applies, so replacement by the fallback is expected.
        const QList<sim::IndexedEntry> entries = simEntries();
        for (const ParameterString which : kParameterStrings) {
            const auto first =
                std::find_if(entries.cbegin(), entries.cend(), [which](const sim::IndexedEntry &e) {
                    return e.entry.name == simKeyName(which);
                });
            // A string the SIM lacks is not checked, since the configuration keeps its earlier
            // value.
            if (first == entries.cend())
                continue;
            const QByteArray held = validatedParameterString(which, first->entry.number);
            const QByteArray &shown = w.form.configuration().strings()[which];
            if (shown != held)
                fail(QStringLiteral(
                         "after a whole listing %1 is \"%2\" in the window, \"%3\" as the unit holds it")
                         .arg(QLatin1String(simKeyName(which)), QString::fromLatin1(shown),
                              QString::fromLatin1(held)));
        }
    }

    // While the window calls its listing current, every node and the detect entry stand in the SIM as shown.
    void checkIndexesMatchSim() {
        // A node without a parseable index, or one whose index is empty or holds another name or
        // number, fails.
        const auto check = [this](const QByteArray &node, const char *where) {
            const std::optional<Target> target = targetOfNode(node);
            const std::optional<sim::SimEntry> held =
                target ? w.unit().sim().entry(target->index) : std::nullopt;
            if (!held || held->name != target->name || held->number != target->number)
                fail(QStringLiteral("%1 shows %2 as current, but the unit holds %3 there")
                         .arg(QLatin1String(where), QString::fromLatin1(node),
                              held ? QString::fromLatin1(held->name + "=" + held->number)
                                   : QStringLiteral("nothing")));
        };
        for (const char *name : {"TreeButtons", "TreeButtonsSel", "TreeMemo", "TreeMemoSel", "TreeCode"}) {
            for (const QByteArray &node : latin1Rows(tree(name)))
                check(node, name);
        }
        if (!w.form.configuration().detectEntry().isEmpty())
            check(w.form.configuration().detectEntry(), "the detect box");
    }

    // A fault waiting to strike, and the number of writes still allowed through before it does.
    struct Strike {
        sim::Fault fault;
        int commandsBefore = 0;
    };

    // The window, simulated unit and scripted dialogs, built from unitOptions.
    FaultWindow w;
    // The entry the current step's click acts on; empty when nothing the user did addressed an
    // index.
    std::optional<Target> expected;
    std::optional<Strike> strike;
    // Written bytes not yet ended by CRLF.
    QByteArray pending;
};

} // namespace

// Deterministic for a seed. Each step draws a kind and two operand bytes from 0 to 255.
QList<SessionOp> randomSession(quint32 seed, int length) {
    QRandomGenerator random(seed);
    QList<SessionOp> ops;
    // Reads come as often as a technician makes them: after almost anything that went wrong.
    constexpr int ReadWeight = 4;
    const int kinds = int(SessionOp::Kind::Count);
    for (int i = 0; i < length; ++i) {
        // With 20 kinds this draws 0 to 22: values 0 to 3 give Read, 4 gives WholeWrite, and 22
        // gives DeleteSelectedMemory. Read comes up 4 times in 23, each other kind once.
        const int pick = random.bounded(kinds + ReadWeight - 1);
        const auto kind = pick < ReadWeight ? SessionOp::Kind::Read : SessionOp::Kind(pick - ReadWeight + 1);
        ops.append({kind, quint8(random.bounded(256)), quint8(random.bounded(256))});
    }
    return ops;
}

QList<SessionOp> sessionFromBytes(QByteArrayView bytes) {
    QList<SessionOp> ops;
    // Every complete group of three bytes makes one operation, and one or two trailing bytes are
    // ignored. The kind byte is taken modulo Count, so any byte value names a kind.
    for (qsizetype i = 0; i + 2 < bytes.size(); i += 3)
        ops.append({SessionOp::Kind(quint8(bytes[i]) % int(SessionOp::Kind::Count)), quint8(bytes[i + 1]),
                    quint8(bytes[i + 2])});
    return ops;
}

QString describeSession(const QList<SessionOp> &ops) {
    QStringList steps;
    // Each step as name(a,b), for example "read(3,7)".
    for (const SessionOp &op : ops)
        steps << QStringLiteral("%1(%2,%3)").arg(QLatin1String(kindName(op.kind))).arg(op.a).arg(op.b);
    return steps.join(QStringLiteral(", "));
}

QString runSession(const QList<SessionOp> &ops) {
    // A new Session per call, so every run starts from the same prefilled SIM and shares no state
    // with earlier runs.
    Session session;
    if (!session.failure.isEmpty())
        return QStringLiteral("before the first step: ") + session.failure;
    for (qsizetype i = 0; i < ops.size(); ++i) {
        session.run(ops[i]);
        // The environment variable only adds a trace line after each step and does not change the
        // run.
        if (qEnvironmentVariableIsSet("OXA_SESSION_TRACE"))
            qInfo("%s -> %s", kindName(ops[i].kind), qPrintable(session.trace()));
        if (!session.failure.isEmpty())
            return QStringLiteral("step %1 (%2): %3")
                .arg(i + 1)
                .arg(QLatin1String(kindName(ops[i].kind)), session.failure);
    }
    return {};
}

// Tries removing runs of operations, halving the run length each time. For 10 operations it tries
// chunks of 5, 2 and 1. A removal is kept if the shorter session still fails, and then the same
// position is tried again. Passes repeat until one removes nothing, and each try reruns a whole
// session.
QList<SessionOp> shrinkSession(QList<SessionOp> ops) {
    bool shorter = true;
    while (shorter) {
        shorter = false;
        // At least 1, so a list of one operation still tries removing it; an empty list returns at
        // once.
        for (qsizetype chunk = std::max<qsizetype>(ops.size() / 2, 1); chunk >= 1; chunk /= 2) {
            for (qsizetype start = 0; start + chunk <= ops.size();) {
                QList<SessionOp> candidate = ops;
                candidate.remove(start, chunk);
                if (!runSession(candidate).isEmpty()) {
                    ops = candidate;
                    shorter = true;
                } else {
                    start += chunk;
                }
            }
            if (chunk == 1)
                break;
        }
    }
    return ops;
}

} // namespace oxa::test
