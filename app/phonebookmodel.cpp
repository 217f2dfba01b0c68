#include "app/phonebookmodel.h"

#include "device/writeplan.h"
#include "params/unitconfiguration.h"

#include <QColor>

namespace oxa {

PhoneBookModel::PhoneBookModel(UnitConfiguration *configuration, const CodePageCodec *codec, QObject *parent)
    : QAbstractTableModel(parent), m_configuration(configuration), m_codec(codec),
      m_rows(configuration->rows()), m_headers{tr("Name"), tr("Phone")} {
    connect(configuration, &UnitConfiguration::rowsReset, this, &PhoneBookModel::rowsReset);
    connect(configuration, &UnitConfiguration::rowInserted, this, &PhoneBookModel::rowInserted);
    connect(configuration, &UnitConfiguration::rowRemoved, this, &PhoneBookModel::rowRemoved);
    connect(configuration, &UnitConfiguration::rowChanged, this, &PhoneBookModel::rowChanged);
    // What the unit can store comes with each whole listing.
    connect(configuration, &UnitConfiguration::listingApplied, this, &PhoneBookModel::showAllAgain);
}

QColor PhoneBookModel::unwritableTint() {
    // Red with an alpha of 70 out of 255, a light tint over the cell.
    return QColor(255, 0, 0, 70);
}

void PhoneBookModel::setHeaders(const QStringList &headers) {
    m_headers = headers;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void PhoneBookModel::showAllAgain() {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int PhoneBookModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : std::max(int(m_rows.size()), 1);
}

int PhoneBookModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 2;
}

QString PhoneBookModel::unwritableReason(const PhoneBookRow &row, int column) const {
    // A row that lacks a name or a phone gets no reason; only rows with both are checked.
    if (row.name.isEmpty() || row.phone.isEmpty())
        return {};
    const QByteArray &bytes = column == NameColumn ? row.name : row.phone;
    const std::optional<Listing> &listing = m_configuration->listing();
    // Without a listing, a default SimGeometry is used.
    return unwritableFieldReason(bytes, column == NameColumn ? CommandField::Name : CommandField::Number,
                                 listing ? listing->sim : SimGeometry{});
}

QString PhoneBookModel::unwritableReason(int row, int column, const QString &text) const {
    // Text the codec cannot encode gets no reason here.
    const std::optional<QByteArray> bytes = m_codec->encode(text);
    if (!bytes)
        return {};
    PhoneBookRow edited = row >= 0 && row < m_rows.size() ? m_rows.at(row) : PhoneBookRow{};
    (column == NameColumn ? edited.name : edited.phone) = *bytes;
    return unwritableReason(edited, column);
}

QVariant PhoneBookModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (m_rows.isEmpty())
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(QString()) : QVariant();
    const PhoneBookRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_codec->decode(index.column() == NameColumn ? row.name : row.phone);
    case Qt::BackgroundRole:
        return unwritableReason(row, index.column()).isEmpty() ? QVariant() : QVariant(unwritableTint());
    case Qt::ToolTipRole: {
        const QString reason = unwritableReason(row, index.column());
        return reason.isEmpty() ? QVariant() : QVariant(reason);
    }
    default:
        return {};
    }
}

QVariant PhoneBookModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PhoneBookModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool PhoneBookModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // The cell editor refuses what the code page cannot hold; nothing else is ever stored as "?".
    const std::optional<QByteArray> bytes = m_codec->encode(value.toString());
    if (!bytes)
        return false;
    PhoneBookRow row = m_rows.isEmpty() ? PhoneBookRow{} : m_rows.at(index.row());
    if (index.column() == NameColumn)
        row.name = *bytes;
    else
        row.phone = *bytes;
    // A row made from a line without "=" reads as "name=phone" once a name has been typed in.
    row.separator = row.separator || !row.name.isEmpty();
    if (m_rows.isEmpty()) {
        if (!bytes->isEmpty())
            m_configuration->insertRow(0, row); // the stand-in row becomes the first row
        return true;
    }
    // m_rows is not changed here; it changes when rowChanged comes back from the configuration.
    m_configuration->setRow(index.row(), row);
    return true;
}

void PhoneBookModel::rowsReset() {
    beginResetModel();
    m_rows = m_configuration->rows();
    endResetModel();
}

void PhoneBookModel::rowInserted(int at) {
    if (m_rows.isEmpty()) {
        // The first row takes the stand-in row's place.
        m_rows = m_configuration->rows();
        emit dataChanged(index(0, 0), index(0, columnCount() - 1));
        return;
    }
    beginInsertRows({}, at, at);
    // The row is copied from the configuration at the same index, which must already hold it when
    // the signal arrives.
    m_rows.insert(at, m_configuration->rows().at(at));
    endInsertRows();
}

void PhoneBookModel::rowRemoved(int at) {
    if (m_rows.size() == 1) {
        // With the last row gone, the stand-in row shows.
        m_rows.clear();
        emit dataChanged(index(0, 0), index(0, columnCount() - 1));
        return;
    }
    beginRemoveRows({}, at, at);
    m_rows.removeAt(at);
    endRemoveRows();
}

void PhoneBookModel::rowChanged(int at) {
    // at must already be a row of m_rows; it is replaced by the configuration's row at the same
    // index.
    m_rows[at] = m_configuration->rows().at(at);
    emit dataChanged(index(at, 0), index(at, columnCount() - 1));
}

} // namespace oxa
