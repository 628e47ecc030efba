#pragma once

#include <QListWidget>
#include <QObject>

namespace kzm {

// A list's selection is the row it shows highlighted. Qt's current row is not:
// a list taking the keyboard focus makes its first row current without
// highlighting it, and acting on that row would act on a row the user never
// chose.

// The highlighted row, -1 when none is.
inline int selectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

// Calls onRow(selectedRow) whenever the highlight changes, and only then.
template <typename OnRow> void onSelectedRowChanged(QListWidget *list, QObject *context, OnRow onRow)
{
    QObject::connect(list, &QListWidget::itemSelectionChanged, context,
                     [list, onRow] { onRow(selectedRow(list)); });
}

// Highlights the row (and makes it current, so the keyboard goes on from
// there); -1 highlights none.
inline void showSelectedRow(QListWidget *list, int row)
{
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        return;
    }
    list->clearSelection();
    list->setCurrentRow(-1, QItemSelectionModel::Clear);
}

} // namespace kzm
