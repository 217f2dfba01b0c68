#pragma once

#include "params/codepagecodec.h"
#include "params/phonebookrows.h"

#include <QAbstractTableModel>

namespace oxa {

class UnitConfiguration;

// The phone-book grid's rows over the configuration: column 0 the name, column 1 the phone. Bytes show
// as the characters of the code page, one for each, and an edit goes back as the bytes of its text, so
// an entry goes back to the unit and into a file byte for byte.
//
// Like a value list, the grid never shows fewer than one row: with no phone-book rows it shows one empty
// stand-in row, which is no row of the configuration. The write treats it as the empty row it shows (one
// "AT", no SIM index) and a file keeps no line for it; whatever is typed into it makes it the first row.
//
// A cell whose text the next whole write could not store (too long for what the unit reported, a
// character the code page or the command cannot carry) is tinted, its reason as the hint. Rows without a
// name or a phone are not written and stay unmarked. (A character the code page cannot hold never gets
// in: the cell editor refuses it, and setData would too.)
class PhoneBookModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int NameColumn = 0;
    static constexpr int PhoneColumn = 1;

    // `codec` is read whenever a cell is shown or edited; it belongs to the window and outlives the model.
    PhoneBookModel(UnitConfiguration *configuration, const CodePageCodec *codec, QObject *parent = nullptr);

    // Whether the grid shows only the stand-in row.
    bool showsStandInRow() const { return m_rows.isEmpty(); }
    // The column captions (the interface texts may rename them).
    void setHeaders(const QStringList &headers);
    // Every cell shows anew: the code page changed, or what the unit can store (with each whole listing).
    void showAllAgain();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Why the next whole write could not store `text` in the cell at row and column, were it typed there
    // (the cell editor asks at each keystroke); empty when it could.
    QString unwritableReason(int row, int column, const QString &text) const;
    // The tint of a cell the unit could not store.
    static QColor unwritableTint();

private:
    void rowsReset();
    void rowInserted(int at);
    void rowRemoved(int at);
    void rowChanged(int at);
    QString unwritableReason(const PhoneBookRow &row, int column) const;

    UnitConfiguration *m_configuration;
    const CodePageCodec *m_codec;
    // The rows as shown: the model's own copy, so that its change signals can say what was there before.
    QList<PhoneBookRow> m_rows;
    QStringList m_headers;
};

} // namespace oxa
