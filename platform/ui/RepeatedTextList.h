#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>

#include <vector>

namespace platform {

// The items of a list that grows with every event of a run and holds the same few texts again and again (the
// address of every identification the server receives): each item costs an index into the distinct texts, not
// a text of its own. Set as the model of a combo or list box, which shows its items as added ones.
class RepeatedTextList : public QAbstractListModel {
    Q_OBJECT
public:
    explicit RepeatedTextList(QObject* parent = nullptr);

    // Adds an item at the end.
    void append(const QString& text);
    // The distinct texts the items use.
    qsizetype distinctCount() const { return m_texts.size(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<qint32> m_items;
    QStringList m_texts;
    QHash<QString, qint32> m_numbers;
};

} // namespace platform
