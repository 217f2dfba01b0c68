// Which control event runs which handler.
#include "app/tform1.h"

#include "app/valuelistgrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace oxa {

namespace {

// Looks up the named control and casts it to Control. A missing name or a wrong type fails the
// assertion in debug builds, and the message names the control. In release builds that binding is
// skipped without any message.
template <class Control, class Signal, class Handler>
void on(TForm1 *form, const QString &name, Signal signal, Handler handler) {
    auto *control = qobject_cast<Control *>(form->control(name));
    Q_ASSERT_X(control, "bindHandlers", qPrintable(name));
    if (control)
        QObject::connect(control, signal, form, handler);
}

} // namespace

void TForm1::bindHandlers() {
    // Every binding below runs its handler through runHandler rather than calling the member
    // directly. Timers and grid requests take the same route, so all event handling passes one
    // point.
    auto click = [this](const QString &name, void (TForm1::*handler)()) {
        on<QAbstractButton>(this, name, &QAbstractButton::clicked,
                            [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
    };
    // Check boxes act on every change of state (the settings pages' controls are bound to the
    // configuration, see SettingsBinding).
    auto toggle = [this](const QString &name, void (TForm1::*handler)()) {
        on<QAbstractButton>(this, name, &QAbstractButton::toggled,
                            [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
    };
    // Takes a std::function instead of a member pointer, so handlers that need an argument, such
    // as CodeMChange(mode), can be bound. QLineEdit::textChanged also fires when code calls
    // setText, so these handlers run when boxes are filled from a listing.
    auto change = [this](const QString &name, std::function<void()> handler) {
        on<QLineEdit>(this, name, &QLineEdit::textChanged, [this, handler] { runHandler(handler); });
    };
    // currentTextChanged fires for programmatic changes as well as user choices.
    auto comboChange = [this](const QString &name, void (TForm1::*handler)()) {
        on<QComboBox>(this, name, &QComboBox::currentTextChanged,
                      [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
    };
    // Binds both clicked and activated, so keyboard activation reaches the handler too. On
    // platforms where a single click also activates, one gesture may run the handler twice.
    // Handlers must tolerate that.
    auto treeClick = [this](const QString &name, void (TForm1::*handler)()) {
        on<QAbstractItemView>(this, name, &QAbstractItemView::clicked,
                              [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
        on<QAbstractItemView>(this, name, &QAbstractItemView::activated,
                              [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
    };

    click("SaveMonitor", &TForm1::SaveMonitorClick);
    // The LED and waiting timers go through runHandler like control events.
    connect(m_ledTimer, &QTimer::timeout, this, [this] { runHandler([this] { LedTimerTimer(); }); });
    connect(m_cekani, &QTimer::timeout, this, [this] { runHandler([this] { CekaniTimer(); }); });

    click("RunOXA", &TForm1::RunOXAClick);
    click("StopOXA", &TForm1::StopOXAClick);
    click("SaveOXA", &TForm1::SaveOXAClick);
    click("LoadOXA", &TForm1::LoadOXAClick);
    click("signal", &TForm1::signalClick);
    click("Inicializace", &TForm1::InicializaceClick);
    click("IMEI", &TForm1::IMEIClick);

    click("LoadList", &TForm1::LoadListClick);
    click("ClrList", &TForm1::ClrListClick);
    click("Upgrade", &TForm1::UpgradeClick);

    click("Save", &TForm1::SaveClick);
    click("Load", &TForm1::LoadClick);

    click("LineIn", &TForm1::LineInClick);
    click("LineDel", &TForm1::LineDelClick);
    click("Find", &TForm1::FindClick);
    // Bound only when PhoneBook1 really is a ValueListGrid. Unlike on(), no assertion reports a
    // mismatch. The grid's insert and delete requests reuse the LineIn and LineDel button
    // handlers.
    if (auto *grid = qobject_cast<ValueListGrid *>(control(QStringLiteral("PhoneBook1")))) {
        connect(grid, &ValueListGrid::insertRowRequested, this,
                [this] { runHandler([this] { LineInClick(); }); });
        connect(grid, &ValueListGrid::deleteRowRequested, this,
                [this] { runHandler([this] { LineDelClick(); }); });
        // Appending goes to appendLineBelowLast, which no button has.
        connect(grid, &ValueListGrid::appendRowRequested, this,
                [this] { runHandler([this] { appendLineBelowLast(); }); });
    }

    treeClick("TreeButtons", &TForm1::TreeButtonsClick);
    treeClick("TreeButtonsSel", &TForm1::TreeButtonsSelClick);
    comboChange("PosButton", &TForm1::PosButtonChange);
    change("Button", [this] { ButtonChange(); });
    change("ButtonPNumber", [this] { ButtonPNumberChange(); });
    click("AddButton", &TForm1::AddButtonClick);
    click("WriteButton", &TForm1::WriteButtonClick);
    click("DelButtonSel", &TForm1::DelButtonSelClick);
    click("DelButton", &TForm1::DelButtonClick);
    treeClick("TreeMemo", &TForm1::TreeMemoClick);
    treeClick("TreeMemoSel", &TForm1::TreeMemoSelClick);
    comboChange("PosMemo", &TForm1::PosMemoChange);
    change("Memo", [this] { MemoChange(); });
    change("MemoPNumber", [this] { MemoPNumberChange(); });
    click("AddMemo", &TForm1::AddMemoClick);
    click("WriteMemo", &TForm1::WriteMemoClick);
    click("DelMemoSel", &TForm1::DelMemoSelClick);
    click("DelMemo", &TForm1::DelMemoClick);
    click("DelCode", &TForm1::DelCodeClick);
    click("AddCode", &TForm1::AddCodeClick);
    // toggled fires on both checking and unchecking, including setChecked from code, so
    // DetButClick runs for each state change.
    toggle("DetBut", &TForm1::DetButClick);

    treeClick("TreeCode", &TForm1::OnClickCode);
    // Binds modes 0 to 4, each captured by value. For example, mode 2 ties edits in "CodeM2" to
    // CodeMChange(2) and the "WriteCode2" button to WriteCodeClick(2). Each of the five names must
    // exist as a control.
    for (int mode = 0; mode <= 4; ++mode) {
        change("CodeM" + QString::number(mode), [this, mode] { CodeMChange(mode); });
        // Uses on() directly because click() accepts only handlers without arguments.
        on<QAbstractButton>(this, "WriteCode" + QString::number(mode), &QAbstractButton::clicked,
                            [this, mode] { runHandler([this, mode] { WriteCodeClick(mode); }); });
    }
}

} // namespace oxa
