#pragma once

#include <QStringList>

#include <functional>

class QMenu;
class QWidget;

namespace oxa {

// "&1 site1.oxa  —  /home/me/sites": the number to press, the name, and the folder that tells apart two
// files of the same name.
QString recentFileLabel(int number, const QString &path);

// The menu of `button` (its context menu: the right mouse button, the Menu key or Shift+F10 on it):
// "Open…" (`openText`, which runs `open`), then the files of `files()`, newest first, each running `load`
// with its path. Without files there is no menu: the button's own action is all there is.
void attachRecentFilesMenu(QWidget *button, const QString &openText, std::function<void()> open,
                           std::function<QStringList()> files, std::function<void(const QString &)> load);

// The menu shown last on `button`; nullptr while none is open (for tests and automation).
QMenu *recentFilesMenuOf(const QWidget *button);

} // namespace oxa
