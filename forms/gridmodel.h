#pragma once

#include "catalogue/componenttable.h"

#include <QAbstractTableModel>

#include <functional>

namespace tavik {

// Presents the core's component table to the grid StringGrid1 without copying
// it: table row 0 (the column titles) is the horizontal header, table rows
// 1.. are the view's rows 0... Cells are decoded from the program's 8-bit
// form only when the view asks for them, so a catalogue of any size is shown
// at once.
class ComponentTableModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ComponentTableModel)

public:
    using Decoder = std::function<QString(const std::string &)>;

    ComponentTableModel(const ComponentTable &table, Decoder decode, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Around a replacement of the table: every view over the model starts
    // afresh. reset() does both at once, for a table already reordered.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void reset();

    // View row <-> table row.
    static int tableRow(int viewRow) { return viewRow + 1; }
    static int viewRow(int tableRow) { return tableRow - 1; }

private:
    const ComponentTable &table_;
    Decoder decode_;
};

} // namespace tavik
