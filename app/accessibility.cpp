/*
 * Gives screen readers a fuller account of three kinds of control than Qt's defaults: combo boxes,
 * meters and SVG pictures. windowControlsFactory picks an interface from the class name Qt passes
 * and, for a progress bar, from whether it carries ReadingProperty. It returns null for anything
 * else, so Qt falls back to its own interfaces. installAccessibleInterfaces registers the factory.
 * Each interface reads the live widget on every query and keeps no state of its own.
 */
#include "app/accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSvgWidget>

namespace oxa {

namespace {

// Exposes the popup list as child 0 and, only while the box is editable, its line edit as child 1;
// childCount, child and indexOfChild must keep this numbering in step.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    // The cast holds because the factory creates this interface only for objects reported as
    // QComboBox.
    QComboBox *comboBox() const { return static_cast<QComboBox *>(widget()); }

    // The drop-down list, and for an editable box its text.
    int childCount() const override { return comboBox()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(comboBox()->view());
        if (index == 1 && comboBox()->isEditable())
            return QAccessible::queryAccessibleInterface(comboBox()->lineEdit());
        return nullptr;
    }
    // The inverse of child(): a null child, the line edit of a box that is not editable, or any
    // other object gets -1.
    int indexOfChild(const QAccessibleInterface *child) const override {
        if (!child)
            return -1;
        if (child->object() == comboBox()->view())
            return 0;
        if (comboBox()->isEditable() && child->object() == comboBox()->lineEdit())
            return 1;
        return -1;
    }
    // Hit-tests only the line edit, in the screen coordinates Qt passes. A point on the list or
    // the arrow, or any point on a box without a line edit, yields no child.
    QAccessibleInterface *childAt(int x, int y) const override {
        QLineEdit *edit = comboBox()->lineEdit();
        if (edit && QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y))
            return QAccessible::queryAccessibleInterface(edit);
        return nullptr;
    }

    // The name is the accessible name or the label's text (QAccessibleWidget's); the value the text shown.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return comboBox()->currentText();
        return QAccessibleWidget::text(t);
    }
    // expanded follows whether the popup list is on screen at the moment of the query, so it needs
    // no event from this class to stay current.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = comboBox()->view()->isVisible();
        state.editable = comboBox()->isEditable();
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    // Both actions toggle the popup: on an open box they close it, and on a closed one they open
    // it. Any other action name does nothing.
    void doAction(const QString &actionName) override {
        if (actionName != showMenuAction() && actionName != pressAction())
            return;
        if (comboBox()->view()->isVisible())
            comboBox()->hidePopup();
        else
            comboBox()->showPopup();
    }
    // No keys are advertised for either action.
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// Gives an SVG picture the Graphic role; its name and description come from QAccessibleWidget as
// for any widget.
class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(QWidget *picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}
};

// A meter is read as the figure it shows (a level in dBm, a voltage), not as a percentage of its bar;
// before its first reading it has no value to read.
class ReadingBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ReadingBarAccessible(QProgressBar *bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    QProgressBar *bar() const { return static_cast<QProgressBar *>(widget()); }

    // Only the value interface is added here; every other request goes to the base class, so name,
    // state and geometry still come through QAccessibleWidget.
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return bar()->property(ReadingProperty).toString();
        return QAccessibleWidget::text(t);
    }
    // The numeric value and range are the bar's own integers, e.g. a bar set to 0..420 at 210
    // reports 210 of 420, while its Value text is the reading string.
    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant &) override {} // a meter shows; nobody sets it
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }
};

// A QProgressBar gets the reading interface only when it carries ReadingProperty, and a property
// holding an empty string still counts, since such a variant is valid. A bar without the property
// is left to Qt's default. Each static_cast is backed by the class-name check before it.
QAccessibleInterface *windowControlsFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("QProgressBar") && object->property(ReadingProperty).isValid())
        return new ReadingBarAccessible(static_cast<QProgressBar *>(object));
    if (className == QLatin1String("QComboBox"))
        return new ComboBoxAccessible(static_cast<QComboBox *>(object));
    if (className == QLatin1String("QSvgWidget"))
        return new PictureAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

// The function-local static is initialised exactly once per process, even when this is called
// again or from several threads, so the factory is never installed twice.
void installAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(windowControlsFactory);
        return true;
    }();
    // The flag only carries the one-time initialisation; this keeps the compiler from warning that
    // it is unused.
    Q_UNUSED(installed);
}

} // namespace oxa
