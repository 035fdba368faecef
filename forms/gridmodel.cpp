#include "forms/gridmodel.h"

namespace tavik {

ComponentTableModel::ComponentTableModel(const ComponentTable &table, Decoder decode, QObject *parent)
    : QAbstractTableModel(parent)
    , table_(table)
    , decode_(std::move(decode))
{
}

int ComponentTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(table_.rowCount() - 1, 0);
}

int ComponentTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant ComponentTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return decode_(table_.cell(index.column(), tableRow(index.row())));
}

QVariant ComponentTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return decode_(table_.cell(section, 0));
    return QString::number(tableRow(section));
}

Qt::ItemFlags ComponentTableModel::flags(const QModelIndex &index) const
{
    // Selectable but never editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ComponentTableModel::reset()
{
    beginResetModel();
    endResetModel();
}

} // namespace tavik
