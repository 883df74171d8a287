/*
 * Stores each distinct text once and each item as its index in that store, so a repeated text
 * costs one number and data looks the text up again.
 */
#include "platform/ui/RepeatedTextList.h"

namespace platform {

RepeatedTextList::RepeatedTextList(QObject* parent) : QAbstractListModel(parent) {}

void RepeatedTextList::append(const QString& text)
{
    qint32 number = m_numbers.value(text, -1);
    if (number < 0) {
        // The next free index: after adding a, b, a the items are 0, 1, 0 and two texts are
        // stored.
        number = qint32(m_texts.size());
        m_texts << text;
        m_numbers.insert(text, number);
    }
    const int row = int(m_items.size());
    beginInsertRows(QModelIndex(), row, row);
    m_items.push_back(number);
    endInsertRows();
}

int RepeatedTextList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant RepeatedTextList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_items.size()) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_texts.at(m_items[size_t(index.row())]);
}

} // namespace platform
