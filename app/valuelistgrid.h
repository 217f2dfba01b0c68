#pragma once

#include <QStringList>
#include <QTableView>

namespace oxa {

// A grid with a value list's own keys: Insert asks for a row to be inserted, Ctrl+Delete for the current
// row to be deleted, Down on the last row for a row to be appended. What happens is the window's to
// decide, the same as for its Insert Line and Delete Line buttons; every other key works as in any grid.
class ValueListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ValueListGrid(QWidget *parent = nullptr) : QTableView(parent) {}

    // The captions of the columns, for the model the window gives the grid.
    void setColumnCaptions(const QStringList &captions) { m_captions = captions; }
    const QStringList &columnCaptions() const { return m_captions; }
    // The model's rows set afresh: the name column keeps its width.
    void setModel(QAbstractItemModel *model) override;

    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    int rowCount() const { return model() ? model()->rowCount() : 0; }
    // Makes the cell current (and the only one selected), as a click on it would.
    void setCurrentCell(int row, int column);

signals:
    void insertRowRequested();
    void deleteRowRequested();
    void appendRowRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QStringList m_captions;
};

} // namespace oxa
