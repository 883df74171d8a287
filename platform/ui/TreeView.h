#pragma once

#include "platform/runtime/Variant.h"
#include "platform/ui/ImageList.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

class TreeView;

// Where Nodes.Add puts a node beside its relative, numbered as the original control numbers them.
namespace TreeRelationship {
constexpr int First = 0, Last = 1, Next = 2, Previous = 3, Child = 4;
} // namespace TreeRelationship

// Error numbers of the tree's own.
namespace TreeErr {
constexpr long ImageListNotSet = 35613; // a picture asked for while the tree has no picture list
} // namespace TreeErr

// One node of a tree view: its key, text and picture (a number or key of the tree's picture list), its tick, its
// being expanded, and its family. Index is its number in the tree's node collection: nodes are numbered in the
// order they were added, whatever their place in the tree.
class Node {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    int Index() const { return m_index; }
    QString Key() const { return m_key; }
    // Error 35602 when another node of the tree has that key.
    void setKey(const QString& key);
    QString Text() const;
    void setText(const QString& text);
    Variant Image() const { return m_image; }
    // Error 35613 without a picture list, 35600 or 35601 for a picture the list has not.
    void setImage(const Variant& image);
    Variant Tag() const { return m_tag; }
    void setTag(const Variant& tag) { m_tag = tag; }

    // A tick set by code raises no NodeCheck: only the user's ticks do.
    bool Checked() const;
    void setChecked(bool checked);
    bool Expanded() const;
    void setExpanded(bool expanded);
    bool Selected() const;
    void setSelected(bool selected);
    // Expands the nodes above it and scrolls the tree so that it shows.
    void EnsureVisible();

    // The family: nullptr where there is none.
    Node* Parent() const;
    int Children() const;
    Node* Child() const; // the first child
    Node* Next() const;
    Node* Previous() const;
    Node* FirstSibling() const;
    Node* LastSibling() const;
    Node* Root() const;
    // The texts from the top node down, joined by the tree's path separator.
    QString FullPath() const;

    platform::TreeView* TreeView() const { return m_view; }

private:
    friend class TreeView;
    friend class NodeCollection;
    Node(platform::TreeView* view, QTreeWidgetItem* item) : m_view(view), m_item(item) {}

    platform::TreeView* m_view;
    QTreeWidgetItem* m_item;
    int m_index = 0;
    QString m_key;
    Variant m_image;
    Variant m_tag;
};

// The nodes of a tree view, by number from 1 (the order added) or by key (letter case ignored).
class NodeCollection {
public:
    // Nodes.Add: beside or under the relative (a number or a key) as the relationship says; without a relative, at
    // the top level (first with First, else last). Error 35601 for an unknown relative key, 35600 for a number out of
    // range, 35602 for a key another node has, 5 for a relationship that is none of the five.
    Node* Add(const Variant& Relative = Variant(), int Relationship = TreeRelationship::Next,
              const QString& Key = QString(), const QString& Text = QString(), const Variant& Image = Variant());
    int Count() const { return int(m_nodes.size()); }
    // The node with a number (35600 out of range) or a key (35601 unknown).
    Node* Item(const Variant& index) const;
    Node* operator()(const Variant& index) const { return Item(index); }
    // Removes the node and everything under it.
    void Remove(const Variant& index);
    void Clear();

    std::vector<std::unique_ptr<Node>>::const_iterator begin() const { return m_nodes.begin(); }
    std::vector<std::unique_ptr<Node>>::const_iterator end() const { return m_nodes.end(); }

private:
    friend class TreeView;
    friend class Node;
    explicit NodeCollection(TreeView* view) : m_view(view) {}
    Node* byKey(const QString& key) const;

    TreeView* m_view;
    std::vector<std::unique_ptr<Node>> m_nodes;
    QHash<QString, Node*> m_keys; // folded keys
};

// The tree view control: nodes with keys, texts and pictures from a picture list, expanded and collapsed, with a
// tick box on each when Checkboxes is on. The user's click on a node raises NodeClick (then Click); the user's tick
// or untick, by the mouse or the space bar, raises NodeCheck once; ticks set by code raise nothing. Keys come
// through KeyEvents::of(tree()).
class TreeView : public QWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    NodeCollection& Nodes() { return m_nodes; }
    const NodeCollection& Nodes() const { return m_nodes; }

    platform::ImageList* ImageList() const { return m_images.data(); }
    void setImageList(platform::ImageList* list);
    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);
    // Indentation of each level, in twips.
    int Indentation() const;
    void setIndentation(int twips);
    QString PathSeparator() const { return m_pathSeparator; }
    void setPathSeparator(const QString& separator) { m_pathSeparator = separator; }
    Node* SelectedItem() const;
    void setSelectedItem(Node* node);

    // The Qt tree underneath: for keys, and for tests that click a node's row or its tick box.
    QTreeWidget* tree() const { return m_tree; }
    // Tests: a node's row on the screen (the tree's viewport pixels) and its tick box in it.
    QRect nodeRect(const Node* node) const;
    QRect checkRect(const Node* node) const;

Q_SIGNALS:
    void NodeClick(platform::Node* Node);
    void NodeCheck(platform::Node* Node);
    void Expand(platform::Node* Node);
    void Collapse(platform::Node* Node);
    void Click();
    void DblClick();

private:
    friend class Node;
    friend class NodeCollection;
    Node* nodeOf(const QTreeWidgetItem* item) const { return item ? m_byItem.value(item, nullptr) : nullptr; }
    void showImage(Node* node);
    void showImages();
    void itemChanged(QTreeWidgetItem* item);
    void forget(QTreeWidgetItem* item); // a removed item and everything under it
    void setCheckState(Node* node, bool checked);

    NodeCollection m_nodes;
    QTreeWidget* m_tree;
    QHash<const QTreeWidgetItem*, Node*> m_byItem;
    QHash<const QTreeWidgetItem*, bool> m_ticks; // the tick each node had, to tell a tick from another change
    QPointer<platform::ImageList> m_images;
    bool m_checkboxes = false;
    bool m_settingFromCode = false;
    QString m_pathSeparator = QStringLiteral("\\");
};

} // namespace platform
