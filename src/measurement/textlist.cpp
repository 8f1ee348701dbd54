// One list of the measurement: ordered texts, never sorted, shown through a model.
#include "measurement/textlist.h"

void TextList::AddItem(const QString& text)
{
    items_.append(text);
    const int row = model_.rowCount();
    model_.insertRows(row, 1);
    model_.setData(model_.index(row), text);
}

void TextList::RemoveItem(int index)
{
    items_.removeAt(index);
    model_.removeRows(index, 1);
}

void TextList::Clear()
{
    items_.clear();
    model_.setStringList({});
}

void TextList::setItems(const QStringList& items)
{
    items_ = items;
    model_.setStringList(items);
}
