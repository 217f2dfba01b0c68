/*
 * Paints a small child area with a cached copy of its parent's window background, so that what
 * sits on it can repaint without the parent being redrawn.
 */
#include "app/backdroppatch.h"

#include <QEvent>
#include <QPainter>

namespace oxa {

BackdropPatch::BackdropPatch(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackdropPatch::paintEvent(QPaintEvent *) {
    const qreal scale = devicePixelRatioF();
    // The copy is rendered again only when it is missing or when the size or screen scale changed;
    // e.g. a 16×16 patch at scale 2 needs a 32×32 pixmap.
    if (m_behind.isNull() || m_behind.size() != size() * scale) {
        m_behind = QPixmap(size() * scale);
        m_behind.setDevicePixelRatio(scale);
        // Only the parent's background is drawn, not its children, so the patch never copies
        // itself or its contents.
        parentWidget()->render(&m_behind, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    QPainter(this).drawPixmap(0, 0, m_behind);
}

void BackdropPatch::changeEvent(QEvent *event) {
    // Dropping the copy makes the next paint pick up the parent's new colours.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        m_behind = QPixmap();
    QWidget::changeEvent(event);
}

} // namespace oxa
