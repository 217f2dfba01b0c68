/*
 * Gives the value-list grid its name-column width on each model, a way to make one cell current,
 * and keys that emit row requests for the window instead of editing.
 */
#include "app/valuelistgrid.h"

#include <QKeyEvent>

namespace oxa {

void ValueListGrid::setModel(QAbstractItemModel *model) {
    QTableView::setModel(model);
    setColumnWidth(0, 132);
}

void ValueListGrid::setCurrentCell(int row, int column) {
    if (!model())
        return;
    const QModelIndex cell = model()->index(row, column);
    setCurrentIndex(cell);
    // An out-of-range cell leaves no current index, so any old selection is cleared with it.
    if (!cell.isValid())
        clearSelection();
}

void ValueListGrid::keyPressEvent(QKeyEvent *event) {
    // The keypad's modifier comes with its keys and says nothing about the user's intent.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
        emit insertRowRequested();
    } else if (event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
        emit deleteRowRequested();
    } else if (event->key() == Qt::Key_Down && modifiers == Qt::NoModifier &&
               currentRow() == rowCount() - 1) {
        // With no current cell and no rows, -1 equals 0 - 1, so Down on an empty grid asks for an
        // append too.
        emit appendRowRequested();
    } else {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace oxa
