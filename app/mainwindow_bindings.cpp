// Which control event runs which handler.
#include "app/mainwindow.h"

#include "app/valuelistgrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace oxa {

namespace {

// Binds one signal of the control with the given name, cast to Control, to a handler run in the
// window's context; the connection goes away with the window or the control.
template <class Control, class Signal, class Handler>
void on(MainWindow *form, const QString &name, Signal signal, Handler handler) {
    auto *control = qobject_cast<Control *>(form->control(name));
    // In debug builds a name that is missing or names a control of another type stops here, naming
    // it; without assertions the binding is silently skipped.
    Q_ASSERT_X(control, "bindHandlers", qPrintable(name));
    if (control)
        QObject::connect(control, signal, form, handler);
}

} // namespace

// Each binding finds its control by the name the settings file gives it and wraps the member
// handler in runHandler, so every event reaches MainWindow through that one path.
void MainWindow::bindHandlers() {
    // Buttons act on clicked, which a user's press or a call to click() emits.
    auto click = [this](const QString &name, void (MainWindow::*handler)()) {
        on<QAbstractButton>(this, name, &QAbstractButton::clicked,
                            [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
    };
    // Check boxes act on every change of state (the settings pages' controls are bound to the
    // configuration, see SettingsBinding).
    auto toggle = [this](const QString &name, void (MainWindow::*handler)()) {
        // toggled fires on each change of state, also one made by code such as showDetectSetting,
        // so switchDetect must bear being called when the user did nothing.
        on<QAbstractButton>(this, name, &QAbstractButton::toggled,
                            [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
    };
    // Takes a std::function, not a member pointer, so a handler can carry its own argument;
    // textChanged also fires when code sets the text.
    auto change = [this](const QString &name, std::function<void()> handler) {
        on<QLineEdit>(this, name, &QLineEdit::textChanged, [this, handler] { runHandler(handler); });
    };
    // currentTextChanged covers both picking an item and typing into an editable list.
    auto comboChange = [this](const QString &name, void (MainWindow::*handler)()) {
        on<QComboBox>(this, name, &QComboBox::currentTextChanged,
                      [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
    };
    // Binds both clicked and activated, so a mouse click and keyboard activation (Enter on an
    // item) both run the handler.
    auto treeClick = [this](const QString &name, void (MainWindow::*handler)()) {
        on<QAbstractItemView>(this, name, &QAbstractItemView::clicked,
                              [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
        on<QAbstractItemView>(this, name, &QAbstractItemView::activated,
                              [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
    };

    click("SaveMonitor", &MainWindow::saveMonitorLog);
    // Timer ticks go through runHandler as the controls' events do.
    connect(m_receiveIndicatorTimer, &QTimer::timeout, this,
            [this] { runHandler([this] { receiveIndicatorTimedOut(); }); });
    connect(m_stateWaitTimer, &QTimer::timeout, this, [this] { runHandler([this] { advanceStateWait(); }); });

    click("RunOXA", &MainWindow::runScript);
    click("StopOXA", &MainWindow::stopScript);
    click("SaveOXA", &MainWindow::writeWholeUnit);
    click("LoadOXA", &MainWindow::readUnit);
    click("signal", &MainWindow::askSignal);
    click("Inicializace", &MainWindow::selectDefaultScript);
    click("IMEI", &MainWindow::askSerialNumber);

    click("LoadList", &MainWindow::loadUploadList);
    click("ClrList", &MainWindow::clearUploadList);
    click("Upgrade", &MainWindow::startUpload);

    click("Save", &MainWindow::saveConfigurationFile);
    click("Load", &MainWindow::loadConfigurationFile);

    click("LineIn", &MainWindow::insertPhoneBookRow);
    click("LineDel", &MainWindow::deletePhoneBookRow);
    click("Find", &MainWindow::findPhoneBookName);
    // The phone book grid's own row requests run the same handlers as the LineIn and LineDel
    // buttons; if PhoneBook1 is not a ValueListGrid they stay unbound, with no assertion.
    if (auto *grid = qobject_cast<ValueListGrid *>(control(QStringLiteral("PhoneBook1")))) {
        connect(grid, &ValueListGrid::insertRowRequested, this,
                [this] { runHandler([this] { insertPhoneBookRow(); }); });
        connect(grid, &ValueListGrid::deleteRowRequested, this,
                [this] { runHandler([this] { deletePhoneBookRow(); }); });
        connect(grid, &ValueListGrid::appendRowRequested, this,
                [this] { runHandler([this] { appendRowBelowLast(); }); });
    }

    treeClick("TreeButtons", &MainWindow::chooseButtonMemory);
    treeClick("TreeButtonsSel", &MainWindow::editSelectedButtonEntry);
    comboChange("PosButton", &MainWindow::buttonPositionChanged);
    change("Button", [this] { buttonMemoryEdited(); });
    change("ButtonPNumber", [this] { buttonNumberEdited(); });
    click("AddButton", &MainWindow::addButtonEntry);
    click("WriteButton", &MainWindow::writeButtonEntry);
    click("DelButtonSel", &MainWindow::deleteSelectedButtonEntry);
    click("DelButton", &MainWindow::deleteButtonEntry);
    treeClick("TreeMemo", &MainWindow::chooseKeypadMemory);
    treeClick("TreeMemoSel", &MainWindow::editSelectedMemoEntry);
    comboChange("PosMemo", &MainWindow::memoPositionChanged);
    change("Memo", [this] { memoEdited(); });
    change("MemoPNumber", [this] { memoNumberEdited(); });
    click("AddMemo", &MainWindow::addMemoEntry);
    click("WriteMemo", &MainWindow::writeMemoEntry);
    click("DelMemoSel", &MainWindow::deleteSelectedMemoEntry);
    click("DelMemo", &MainWindow::deleteMemoEntry);
    click("DelCode", &MainWindow::deleteCodeEntry);
    click("AddCode", &MainWindow::addCodeEntry);
    toggle("DetBut", &MainWindow::switchDetect);

    treeClick("TreeCode", &MainWindow::showSelectedCode);
    // Five pairs, CodeM0 to CodeM4 and WriteCode0 to WriteCode4; mode is captured by value, so
    // editing CodeM3 calls codeEdited(3) and WriteCode3 calls writeCodeEntry(3).
    for (int mode = 0; mode <= 4; ++mode) {
        change("CodeM" + QString::number(mode), [this, mode] { codeEdited(mode); });
        on<QAbstractButton>(this, "WriteCode" + QString::number(mode), &QAbstractButton::clicked,
                            [this, mode] { runHandler([this, mode] { writeCodeEntry(mode); }); });
    }
}

} // namespace oxa
