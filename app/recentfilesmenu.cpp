/*
 * Gives a button a context menu of recent files. attachRecentFilesMenu creates a RecentFilesMenu
 * as the button's child, which answers the button's context-menu requests and watches its key
 * presses. Each opening asks files() anew, deletes any menu still left, and builds a fresh one
 * under MenuName. recentFilesMenuOf then finds that menu as a direct child. The menu deletes
 * itself when closed.
 */
#include "app/recentfilesmenu.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace oxa {

namespace {

constexpr const char *MenuName = "RecentFilesMenu";

// The button's menu, opened by the right mouse button, the Menu key or Shift+F10. Not every platform
// turns the Menu key into a context-menu request, so the button takes those keys itself.
class RecentFilesMenu : public QObject {
public:
    RecentFilesMenu(QWidget *button, QString openText, std::function<void()> open,
                    std::function<QStringList()> files, std::function<void(const QString &)> load)
        : QObject(button), m_button(button), m_openText(std::move(openText)), m_open(std::move(open)),
          m_files(std::move(files)), m_load(std::move(load)) {
        // With a custom policy, a right click emits customContextMenuRequested with a point in
        // button coordinates, which show maps to the screen.
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, &RecentFilesMenu::show);
        // Being the button's child, the filter is destroyed with the button.
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool menuKey = key->key() == Qt::Key_Menu ||
                             (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
        if (!menuKey)
            return false;
        show(m_button->rect().center());
        // Returning true consumes the key, so the button itself does not also act on it.
        return true;
    }

private:
    void show(const QPoint &where) {
        const QStringList recent = m_files();
        // A platform may ask once more for the menu the key has opened already.
        if (recent.isEmpty() || (recentFilesMenuOf(m_button) && recentFilesMenuOf(m_button)->isVisible()))
            return;
        // Only one child then carries MenuName, so recentFilesMenuOf finds the menu just built.
        delete recentFilesMenuOf(m_button);
        auto *menu = new QMenu(m_button);
        menu->setObjectName(QLatin1String(MenuName));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setToolTipsVisible(true);
        menu->addAction(m_openText, this, [this] { m_open(); });
        menu->addSeparator();
        for (int i = 0; i < recent.size(); ++i) {
            const QString path = recent.at(i);
            // Labels count from 1, so the newest file gets the key "&1".
            QAction *action =
                menu->addAction(recentFileLabel(i + 1, path), this, [this, path] { m_load(path); });
            action->setToolTip(QDir::toNativeSeparators(path));
        }
        menu->popup(m_button->mapToGlobal(where));
    }

    QWidget *m_button;
    QString m_openText;
    std::function<void()> m_open;
    std::function<QStringList()> m_files;
    std::function<void(const QString &)> m_load;
};

} // namespace

QString recentFileLabel(int number, const QString &path) {
    const QFileInfo file(path);
    QString name = file.fileName();
    // A "&" of the name itself is shown, not taken for the key to press.
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    QString folder = QDir::toNativeSeparators(file.absolutePath());
    folder.replace(QLatin1Char('&'), QLatin1String("&&"));
    // For example, "/home/me/a&b.oxa" as file 1 becomes "&1 a&&b.oxa  —  /home/me", which shows
    // "a&b.oxa" with "1" underlined.
    return QStringLiteral("&%1 %2  \u2014  %3").arg(number).arg(name, folder);
}

void attachRecentFilesMenu(QWidget *button, const QString &openText, std::function<void()> open,
                           std::function<QStringList()> files, std::function<void(const QString &)> load) {
    new RecentFilesMenu(button, openText, std::move(open), std::move(files), std::move(load));
}

QMenu *recentFilesMenuOf(const QWidget *button) {
    return button->findChild<QMenu *>(QLatin1String(MenuName), Qt::FindDirectChildrenOnly);
}

} // namespace oxa
