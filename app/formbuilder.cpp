/*
 * Turns a flat list of layout items into live Qt widgets. buildControls walks the items in order,
 * finds each parent by name in the control map, creates the widget through makeWidget, places it
 * and records it under its own name. An item's parent must therefore come earlier in the list, and
 * the root is registered as "Central". makeWidget gives each kind its fixed range, look and
 * behaviour, and itemList supplies combo-box choices by list name. Meters get ReadingProperty so
 * the accessibility factory reads them by their reading.
 */
#include "app/formbuilder.h"

#include "app/accessibility.h"
#include "app/backdroppatch.h"
#include "app/pagecontrol.h"
#include "app/pictures.h"
#include "app/valuelistgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSvgWidget>
#include <QTabWidget>
#include <QTreeView>

namespace oxa {

namespace {

// Two digits, zero-padded, both ends included: numbered(1, 3) gives "01", "02", "03".
QStringList numbered(int from, int to) {
    QStringList items;
    for (int i = from; i <= to; ++i)
        items << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return items;
}

// A background the layout fixes gets a dark text of its own, so that a dark or high-contrast theme,
// whose text is light, leaves it readable.
void setFixedColours(QWidget *widget, QPalette::ColorRole backgroundRole, const QColor &background,
                     QPalette::ColorRole textRole) {
    QPalette palette = widget->palette();
    // The background is set for every colour group; the text is black while active or inactive and
    // mid grey when disabled.
    palette.setColor(backgroundRole, background);
    palette.setColor(QPalette::Active, textRole, Qt::black);
    palette.setColor(QPalette::Inactive, textRole, Qt::black);
    palette.setColor(QPalette::Disabled, textRole, QColor(0x6e, 0x6e, 0x6e));
    widget->setPalette(palette);
}

// Only creates and configures the widget; geometry, name, visibility and enabled state are left to
// buildControls.
QWidget *makeWidget(const Item &item, QWidget *parent) {
    switch (item.kind) {
    case Kind::PageControl:
        return new PageControl(PageControl::Tabs::OneRow, parent);
    case Kind::RowsPageControl:
        return new PageControl(PageControl::Tabs::Rows, parent);
    case Kind::IconPageControl:
        return new PageControl(PageControl::Tabs::Icons, parent);
    case Kind::Page:
        return new QWidget(parent);
    case Kind::GroupBox:
        return new QGroupBox(item.text, parent);
    case Kind::Panel: {
        auto *panel = new QFrame(parent);
        panel->setFrameShape(QFrame::StyledPanel);
        // Any other panel shows the theme's window colours, on which its text boxes stand out.
        if (item.flags & White) {
            // Without auto-fill, the Window colour set below would never be painted.
            panel->setAutoFillBackground(true);
            setFixedColours(panel, QPalette::Window, Qt::white, QPalette::WindowText);
        }
        return panel;
    }
    case Kind::Label:
        return new QLabel(item.text, parent);
    case Kind::Edit: {
        auto *edit = new QLineEdit(item.text, parent);
        edit->setReadOnly(item.flags & ReadOnly);
        return edit;
    }
    case Kind::Combo:
    case Kind::DropDown: {
        auto *combo = new QComboBox(parent);
        // A Combo is editable and shows item.text, or its first list item when the text is empty.
        // A DropDown only selects from its list. An unknown list name leaves either kind empty.
        combo->setEditable(item.kind == Kind::Combo);
        combo->addItems(itemList(item.extra));
        combo->setMaxVisibleItems(12);
        if (item.kind == Kind::Combo)
            combo->setEditText(item.text.isEmpty() ? combo->itemText(0) : item.text);
        return combo;
    }
    case Kind::Radio:
        return new QRadioButton(item.text, parent);
    case Kind::Check:
        return new QCheckBox(item.text, parent);
    case Kind::Button: {
        auto *button = new QPushButton(item.text, parent);
        // item.extra names the icon; an empty name leaves a text-only button.
        if (!item.extra.isEmpty()) {
            button->setIcon(svgIcon(item.extra, {16, 16}));
            button->setIconSize({16, 16});
        }
        return button;
    }
    case Kind::Tree: {
        // Its rows come from an item model over the unit's listing, which the window sets.
        auto *tree = new QTreeView(parent);
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(false);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree->setUniformRowHeights(true);
        // Long node texts scroll sideways instead of being cut off.
        tree->header()->setStretchLastSection(false);
        tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return tree;
    }
    case Kind::Grid: {
        // Its rows come from an item model over the configuration, which the window sets with the
        // column captions given here.
        auto *grid = new ValueListGrid(parent);
        // Captions are separated by '|', so "A|B" gives two columns. Rows are 20 pixels high and
        // only one cell can be selected.
        grid->setColumnCaptions(item.text.split(QLatin1Char('|')));
        grid->verticalHeader()->setVisible(false);
        grid->verticalHeader()->setDefaultSectionSize(20);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->horizontalHeader()->setStretchLastSection(true);
        return grid;
    }
    case Kind::Memo: {
        auto *memo = new QPlainTextEdit(parent);
        memo->setReadOnly(item.flags & ReadOnly);
        // The vertical bar is always shown and lines never wrap, so long lines scroll sideways.
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        if (item.flags & Greyed)
            setFixedColours(memo, QPalette::Base, QColor(0xe4, 0xe4, 0xe4), QPalette::Text);
        return memo;
    }
    case Kind::TrackBar: {
        auto *slider = new QSlider(Qt::Vertical, parent);
        // Positions run from 1 to 7 and a new slider starts at 7, which the inverted appearance
        // puts at the bottom; a page step of 1 makes Page Up and Page Down move one notch.
        slider->setRange(1, 7);
        slider->setValue(7);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setTickInterval(1);
        slider->setPageStep(1);
        // Position 1 is the loudest setting: it sits at the top, as on the unit's own scale.
        slider->setInvertedAppearance(true);
        return slider;
    }
    case Kind::Progress: {
        auto *bar = new QProgressBar(parent);
        bar->setOrientation(Qt::Vertical);
        // Range 0 to 420, starting empty. The empty ReadingProperty marks the bar as a meter for
        // the accessibility factory; it has no reading to offer until one is set.
        bar->setRange(0, 420);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setProperty(ReadingProperty, QString());
        return bar;
    }
    case Kind::Gauge: {
        auto *gauge = new QProgressBar(parent);
        // Range 0 to 31, drawn by its style sheet as a black fill on grey, and marked as a meter
        // in the same way as Progress.
        gauge->setRange(0, 31);
        gauge->setValue(0);
        gauge->setTextVisible(false);
        gauge->setProperty(ReadingProperty, QString());
        gauge->setStyleSheet(QStringLiteral("QProgressBar { background: #808080; border: 1px solid #5a5a5a; }"
                                            "QProgressBar::chunk { background: black; }"));
        return gauge;
    }
    case Kind::ProgressStrip: {
        auto *bar = new QProgressBar(parent);
        // No ReadingProperty: this strip is left to Qt's default accessible progress bar, read as
        // a percentage.
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    }
    case Kind::Picture:
        // item.extra names the picture resource.
        return new QSvgWidget(pictureResource(item.extra), parent);
    case Kind::Backdrop: {
        // A plain area, not a label: it has nothing to say to a screen reader.
        auto *backdrop = new QWidget(parent);
        backdrop->setAutoFillBackground(true);
        QPalette palette = backdrop->palette();
        palette.setColor(QPalette::Window, Qt::white);
        backdrop->setPalette(palette);
        return backdrop;
    }
    case Kind::Led:
        // Every indicator shows the same picture; buildControls puts each one on its own
        // BackdropPatch.
        return new QSvgWidget(pictureResource(QStringLiteral("rxd_led")), parent);
    case Kind::Bevel: {
        auto *bevel = new QFrame(parent);
        bevel->setFrameShape(QFrame::Box);
        bevel->setFrameShadow(QFrame::Sunken);
        return bevel;
    }
    }
    // Reached only for a kind outside the enumeration, which gets a plain empty widget.
    return new QWidget(parent);
}

} // namespace

QStringList itemList(const QString &listName) {
    // An unknown list name gives an empty list. "access" gives "**" and then "01" to "99", 100
    // entries in all; "hour" gives "00" to "23" with "**" last.
    if (listName == QLatin1String("pos"))
        return {"1", "2", "3", "4", "5", "6", "7"};
    if (listName == QLatin1String("waitbuf"))
        return {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (listName == QLatin1String("access"))
        return QStringList{"**"} + numbered(1, 99);
    if (listName == QLatin1String("month"))
        return QStringList{"**"} + numbered(1, 12);
    if (listName == QLatin1String("day"))
        return QStringList{"**"} + numbered(1, 31);
    if (listName == QLatin1String("hour"))
        return numbered(0, 23) << "**";
    if (listName == QLatin1String("waiting"))
        return {"20", "10", "20", "30", "40", "50", "60", "70", "80", "90"};
    return {};
}

void buildControls(QWidget *root, const std::vector<Item> &items, ControlMap &controls) {
    controls.insert(QStringLiteral("Central"), root);
    for (const Item &item : items) {
        // In a debug build, a parent missing from the map stops at the assertion. Otherwise the
        // item is skipped, and since it is never recorded, so are the items placed inside it.
        QWidget *parent = qobject_cast<QWidget *>(controls.value(item.parent));
        Q_ASSERT_X(parent, "buildControls", qPrintable(item.parent));
        if (!parent)
            continue;
        QWidget *widget = nullptr;
        if (item.kind == Kind::Page) {
            // A page is added as a tab of its parent, which must be a QTabWidget. Its geometry is
            // not used, and Hidden hides its tab.
            auto *tabs = qobject_cast<QTabWidget *>(parent);
            widget = makeWidget(item, tabs);
            const int index = tabs->addTab(widget, item.text);
            if (!item.extra.isEmpty())
                tabs->setTabIcon(index, svgIcon(item.extra, {40, 40}));
            if (item.flags & Hidden)
                tabs->setTabVisible(index, false);
        } else if (item.kind == Kind::Led) {
            // The indicator blinks with every piece of received data: on a patch of its own, so that
            // blinking repaints that patch and not the group box behind it.
            auto *patch = new BackdropPatch(parent);
            // The patch takes the item's geometry and the indicator fills it from 0,0. The name,
            // Hidden and Disabled then apply to the indicator, so the control map holds the
            // indicator, while the patch itself stays shown and enabled.
            patch->setGeometry(item.geometry);
            widget = makeWidget(item, patch);
            widget->setGeometry(0, 0, item.geometry.width(), item.geometry.height());
            if (item.flags & Hidden)
                widget->hide();
        } else {
            widget = makeWidget(item, parent);
            widget->setGeometry(item.geometry);
            if (item.flags & Hidden)
                widget->hide();
        }
        widget->setObjectName(item.name);
        if (item.flags & Disabled)
            widget->setEnabled(false);
        controls.insert(item.name, widget);
    }
}

} // namespace oxa
