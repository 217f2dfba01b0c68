/*
 * Shows the port choice as an editable combo box whose items show each port's name and description
 * and carry the bare name as their data. The preselection picks an item, or shows a path as typed.
 * With a lister set, a timer lists the ports again at each interval. Until the user has picked or
 * typed, each refresh applies the preselection again; after that it keeps their pick by name, or
 * their text and cursor. chosenPort returns the item's bare name, unless the edit text no longer
 * matches the item, in which case it returns the typed text.
 */
#include "app/portdialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oxa {

namespace {

QString shownEntry(const PortEntry &entry) {
    // With an empty description the item is the bare name; otherwise it reads like "COM3  —  USB
    // Serial".
    return entry.description.isEmpty() ? entry.name
                                       : entry.name + QStringLiteral("  —  ") + entry.description;
}

// Any slash or backslash counts, so "/dev/ttyUSB0" is treated as a path even when no listed port
// has that name.
bool looksLikePath(const QString &text) {
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
}

} // namespace

PortDialog::PortDialog(const QList<PortEntry> &ports, const QString &preselect, QWidget *parent)
    : QDialog(parent), m_preselect(preselect) {
    setObjectName(QStringLiteral("SelectPort"));
    setWindowTitle(tr("Select Port"));
    auto *layout = new QVBoxLayout(this);
    auto *invalid = new QLabel(tr("The configured serial port is not valid."), this);
    auto *choose = new QLabel(tr("Please choose another port."), this);
    m_ports = new QComboBox(this);
    m_ports->setObjectName(QStringLiteral("PortList"));
    m_ports->setEditable(true);
    // Typed text never becomes an item, so the items stay index for index with m_entries.
    m_ports->setInsertPolicy(QComboBox::NoInsert);
    // Room for an adapter's product, maker and serial number beside its name.
    m_ports->setMinimumWidth(440);
    m_ports->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    showPorts(ports);
    applyPreselection();
    choose->setBuddy(m_ports);
    m_ports->setAccessibleName(choose->text());
    // Either an item picked from the list or a keystroke in the edit field marks the choice as the
    // user's.
    connect(m_ports, &QComboBox::activated, this, [this] { m_touched = true; });
    connect(m_ports->lineEdit(), &QLineEdit::textEdited, this, [this] { m_touched = true; });

    m_refresh = new QTimer(this);
    m_refresh->setObjectName(QStringLiteral("PortListRefresh"));
    m_refresh->setInterval(RefreshIntervalMs);
    connect(m_refresh, &QTimer::timeout, this, &PortDialog::refreshPorts);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    layout->addWidget(invalid);
    layout->addWidget(choose);
    layout->addWidget(m_ports);
    layout->addWidget(buttons);
}

void PortDialog::setPortLister(PortLister lister) {
    m_lister = std::move(lister);
    // The timer runs only while there is a lister to call.
    if (m_lister)
        m_refresh->start();
    else
        m_refresh->stop();
}

void PortDialog::showPorts(const QList<PortEntry> &ports) {
    // preselectedIndex searches m_entries, and its result is used as a combo index, so both must
    // hold the same ports in the same order.
    m_entries = ports;
    m_ports->clear();
    for (const PortEntry &entry : ports)
        m_ports->addItem(shownEntry(entry), entry.name);
}

void PortDialog::applyPreselection() {
    const int index = preselectedIndex(m_entries, m_preselect);
    // No listed name matches, but the text looks like a device path, so it is shown with no item
    // selected and chosenPort returns it.
    if (index < 0 && looksLikePath(m_preselect.trimmed())) {
        m_ports->setCurrentIndex(-1);
        m_ports->setEditText(m_preselect.trimmed());
        return;
    }
    m_ports->setCurrentIndex(index >= 0 ? index : 0);
}

void PortDialog::refreshPorts() {
    if (!m_lister)
        return;
    const QList<PortEntry> ports = m_lister();
    // An open list is not changed under the user's pointer; the next refresh catches up.
    if (ports == m_entries || m_ports->view()->isVisible())
        return;
    const int index = m_ports->currentIndex();
    const QString text = m_ports->currentText();
    // The choice counts as picked only while the edit text still equals the item's text; an edited
    // text is kept as text, even though the index is still set.
    const bool picked = index >= 0 && text == m_ports->itemText(index);
    // The bare name is kept, not the shown text, because the description beside it may change from
    // one listing to the next.
    const QString pickedName = picked ? m_ports->itemData(index).toString() : QString();
    // The cursor is saved before showPorts clears the combo, so that typing can go on where it
    // was.
    const int cursor = m_ports->lineEdit()->cursorPosition();
    showPorts(ports);
    if (!m_touched) {
        applyPreselection();
        return;
    }
    // The picked port is looked up by name because its position may have moved in the new list.
    const int pickedNow = picked ? m_ports->findData(pickedName) : -1;
    if (pickedNow >= 0) {
        m_ports->setCurrentIndex(pickedNow);
        return;
    }
    // A typed text stays as typed; a picked port that went away stays by its name, and opening it
    // then says that it is gone.
    m_ports->setCurrentIndex(-1);
    m_ports->setEditText(picked ? pickedName : text);
    // A restored port name puts the cursor at its end; restored typed text puts it back where the
    // user left it.
    m_ports->lineEdit()->setCursorPosition(picked ? int(pickedName.size()) : cursor);
}

QString PortDialog::chosenPort() const {
    const int index = m_ports->currentIndex();
    // A typed path wins over the list when it differs from the shown entry.
    const QString text = m_ports->currentText().trimmed();
    // An item left as shown, such as "COM3  —  USB Serial", yields "COM3"; a text edited to
    // "/dev/ttyS1" yields that text.
    if (index >= 0 && text == m_ports->itemText(index))
        return m_ports->itemData(index).toString();
    return text;
}

// Three passes in order: the exact name ignoring case, then "COM<n>", then a name ending in n with
// no digit just before it. For "3", "COM3" wins if present; otherwise "/dev/ttyUSB3" matches but
// "/dev/ttyUSB13" does not.
int PortDialog::preselectedIndex(const QList<PortEntry> &ports, const QString &preselect) {
    const QString wanted = preselect.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (qsizetype i = 0; i < ports.size(); ++i)
        if (ports[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i);
    bool isNumber = false;
    const int number = wanted.toInt(&isNumber);
    // Text that is not a number, or a number of zero or less such as "0", selects nothing.
    if (!isNumber || number <= 0)
        return -1;
    for (qsizetype i = 0; i < ports.size(); ++i)
        if (ports[i].name.compare(QStringLiteral("COM%1").arg(number), Qt::CaseInsensitive) == 0)
            return int(i);
    for (qsizetype i = 0; i < ports.size(); ++i) {
        const QString &name = ports[i].name;
        if (name.endsWith(QString::number(number)) &&
            !(name.size() > QString::number(number).size() &&
              name.at(name.size() - QString::number(number).size() - 1).isDigit()))
            return int(i);
    }
    return -1;
}

} // namespace oxa
