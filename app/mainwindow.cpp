#include "app/mainwindow.h"

#include "app/accessibility.h"
#include "app/configurationdocument.h"
#include "app/entryfieldeditor.h"
#include "app/entrytreemodels.h"
#include "app/formbuilder.h"
#include "app/layout.h"
#include "app/memories_trees.h"
#include "app/monitor.h"
#include "app/phonebookmodel.h"
#include "app/productionseams.h"
#include "app/rememberingdialogs.h"
#include "app/settingsbinding.h"
#include "app/shownbytes.h"
#include "app/valuelistgrid.h"
#include "device/portlayer.h"
#include "device/writeplan.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace oxa {

namespace {

constexpr int ClientWidth = 613;
constexpr int ClientHeight = 503;
constexpr int StatusBarHeight = 22;

struct PanelLayout {
    int width;
    const char *text;
};
constexpr PanelLayout StatusPanels[] = {
    {190, " Operator:"}, {160, " board voltage:"}, {60, " SIM:"}, {75, "  Ver: 5.1"}, {0, " OXA Ver:"},
};

} // namespace

MainWindow::MainWindow(const Seams &seams, const QString &executablePath, QWidget *parent)
    : QMainWindow(parent), m_seams(seams), m_executablePath(executablePath) {
    // Every file dialog of the window opens where its kind of file was last taken from.
    if (m_seams.dialogs) {
        m_rememberingDialogs = std::make_unique<RememberingDialogs>(m_seams.dialogs);
        m_seams.dialogs = m_rememberingDialogs.get();
    }
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("OXAset"));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    central->setFixedSize(ClientWidth, ClientHeight - StatusBarHeight);
    setCentralWidget(central);
    buildControls(central, windowLayout(), m_controls);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(StatusBarHeight);
    for (const PanelLayout &panel : StatusPanels) {
        auto *label = new QLabel(QString::fromLatin1(panel.text), bar);
        label->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(m_panels.size()));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        if (panel.width > 0)
            label->setFixedWidth(panel.width);
        bar->addWidget(label, panel.width > 0 ? 0 : 1);
        m_panels << label;
        m_controls.insert(label->objectName(), label);
    }
    setStatusBar(bar);
    m_controls.insert(bar->objectName(), bar);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_stateWaitTimer = new QTimer(this);
    m_stateWaitTimer->setObjectName(QStringLiteral("Cekani"));
    m_stateWaitTimer->setInterval(1000);
    m_stateWaitTimer->start(); // enabled in the layout; start-up stops it
    m_receiveIndicatorTimer = new QTimer(this);
    m_receiveIndicatorTimer->setObjectName(QStringLiteral("LedTimer"));
    m_receiveIndicatorTimer->setInterval(ReceiveIndicatorHoldMs);
    m_controls.insert(m_stateWaitTimer->objectName(), m_stateWaitTimer);
    m_controls.insert(m_receiveIndicatorTimer->objectName(), m_receiveIndicatorTimer);

    m_monitor = new Monitor(ctl<QPlainTextEdit>("Monitor"), this);

    // The dialogue with the unit: it asks its questions through the window's dialogs.
    struct DialogQuestions : SessionQuestions {
        explicit DialogQuestions(Dialogs *dialogs) : dialogs(dialogs) {}
        bool confirm(const QString &question) override { return dialogs && dialogs->confirm(question); }
        Dialogs *dialogs;
    };
    m_questions = std::make_unique<DialogQuestions>(m_seams.dialogs);
    if (m_seams.port) {
        m_session = new UnitSession(*m_seams.port, m_configuration, *m_seams.pause, *m_questions, this);
        connect(m_seams.port, &PortLayer::notice, this, &MainWindow::log);
    }

    showModels();
    registerControls();
    m_settingsBinding = new SettingsBinding(
        m_configuration, m_codePage, [this](const QString &name) { return control(name); }, this);
    bindHandlers();
    connectConfiguration();
    m_document =
        new ConfigurationDocument(this, [this] { return shownConfiguration(m_configuration, m_codePage); });
    m_document->watch(m_configuration);
    bindDesktopHabits();
    statusBar()->setToolTip(tr("No serial port is open yet."));
    if (m_seams.port) {
        connect(m_seams.port, &PortLayer::opened, this, &MainWindow::portOpened);
        connect(m_seams.port, &PortLayer::lost, this, [this] {
            statusBar()->setToolTip(tr("No serial port is open: the line to %1 was lost.").arg(m_lastPort));
        });
    }
    if (m_session)
        connectSession();
}

MainWindow::~MainWindow() {
    // Closing the window commits an open cell editor and the like: nothing of that may reach this window's
    // handlers, nor the models and the binding that hold its configuration and code page, once its own
    // members are gone. A view whose model is deleted shows an empty one.
    delete m_settingsBinding;
    delete m_phoneBook;
    for (EntryTreeModel *tree : m_entryTrees)
        delete tree;
    delete m_listedEntries;
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

QString MainWindow::panelText(int index) const {
    return m_panels.value(index) ? m_panels.value(index)->text() : QString();
}

void MainWindow::setPanelText(int index, const QString &text) {
    if (QLabel *panel = m_panels.value(index))
        panel->setText(text);
}

// The grid and the five entry trees show item models over the configuration.
void MainWindow::showModels() {
    auto *grid = ctl<ValueListGrid>("PhoneBook1");
    m_phoneBook = new PhoneBookModel(&m_configuration, &m_codePage, this);
    m_phoneBook->setHeaders(grid->columnCaptions());
    grid->setModel(m_phoneBook);
    // An empty phone book shows one empty row, the current one.
    grid->setCurrentCell(0, 0);
    m_listedEntries = new ListedEntriesModel(&m_codePage, this);
    for (EntryTree tree :
         {EntryTree::Memo, EntryTree::MemoSel, EntryTree::Buttons, EntryTree::ButtonsSel, EntryTree::Code}) {
        auto *model = new EntryTreeModel(tree, m_listedEntries, this);
        m_entryTrees[size_t(tree)] = model;
        ctl<QAbstractItemView>(entryTreeName(tree))->setModel(model);
    }
}

// Pages shown at start, labels as their boxes' buddies, plain-text labels, and a name for every
// control that screen readers and UI automation can find.
void MainWindow::registerControls() {
    ctl<QTabWidget>("PageControl1")->setCurrentIndex(0);
    ctl<QTabWidget>("OXAtyp")->setCurrentIndex(0);
    ctl<QTabWidget>("PageControl2")->setCurrentIndex(0);
    ctl<QTabWidget>("PageControl3")->setCurrentIndex(0);
    ctl<QTabWidget>("ModeCode")->setCurrentIndex(4);
    ctl<QComboBox>("waiting")->setCurrentIndex(2);
    ctl<QLabel>("Label35")->setWordWrap(true);
    auto *cancel = ctl<QPushButton>("CancelOperation");
    cancel->setToolTip(
        tr("Stops the operation under way once the unit has answered the command in flight (Esc)."));
    connect(cancel, &QPushButton::clicked, this, [this] { runHandler([this] { cancelOperation(); }); });
    // Escape cancels only while something runs, so that it still closes a cell editor otherwise.
    m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_cancelShortcut->setEnabled(false);
    connect(m_cancelShortcut, &QShortcut::activated, this,
            [this] { runHandler([this] { cancelOperation(); }); });
    // A write of only what changed: on the Save button's context menu and on Ctrl+Shift+W.
    auto *saveButton = ctl<QPushButton>("SaveOXA");
    auto *changesOnly = new QAction(tr("Write changes only"), this);
    changesOnly->setObjectName("WriteChangesOnly");
    changesOnly->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    changesOnly->setShortcutContext(Qt::WindowShortcut);
    changesOnly->setToolTip(
        tr("Reads the unit, then writes only the entries that differ and checks them (Ctrl+Shift+W)."));
    addAction(changesOnly);
    saveButton->addAction(changesOnly);
    saveButton->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(changesOnly, &QAction::triggered, this, [this] { runHandler([this] { writeChangesOnly(); }); });
    // Grid cells take only what the unit can store (the model tints what it could not).
    auto *grid = ctl<ValueListGrid>("PhoneBook1");
    grid->setItemDelegate(new PhoneBookCellDelegate(&m_codePage, grid));
    // A reading such as "4050 mV" takes the whole width of the narrow battery group.
    ctl<QLabel>("Voltage")->setAlignment(Qt::AlignCenter);
    // The strip's own hint; no text of the settings file replaces it.
    ctl<QWidget>("Bevel1")->setToolTip(tr("Signal is good, when color is green or blue."));

    QHash<QWidget *, QLabel *> labelOf;
    for (const Item &item : windowLayout()) {
        auto *label = qobject_cast<QLabel *>(control(item.name));
        if (!label)
            continue;
        label->setTextFormat(Qt::PlainText);
        if (item.kind == Kind::Label && !item.extra.isEmpty()) {
            label->setBuddy(qobject_cast<QWidget *>(control(item.extra)));
            labelOf.insert(label->buddy(), label);
        }
    }

    // Free texts that become an entry's bytes take only what the unit can store; the hint names the
    // box by its label. (The filtered boxes drop such characters in their filters.)
    const auto refuseUnstorable = [this, &labelOf](QWidget *box, QLineEdit *edit) {
        QLabel *label = labelOf.value(box);
        refuseUnstorableCharacters(edit, &m_codePage, [label, box] {
            return label && !label->text().isEmpty() ? label->text() : box->objectName();
        });
    };
    for (const char *name : {"ALARMON", "ALARMOFF"})
        refuseUnstorable(ctl<QLineEdit>(name), ctl<QLineEdit>(name));
    for (const Item &item : windowLayout())
        if (auto *combo = qobject_cast<QComboBox *>(control(item.name)); combo && combo->isEditable())
            refuseUnstorable(combo, combo->lineEdit());
}

void MainWindow::runHandler(const std::function<void()> &handler) {
    ++m_handlerDepth;
    try {
        handler();
    } catch (const std::exception &error) {
        m_seams.errors->report(QString::fromLocal8Bit(error.what()));
    }
    --m_handlerDepth;
    if (m_handlerDepth == 0)
        updateCancelButton();
    if (m_handlerDepth == 0 && m_closePending) {
        m_closePending = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // A close that arrives inside a handler (during one of its dialogs) waits for it to finish.
    if (m_handlerDepth > 0) {
        m_closePending = true;
        event->ignore();
        return;
    }
    if (!m_closed) {
        // Asked to end by a signal, the program asks nobody: what is unsaved goes to a backup.
        if (terminating())
            keepUnsavedChangesAsBackup();
        else if (!settleUnsavedChanges(tr("The configuration shown has changes that are neither saved to a "
                                          "file nor written to the unit. Save them before closing?"))) {
            event->ignore();
            return;
        }
        m_closed = true;
        runHandler([this] { shutDown(); });
    }
    event->accept();
}

QByteArray MainWindow::unitBytes(const QString &text) const {
    return shownTextBytes(m_codePage, text);
}

void MainWindow::log(const QString &line) {
    m_monitor->log(line);
}

void MainWindow::report(const QString &message) {
    m_seams.errors->report(message);
}

void MainWindow::showStatus(const char *pictureName) {
    for (const char *name : {"DeviceRun", "DeviceStop", "DeviceNic"})
        if (auto *picture = ctl<QWidget>(name))
            picture->setVisible(qstrcmp(name, pictureName) == 0);
}

} // namespace oxa
