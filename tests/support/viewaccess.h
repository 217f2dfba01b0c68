#pragma once

// Reading and acting on the window's item views (the entry trees and the phone-book grid) as a user
// does: rows as shown, a node clicked, a cell typed into.
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QStringList>

namespace oxa::test {

inline QString cellText(const QAbstractItemView *view, int row, int column = 0) {
    return view->model()->index(row, column).data().toString();
}

inline QStringList rowTexts(const QAbstractItemView *view, int column = 0) {
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << cellText(view, row, column);
    return texts;
}

inline QList<QByteArray> latin1Rows(const QAbstractItemView *view) {
    QList<QByteArray> texts;
    for (const QString &text : rowTexts(view))
        texts << text.toLatin1();
    return texts;
}

inline int rowCount(const QAbstractItemView *view) {
    return view->model()->rowCount();
}

// Selects the row and clicks it, as the mouse would.
inline void clickRow(QAbstractItemView *view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit view->clicked(index);
}

// Selects and clicks the first row showing `text`; false when there is none.
inline bool clickText(QAbstractItemView *view, const QString &text) {
    const int row = int(rowTexts(view).indexOf(text));
    if (row < 0)
        return false;
    clickRow(view, row);
    return true;
}

// What a user's edit of a cell leaves: the text committed as the cell editor commits it.
inline bool typeIntoCell(QAbstractItemView *view, int row, int column, const QString &text) {
    return view->model()->setData(view->model()->index(row, column), text);
}

inline QVariant cellData(const QAbstractItemView *view, int row, int column, int role) {
    return view->model()->index(row, column).data(role);
}

} // namespace oxa::test
