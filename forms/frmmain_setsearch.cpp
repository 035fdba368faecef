// Finding parts in every category of the set and their replacements: the
// set-wide index, the two windows and the choice of a found component.

#include "forms/frmmain.h"

#include "catalogue/typesearch.h"
#include "forms/findwindow.h"
#include "forms/replacementswindow.h"

#include <QComboBox>
#include <QTableView>

namespace tavik {

void TForm1::rebuildCatalogueSet()
{
    catalogueSet_ = loadCatalogueSet(state_.folders.databaseDir, state_.DatabaseFiles,
                                     fixedColumnTitles(state_.messages), state_.Utf8Mode);
}

void TForm1::FindAllClick()
{
    if (state_.MissingFiles)
        return;
    if (findWindow_ == nullptr)
        findWindow_ = new FindWindow(*this, this);
    findWindow_->exec();
}

void TForm1::FindReplacementsClick()
{
    const std::optional<ComponentRef> original = currentComponent();
    if (!original)
        return;
    if (replacementsWindow_ == nullptr)
        replacementsWindow_ = new ReplacementsWindow(*this, this);
    replacementsWindow_->showFor(*original);
    replacementsWindow_->exec();
}

std::optional<ComponentRef> TForm1::currentComponent() const
{
    const int row = currentRow();
    if (row < 1 || row >= state_.table.rowCount() || !lastReadCatalogue_)
        return std::nullopt;
    // The grid shows the catalogue read last; its rows may have been sorted,
    // so the component is found by its type name.
    const std::string &fileName = *lastReadCatalogue_;
    for (std::size_t index = 0; index < catalogueSet_.categoryCount(); ++index) {
        const SetCategory &category = catalogueSet_.category(index);
        if (category.fileName != fileName)
            continue;
        if (const auto found = findExactTypeRow(category.table, state_.table.cell(TypeNameColumn, row)))
            return ComponentRef{static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(*found)};
    }
    return std::nullopt;
}

void TForm1::chooseComponent(const ComponentRef &component)
{
    if (component.category >= catalogueSet_.categoryCount())
        return;
    const SetCategory &category = catalogueSet_.category(component.category);
    const int index = ComboBox1->findData(QByteArray::fromStdString(category.item));
    if (index < 0)
        return;
    ComboBox1->setCurrentIndex(index);
    ComboBox1Change();

    // The grid now holds the category as read from its file, in the set's
    // row order; a file changed since the set was read is searched by name.
    const std::string &name = category.table.cell(0, static_cast<int>(component.row));
    const int row = static_cast<int>(component.row);
    if (row < state_.table.rowCount() && state_.table.cell(0, row) == name)
        setCurrentRow(row);
    else if (const auto found = findExactTypeRow(state_.table, name))
        setCurrentRow(*found);
    StringGrid1->setFocus();
}

} // namespace tavik
