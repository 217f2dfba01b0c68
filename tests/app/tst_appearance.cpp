// Every text of the window stays readable in the Fusion style with a light, a dark and a high-contrast
// palette: the fixed colours (white panels, the monitor's grey) carry their own text colour, everything
// else follows the palette. With OXA_GRAB_DIR set, each palette's pages are saved there to look at.
#include "app/mainwindow.h"
#include "app/monitor.h"
#include "tests/support/fakeseams.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <memory>

using namespace oxa;

namespace {

QPalette darkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(235, 235, 235), disabled(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

QPalette highContrastPalette() {
    QPalette p(Qt::white, Qt::black);
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::yellow);
    p.setColor(QPalette::Highlight, Qt::cyan);
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

double luminance(const QColor &colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor c = colour.toRgb();
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast ratio of two colours, 1 to 21; text needs 4.5.
double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a widget's text lies on when it does not fill its own background: that of the nearest
// widget that does (in the end, the window).
QColor backgroundBehind(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(QPalette::Active, w->backgroundRole());
    return {};
}

struct Colours {
    QColor text;
    QColor background;
};

// The colours a control's own text is drawn in and on, as the Fusion style draws it; nullopt for a
// control without text of its own.
std::optional<Colours> textColours(const QWidget *widget) {
    const auto colour = [](const QWidget *w, QPalette::ColorRole role) {
        return w->palette().color(QPalette::Active, role);
    };
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return Colours{colour(label, label->foregroundRole()), backgroundBehind(label)};
    if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget) ||
        qobject_cast<const QGroupBox *>(widget))
        return Colours{colour(widget, QPalette::WindowText), backgroundBehind(widget)};
    if (qobject_cast<const QPushButton *>(widget))
        return Colours{colour(widget, QPalette::ButtonText), colour(widget, QPalette::Button)};
    if (const auto *combo = qobject_cast<const QComboBox *>(widget); combo && !combo->isEditable())
        return Colours{colour(widget, QPalette::ButtonText), colour(widget, QPalette::Button)};
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
        return Colours{colour(memo->viewport(), QPalette::Text), colour(memo->viewport(), QPalette::Base)};
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
        qobject_cast<const QAbstractItemView *>(widget))
        return Colours{colour(widget, QPalette::Text), colour(widget, QPalette::Base)};
    return std::nullopt;
}

// Sets the style and palette for one test and puts the earlier ones back afterwards.
struct ThemeScope {
    ThemeScope(const QString &style, const QPalette &palette)
        : oldStyle(QApplication::style()->name()), oldPalette(QApplication::palette()) {
        QApplication::setStyle(QStyleFactory::create(style));
        QApplication::setPalette(palette);
    }
    ~ThemeScope() {
        QApplication::setStyle(QStyleFactory::create(oldStyle));
        QApplication::setPalette(oldPalette);
    }
    QString oldStyle;
    QPalette oldPalette;
};

// Shows the page (and the inner pages around it) that holds `widget`.
void reveal(QWidget *widget) {
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *tabs =
                qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(w);
}

// A started window of the variant with every page, shown in the Fusion style with `palette`.
struct ThemedWindow {
    explicit ThemedWindow(const QPalette &palette)
        : theme(QStringLiteral("Fusion"), palette), form(fakes.seams(), folder.filePath("GSMQuend")) {
        form.start();
        form.show();
    }
    ThemeScope theme;
    test::FakeSeams fakes;
    QTemporaryDir folder;
    MainWindow form;
};

} // namespace

class TestAppearance : public QObject {
    Q_OBJECT
private slots:
    void everyTextIsReadable_data();
    void everyTextIsReadable();
    void labelsReadOnTheScreen_data();
    void labelsReadOnTheScreen();
};

void TestAppearance::everyTextIsReadable_data() {
    QTest::addColumn<QPalette>("palette");
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    QTest::newRow("light") << fusion->standardPalette();
    QTest::newRow("dark") << darkPalette();
    QTest::newRow("high contrast") << highContrastPalette();
}

void TestAppearance::everyTextIsReadable() {
    QFETCH(QPalette, palette);
    ThemedWindow themed(palette);
    MainWindow &form = themed.form;
    form.log(QStringLiteral("[12:00:00]   +CSQ: 22,0"));

    QStringList unreadable;
    for (QWidget *widget : form.findChildren<QWidget *>()) {
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const std::optional<Colours> colours = textColours(widget);
        if (!colours)
            continue;
        const double ratio = contrast(colours->text, colours->background);
        if (ratio < 4.5)
            unreadable << QStringLiteral("%1: %2 on %3 (%4:1)")
                              .arg(widget->objectName(), colours->text.name(), colours->background.name())
                              .arg(ratio, 0, 'f', 1);
    }

    const QString grabs = qEnvironmentVariable("OXA_GRAB_DIR");
    if (!grabs.isEmpty()) {
        QDir().mkpath(grabs);
        const QString prefix =
            QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        for (const char *page :
             {"OXAtyp2", "ModuleButtons", "KeyBoardMemo", "PhoneBook", "TabSheet2", "service"}) {
            reveal(form.ctl<QWidget>(page));
            form.monitor()->showPending();
            form.grab().save(
                QDir(grabs).filePath(prefix + QStringLiteral("_%1.png").arg(QLatin1String(page))));
        }
    }
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
}

void TestAppearance::labelsReadOnTheScreen_data() {
    everyTextIsReadable_data();
}

// What reaches the screen: every label of every page, grabbed as drawn, shows its text in a colour that
// stands out from the colour around it (the commonest of its pixels). Anti-aliased glyphs reach their
// full colour only in their strokes' cores, so 3:1 is asked of the strongest pixel.
void TestAppearance::labelsReadOnTheScreen() {
    QFETCH(QPalette, palette);
    ThemedWindow themed(palette);
    MainWindow &form = themed.form;
    QStringList unreadable;
    int checked = 0;
    for (QLabel *label : form.findChildren<QLabel *>()) {
        if (label->objectName().isEmpty() || label->text().trimmed().isEmpty())
            continue;
        reveal(label);
        if (!label->isVisible())
            continue;
        const QImage image = label->grab().toImage();
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        QRgb around = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(around))
                around = it.key();
        double strongest = 1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            strongest = std::max(strongest, contrast(QColor(it.key()), QColor(around)));
        ++checked;
        if (strongest < 3.0)
            unreadable << QStringLiteral("%1 (\"%2\"): %3:1 on %4")
                              .arg(label->objectName(), label->text())
                              .arg(strongest, 0, 'f', 1)
                              .arg(QColor(around).name());
    }
    QVERIFY(checked > 50);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
