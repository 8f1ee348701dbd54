// One list of the measurement: ordered texts, never sorted, shown through a model.
#pragma once

#include <QStringList>
#include <QStringListModel>

class TextList {
public:
    TextList() = default;
    TextList(const TextList&) = delete;
    TextList& operator=(const TextList&) = delete;

    void AddItem(const QString& text);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    QString List(int index) const { return items_.at(index); }
    const QStringList& items() const { return items_; }
    void setItems(const QStringList& items);

    // The model a list view shows; it always holds the same texts as the list.
    QStringListModel* model() { return &model_; }

private:
    QStringList items_;
    QStringListModel model_;
};
