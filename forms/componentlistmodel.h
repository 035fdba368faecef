#pragma once

#include "catalogue/nameindex.h"

#include <QAbstractListModel>

#include <vector>

namespace tavik {

class SetSearchHost;

// A list of components of the set as "type name — category": a view over a
// result vector, so that a find with many thousands of hits shows at once.
class ComponentListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ComponentListModel)

public:
    ComponentListModel(const SetSearchHost &host, QObject *parent = nullptr);

    void setComponents(std::vector<ComponentRef> components);
    const std::vector<ComponentRef> &components() const { return components_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const SetSearchHost &host_;
    std::vector<ComponentRef> components_;
};

} // namespace tavik
