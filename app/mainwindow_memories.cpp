// Memory trees and editors, access codes and the detect box.
#include "app/mainwindow.h"

#include "app/codepagecontrols.h"

#include "app/entrytreemodels.h"
#include "app/memories_trees.h"
#include "app/pagecontrol.h"
#include "device/portlayer.h"
#include "memories/accessfield.h"
#include "memories/commands.h"
#include "memories/editorchecks.h"
#include "memories/entries.h"
#include "memories/memoryeditor.h"
#include "memories/nodetext.h"
#include "params/inputfilters.h"
#include "params/keyentries.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTimer>

namespace oxa {

namespace {

// The controls of one memory page; the buttons page and the keyboard memo sheet work alike.
struct MemoryPage {
    // Each name field holds a control name that is looked up through the form; kind chooses the
    // selection tree, the preview label text and the command format.
    MemoryKind kind;
    const char *allTree;
    const char *selectionTree;
    const char *position;
    const char *memory;
    const char *number;
    const char *label;
};

// The two pages differ only in these names and kinds, so every handler below takes one of them and
// serves both pages with the same code.
constexpr MemoryPage ButtonPage{MemoryKind::Button, "TreeButtons",   "TreeButtonsSel", "PosButton",
                                "Button",           "ButtonPNumber", "LabelButton"};
constexpr MemoryPage MemoPage{MemoryKind::Keyboard, "TreeMemo", "TreeMemoSel", "PosMemo", "Memo",
                              "MemoPNumber",        "LabelMemo"};

// Q_ASSERT_X stops a debug build with the control's name when it is missing or of another type;
// otherwise the result of qobject_cast is returned as it is.
template <class T> T *named(const MainWindow &form, const QString &name) {
    auto *control = qobject_cast<T *>(form.control(name));
    Q_ASSERT_X(control, "memories", qPrintable(name));
    return control;
}

// Tree names are plain Latin-1 literals, so they are taken with QLatin1String.
QAbstractItemView *treeView(const MainWindow &form, const char *name) {
    return named<QAbstractItemView>(form, QLatin1String(name));
}

// An input filter's result goes back into the box only when it differs, so the change event that
// follows finds nothing more to do.
void applyFilter(QLineEdit *box, const QString &filtered) {
    if (box->text() == filtered)
        return;
    box->setText(filtered);
    // The cursor goes after the last character of the filtered text.
    box->setCursorPosition(int(filtered.size()));
}

// The index is set first, so the edit text set after it is what the list shows, even where it
// differs from that item's text.
void setListChoice(const MainWindow &form, QComboBox *list, const ListChoice &choice) {
    list->setCurrentIndex(choice.index);
    list->setEditText(form.shownText(choice.text));
}

// Both controls' texts are turned into the unit's bytes, the label is built from those bytes, and
// the result is turned back into shown text.
void showMemoryPreview(const MainWindow &form, const MemoryPage &page) {
    const QByteArray memory = form.unitBytes(named<QLineEdit>(form, page.memory)->text());
    const QByteArray position = form.unitBytes(named<QComboBox>(form, page.position)->currentText());
    named<QLabel>(form, page.label)->setText(form.shownText(memoryPreviewLabel(page.kind, memory, position)));
}

// A click on the all-entries tree chooses the memory whose entries the selection tree lists.
void allTreeClick(MainWindow &form, const MemoryPage &page) {
    const std::optional<QByteArray> node = selectedNodeText(treeView(form, page.allTree));
    if (!node)
        return;
    // The selection tree is cleared before its prefix changes, so no node stays selected once the
    // tree lists another memory.
    clearNodeSelection(treeView(form, page.selectionTree));
    form.setSelectionPrefix(page.kind, selectionPrefixOfNode(*node));
}

void selectionTreeClick(MainWindow &form, const MemoryPage &page) {
    const std::optional<QByteArray> node = selectedNodeText(treeView(form, page.selectionTree));
    if (!node)
        return;
    // The node is split into memory, position and number with the form's code page.
    const SelectionNodeFields fields = readSelectionNode(page.kind, *node, form.codePage());
    // The memory box is filled even when the position is refused; on a refusal the position list,
    // the preview and the number box keep their old contents.
    named<QLineEdit>(form, page.memory)->setText(form.shownText(fields.memory));
    if (!fields.position.error.isEmpty()) {
        form.report(fields.position.error);
        return;
    }
    // The position goes in before the preview, because showMemoryPreview reads it back from the
    // list.
    setListChoice(form, named<QComboBox>(form, page.position), fields.position);
    showMemoryPreview(form, page);
    named<QLineEdit>(form, page.number)->setText(form.shownText(fields.number));
}

void memoryNameChange(const MainWindow &form, const MemoryPage &page) {
    auto *box = named<QLineEdit>(form, page.memory);
    applyFilter(box, digitFilter(box->text()));
    // The preview is built from the filtered text, not from what was typed.
    showMemoryPreview(form, page);
}

void positionChange(const MainWindow &form, const MemoryPage &page) {
    const QByteArray memory = form.unitBytes(named<QLineEdit>(form, page.memory)->text());
    const QByteArray position = form.unitBytes(named<QComboBox>(form, page.position)->currentText());
    // With no label from labelAfterPositionChange, the label keeps its current text.
    if (const std::optional<QByteArray> label = labelAfterPositionChange(page.kind, memory, position))
        named<QLabel>(form, page.label)->setText(form.shownText(*label));
}

void numberChange(const MainWindow &form, const MemoryPage &page) {
    auto *box = named<QLineEdit>(form, page.number);
    // A single character stays for the next keystroke, unless the code page cannot hold it.
    applyFilter(box, form.codePage().encodableOnly(phoneNumberFilter(box->text())));
}

void addMemoryEntry(const MainWindow &form, const MemoryPage &page) {
    QAbstractItemView *selection = treeView(form, page.selectionTree);
    // Clearing the selection means writeMemoryEntry then finds no selected node; addPosition gets
    // the number of rows the selection tree lists.
    clearNodeSelection(selection);
    setListChoice(form, named<QComboBox>(form, page.position), addPosition(selection->model()->rowCount()));
    showMemoryPreview(form, page);
}

void writeMemoryEntry(MainWindow &form, const MemoryPage &page) {
    const QByteArray position = form.unitBytes(named<QComboBox>(form, page.position)->currentText());
    // A position that cannot be written is refused before the user is asked about unsaved changes,
    // so a refusal asks nothing.
    if (!isWritablePosition(position)) {
        form.report(positionRefusal(form.shownText(position)));
        return;
    }
    const std::optional<QByteArray> selected = selectedNodeText(treeView(form, page.selectionTree));
    // If the unsaved changes are not settled, nothing is sent.
    if (!form.mayReadTheUnitAgain())
        return;
    // The selected node goes both into the command and to writeEntry beside it.
    form.session().writeEntry(
        memoryWriteCommand(page.kind, selected, form.unitBytes(named<QLineEdit>(form, page.number)->text()),
                           form.unitBytes(named<QLineEdit>(form, page.memory)->text()), position),
        selected);
}

// Without a selected node nothing is sent, and the next "OK" of any command reads the unit again.
void deleteSelectedEntry(MainWindow &form, const char *treeName) {
    const std::optional<QByteArray> node = selectedNodeText(treeView(form, treeName));
    // The question about unsaved changes comes only when a node is selected; without one,
    // deleteEntry still gets the empty optional.
    if (node && !form.mayReadTheUnitAgain())
        return;
    form.session().deleteEntry(node);
}

// Several lists fill one field: the three access lists share access, and FromM2 and FromM3 share
// fromMonth, as do the two from-day lists.
QByteArray &listField(CodePage &page, CodeList list) {
    switch (list) {
    case CodeList::M1Acces:
    case CodeList::M3Acces:
    case CodeList::M4Acces:
        return page.access;
    case CodeList::FromM2:
    case CodeList::FromM3:
        return page.fromMonth;
    case CodeList::FromD2:
    case CodeList::FromD3:
        return page.fromDay;
    case CodeList::ToM2:
        return page.toMonth;
    case CodeList::ToD2:
        return page.toDay;
    case CodeList::FromHours:
        return page.fromHour;
    case CodeList::ToHours:
        return page.toHour;
    }
    // Reached only by a value that matches no case above.
    return page.access;
}

QComboBox *codeList(const MainWindow &form, CodeList list) {
    // codeListName gives the combo box's control name for each list.
    return named<QComboBox>(form, QLatin1String(codeListName(list)));
}

} // namespace

bool MainWindow::mayReadTheUnitAgain() {
    // True means the caller may go on; the question is asked through settleUnsavedChanges.
    return settleUnsavedChanges(
        tr("The configuration shown has changes that are neither saved to a file nor written to the unit. "
           "Changing this entry reads the unit again, which replaces them. Save them first?"));
}

QByteArray MainWindow::selectionPrefix(MemoryKind kind) const {
    // selectionTree(kind) gives the index into m_entryTrees; at() throws on an index outside the
    // list.
    return m_entryTrees.at(size_t(selectionTree(kind)))->selectionPrefix();
}

void MainWindow::setSelectionPrefix(MemoryKind kind, const QByteArray &prefix) {
    m_entryTrees.at(size_t(selectionTree(kind)))->setSelectionPrefix(prefix);
}

void MainWindow::chooseButtonMemory() {
    allTreeClick(*this, ButtonPage);
}
void MainWindow::editSelectedButtonEntry() {
    selectionTreeClick(*this, ButtonPage);
}
void MainWindow::buttonPositionChanged() {
    positionChange(*this, ButtonPage);
}
void MainWindow::buttonMemoryEdited() {
    memoryNameChange(*this, ButtonPage);
}
void MainWindow::buttonNumberEdited() {
    numberChange(*this, ButtonPage);
}
void MainWindow::addButtonEntry() {
    addMemoryEntry(*this, ButtonPage);
}
void MainWindow::writeButtonEntry() {
    writeMemoryEntry(*this, ButtonPage);
}
void MainWindow::deleteSelectedButtonEntry() {
    // The same deletion runs from the selection tree here and from the all-entries tree below.
    deleteSelectedEntry(*this, ButtonPage.selectionTree);
}
void MainWindow::deleteButtonEntry() {
    deleteSelectedEntry(*this, ButtonPage.allTree);
}

void MainWindow::chooseKeypadMemory() {
    allTreeClick(*this, MemoPage);
}
void MainWindow::editSelectedMemoEntry() {
    selectionTreeClick(*this, MemoPage);
}
void MainWindow::memoPositionChanged() {
    positionChange(*this, MemoPage);
}
void MainWindow::memoEdited() {
    memoryNameChange(*this, MemoPage);
}
void MainWindow::memoNumberEdited() {
    numberChange(*this, MemoPage);
}
void MainWindow::addMemoEntry() {
    addMemoryEntry(*this, MemoPage);
}
void MainWindow::writeMemoEntry() {
    writeMemoryEntry(*this, MemoPage);
}
void MainWindow::deleteSelectedMemoEntry() {
    deleteSelectedEntry(*this, MemoPage.selectionTree);
}
void MainWindow::deleteMemoEntry() {
    deleteSelectedEntry(*this, MemoPage.allTree);
}

void MainWindow::deleteCodeEntry() {
    deleteSelectedEntry(*this, "TreeCode");
}

void MainWindow::addCodeEntry() {
    // Only the selection is cleared, so a following writeCodeEntry sends its command without a
    // selected node.
    clearNodeSelection(ctl<QAbstractItemView>("TreeCode"));
}

// The box acts on every change the user makes, by mouse, key or assistive tool (which toggles it
// without a click); the program's own changes only show the unit's setting.
void MainWindow::showDetectSetting(bool on) {
    // The blocker holds back the button's signals until the function returns, so this setChecked
    // emits none.
    const QSignalBlocker quiet(ctl<QAbstractButton>("DetBut"));
    ctl<QAbstractButton>("DetBut")->setChecked(on);
}

void MainWindow::switchDetect() {
    // The box is already toggled here, so isChecked is the state the user asked for.
    const bool on = ctl<QAbstractButton>("DetBut")->isChecked();
    // Sent only while the last whole read is current; otherwise the box shows the unit's setting again.
    if (!mayReadTheUnitAgain() || !m_session->switchDetect(on))
        showDetectSetting(!on);
}

void MainWindow::showSelectedCode() {
    const std::optional<QByteArray> node = selectedNodeText(ctl<QAbstractItemView>("TreeCode"));
    if (!node)
        return;
    const DecodedCode decoded = decodeCodeNode(*node, m_codePage);
    auto *pages = ctl<PageControl>("ModeCode");
    // A page that is present and not negative is the mode, which picks both the shown page and
    // every control name below.
    if (decoded.page && *decoded.page >= 0) {
        const int mode = *decoded.page;
        pages->setCurrentIndex(mode);
        if (decoded.code)
            named<QLineEdit>(*this, codeEditName(mode))->setText(shownText(*decoded.code));
        // A relay of 0 leaves every relay button as it was.
        if (decoded.relay != 0)
            named<QAbstractButton>(*this, relayButtonName(mode, decoded.relay))->setChecked(true);
        if (decoded.days) {
            // Each day box takes the value at the same position in decoded.days.
            const QList<QString> days = dayBoxNames();
            for (int day = 0; day < days.size(); ++day)
                named<QAbstractButton>(*this, days.at(day))->setChecked(decoded.days->at(day));
        }
        // Each decoded list choice goes to its own combo box, index first and text after.
        for (const auto &[list, choice] : decoded.lists)
            setListChoice(*this, codeList(*this, list), choice);
        if (decoded.sms)
            named<QAbstractButton>(*this, smsBoxName(mode))->setChecked(*decoded.sms);
    } else if (decoded.page) {
        // A mode this program does not know: no page can show it, so none is chosen.
        pages->clearCurrentPage();
    }
    // The error is reported after whatever could be shown, so the fields decoded before it stay on
    // the page.
    if (!decoded.error.isEmpty())
        report(decoded.error);
}

// As with the memory box: filter first, then the preview from the filtered text.
void MainWindow::codeEdited(int mode) {
    auto *box = named<QLineEdit>(*this, codeEditName(mode));
    applyFilter(box, digitFilter(box->text()));
    named<QLabel>(*this, codeLabelName(mode))->setText(shownText(codePreviewLabel(unitBytes(box->text()))));
}

void MainWindow::writeCodeEntry(int mode) {
    CodePage page;
    page.mode = mode;
    page.firstRelay = named<QAbstractButton>(*this, relayButtonName(mode, 1))->isChecked();
    page.secondRelay = named<QAbstractButton>(*this, relayButtonName(mode, 2))->isChecked();
    // The day boxes are read only for mode 1; for other modes page.days keeps its default.
    if (mode == 1) {
        const QList<QString> days = dayBoxNames();
        for (int day = 0; day < days.size(); ++day)
            page.days[day] = named<QAbstractButton>(*this, days.at(day))->isChecked();
    }
    // Each list of this mode is checked in turn; the first value that is not accepted is reported
    // and ends the write, before any question or command.
    for (CodeList list : codeListsOfMode(mode)) {
        const QByteArray value = unitBytes(codeList(*this, list)->currentText());
        if (!isAccessListValue(value)) {
            report(accessListRefusal(shownText(value)));
            return;
        }
        listField(page, list) = value;
    }
    // Mode 0 has no SMS box, so page.sms is not read for it.
    if (mode != 0)
        page.sms = named<QAbstractButton>(*this, smsBoxName(mode))->isChecked();
    const QByteArray code = unitBytes(named<QLineEdit>(*this, codeEditName(mode))->text());
    const std::optional<QByteArray> selected = selectedNodeText(ctl<QAbstractItemView>("TreeCode"));
    if (!mayReadTheUnitAgain())
        return;
    // The controls' state is packed by encodeAccessField and sent with the code and any selected
    // node.
    m_session->writeEntry(codeWriteCommand(selected, encodeAccessField(page), code), selected);
}

} // namespace oxa
