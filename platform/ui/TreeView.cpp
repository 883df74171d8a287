// The tree view over Qt's tree widget: the node collection in the order added, keys, the family of a node, pictures
// from the picture list, and ticks that only the user's raise NodeCheck.
#include "platform/ui/TreeView.h"

#include "platform/runtime/Error.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace platform {

namespace {

// Keys go into m_keys and are looked up there only in this folded form, so "Abc" and "ABC" mean
// the same node, while Node::m_key keeps the spelling it was given.
QString nodeKey(const QString& key)
{
    return key.toCaseFolded();
}

[[noreturn]] void keyNotUnique()
{
    Error::raise(CollectionErr::KeyNotUnique, QString(), QStringLiteral("Key is not unique in collection"));
}

// Gathers an item and everything below it, depth first, so that Remove knows the whole branch
// while its items still exist.
void collect(QTreeWidgetItem* item, std::set<const QTreeWidgetItem*>& into)
{
    into.insert(item);
    for (int i = 0; i < item->childCount(); ++i)
        collect(item->child(i), into);
}

} // namespace

// ---- Node ----

void Node::setKey(const QString& key)
{
    if (nodeKey(key) == nodeKey(m_key))
        return;
    NodeCollection& nodes = m_view->Nodes();
    // Past the return above, a node found under the key must be another one. The check comes
    // before the old entry is taken out, so a refused key changes nothing. Empty keys are not
    // indexed, so several nodes may have none.
    if (!key.isEmpty() && nodes.byKey(key))
        keyNotUnique();
    if (!m_key.isEmpty())
        nodes.m_keys.remove(nodeKey(m_key));
    m_key = key;
    if (!m_key.isEmpty())
        nodes.m_keys.insert(nodeKey(m_key), this);
}

QString Node::Text() const
{
    return m_item->text(0);
}

void Node::setText(const QString& text)
{
    // A new text makes the tree emit itemChanged; the flag makes TreeView::itemChanged ignore it.
    // The rollback restores the value found here, so a nested setting does not clear the flag for
    // the outer one.
    const QScopedValueRollback fromCode(m_view->m_settingFromCode, true);
    m_item->setText(0, text);
}

void Node::setImage(const Variant& image)
{
    // An empty or null image takes the picture away and needs no list. Anything else is looked up
    // before m_image is set, so a refused picture leaves the old one in place.
    if (!image.isEmpty() && !image.isNull()) {
        if (!m_view->m_images)
            Error::raise(TreeErr::ImageListNotSet, QString(),
                         QStringLiteral("ImageList must be initialized before it can be used"));
        m_view->m_images->IndexOf(image); // 35600 or 35601 for a picture the list has not
    }
    m_image = image;
    m_view->showImage(this);
}

bool Node::Checked() const
{
    // Read from m_ticks and not from the item, because the item holds no check state while
    // Checkboxes is off and the tick must outlast that.
    return m_view->m_ticks.value(m_item, false);
}

void Node::setChecked(bool checked)
{
    m_view->setCheckState(this, checked);
}

bool Node::Expanded() const
{
    return m_item->isExpanded();
}

void Node::setExpanded(bool expanded)
{
    // Unlike a tick, this is not held back by m_settingFromCode: when the state changes, the
    // tree's signal raises Expand or Collapse for code as it does for the user.
    m_item->setExpanded(expanded);
}

bool Node::Selected() const
{
    return m_view->m_tree->currentItem() == m_item;
}

void Node::setSelected(bool selected)
{
    // Selected means being the tree's current item, so selecting this node deselects the one
    // before. Deselecting clears the current item only if it is this one, which leaves another
    // node's selection alone.
    if (selected)
        m_view->m_tree->setCurrentItem(m_item);
    else if (Selected())
        m_view->m_tree->setCurrentItem(nullptr);
}

void Node::EnsureVisible()
{
    // Only the nodes above are expanded, not this one, and before the scrolling, since a row under
    // a collapsed node has no place to scroll to.
    for (QTreeWidgetItem* up = m_item->parent(); up; up = up->parent())
        up->setExpanded(true);
    m_view->m_tree->scrollToItem(m_item);
}

Node* Node::Parent() const
{
    return m_view->nodeOf(m_item->parent());
}

int Node::Children() const
{
    return m_item->childCount();
}

Node* Node::Child() const
{
    return m_item->childCount() > 0 ? m_view->nodeOf(m_item->child(0)) : nullptr;
}

Node* Node::Next() const
{
    QTreeWidgetItem* parent = m_item->parent();
    QTreeWidget* tree = m_view->m_tree;
    // Top-level items have no parent item, so the tree itself gives their position. After the last
    // sibling, at + 1 is out of range: Qt then returns a null item, which nodeOf turns into
    // nullptr.
    const int at = parent ? parent->indexOfChild(m_item) : tree->indexOfTopLevelItem(m_item);
    return m_view->nodeOf(parent ? parent->child(at + 1) : tree->topLevelItem(at + 1));
}

Node* Node::Previous() const
{
    QTreeWidgetItem* parent = m_item->parent();
    QTreeWidget* tree = m_view->m_tree;
    const int at = parent ? parent->indexOfChild(m_item) : tree->indexOfTopLevelItem(m_item);
    if (at == 0)
        return nullptr;
    return m_view->nodeOf(parent ? parent->child(at - 1) : tree->topLevelItem(at - 1));
}

Node* Node::FirstSibling() const
{
    QTreeWidgetItem* parent = m_item->parent();
    return m_view->nodeOf(parent ? parent->child(0) : m_view->m_tree->topLevelItem(0));
}

Node* Node::LastSibling() const
{
    QTreeWidgetItem* parent = m_item->parent();
    QTreeWidget* tree = m_view->m_tree;
    return m_view->nodeOf(parent ? parent->child(parent->childCount() - 1)
                                 : tree->topLevelItem(tree->topLevelItemCount() - 1));
}

Node* Node::Root() const
{
    QTreeWidgetItem* top = m_item;
    while (top->parent())
        top = top->parent();
    return m_view->nodeOf(top);
}

QString Node::FullPath() const
{
    QStringList texts;
    // Climbs from the node to the top, putting each text in front: for C under B under A the list
    // grows from C to B, C to A, B, C, and the default separator makes it A\B\C.
    for (const QTreeWidgetItem* at = m_item; at; at = at->parent())
        texts.prepend(at->text(0));
    return texts.join(m_view->m_pathSeparator);
}

// ---- NodeCollection ----

Node* NodeCollection::byKey(const QString& key) const
{
    return m_keys.value(nodeKey(key), nullptr);
}

Node* NodeCollection::Add(const Variant& Relative, int Relationship, const QString& Key, const QString& Text,
                          const Variant& Image)
{
    // Everything that can be refused is checked before the first change, so a failed Add leaves
    // the tree and the collection as they were. The range test relies on the relationships running
    // from 0 to 4 without a gap.
    if (Relationship < TreeRelationship::First || Relationship > TreeRelationship::Child)
        Error::raise(ErrNo::InvalidProcedureCall);
    Node* relative = Relative.isEmpty() || Relative.isNull() ? nullptr : Item(Relative);
    if (!Key.isEmpty() && byKey(Key))
        keyNotUnique();
    if (!Image.isEmpty() && !Image.isNull()) {
        if (!m_view->m_images)
            Error::raise(TreeErr::ImageListNotSet, QString(),
                         QStringLiteral("ImageList must be initialized before it can be used"));
        m_view->m_images->IndexOf(Image);
    }

    auto* item = new QTreeWidgetItem(QStringList(Text));
    // These flags replace Qt's defaults and leave out dragging and dropping. The check state is
    // set only while Checkboxes is on, because having one is what makes Qt draw a tick box.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    if (m_view->m_checkboxes)
        item->setCheckState(0, Qt::Unchecked);
    std::unique_ptr<Node> node(new Node(m_view, item));
    node->m_key = Key;
    node->m_image = Image;
    Node* raw = node.get();
    m_nodes.push_back(std::move(node));
    // Count already includes the new node, so numbers start at 1: the third node added gets 3,
    // wherever it stands in the tree.
    raw->m_index = Count();
    // The maps are filled before the item enters the tree, so that nodeOf can answer for it from
    // the first moment it is there.
    m_view->m_byItem.insert(item, raw);
    m_view->m_ticks.insert(item, false);
    if (!Key.isEmpty())
        m_keys.insert(nodeKey(Key), raw);

    const QScopedValueRollback fromCode(m_view->m_settingFromCode, true);
    QTreeWidget* tree = m_view->m_tree;
    // The new node becomes a sibling of its relative except with Child; a null parent here means
    // the top level.
    QTreeWidgetItem* parent = relative ? relative->m_item->parent() : nullptr;
    auto insertAt = [&](int at) {
        if (parent)
            parent->insertChild(at, item);
        else
            tree->insertTopLevelItem(at, item);
    };
    // Counted before the insertion, so it is also the position just after the last sibling.
    const int siblings = parent ? parent->childCount() : tree->topLevelItemCount();
    if (!relative)
        insertAt(Relationship == TreeRelationship::First ? 0 : siblings);
    else if (Relationship == TreeRelationship::Child)
        relative->m_item->addChild(item);
    else {
        // With the relative at position 2 of 5 siblings, First inserts at 0, Last at 5, Next at 3,
        // and Previous at 2, which moves the relative to 3.
        const int at = parent ? parent->indexOfChild(relative->m_item) : tree->indexOfTopLevelItem(relative->m_item);
        switch (Relationship) {
        case TreeRelationship::First:
            insertAt(0);
            break;
        case TreeRelationship::Last:
            insertAt(siblings);
            break;
        case TreeRelationship::Next:
            insertAt(at + 1);
            break;
        default: // Previous
            insertAt(at);
            break;
        }
    }
    m_view->showImage(raw);
    return raw;
}

Node* NodeCollection::Item(const Variant& index) const
{
    // A string is taken as a key even when it holds digits: "3" looks for the key 3, not for the
    // third node.
    if (index.isString()) {
        Node* node = byKey(index.toString());
        if (!node)
            Error::raise(CollectionErr::ElementNotFound, QString(), QStringLiteral("Element not found"));
        return node;
    }
    // With 5 nodes the numbers 1 to 5 pass, and 5 reads m_nodes[4].
    const qint32 n = index.toLong();
    if (n < 1 || n > Count())
        Error::raise(CollectionErr::IndexOutOfBounds, QString(), QStringLiteral("Index out of bounds"));
    return m_nodes[size_t(n - 1)].get();
}

void NodeCollection::Remove(const Variant& index)
{
    QTreeWidgetItem* top = Item(index)->m_item;
    std::set<const QTreeWidgetItem*> gone;
    collect(top, gone);
    // The nodes and their map entries go before the items, so no node is left pointing to a
    // deleted item and nodeOf gives nullptr for the branch while it is deleted. Pointers to these
    // nodes held elsewhere are invalid from here on.
    std::erase_if(m_nodes, [&](const std::unique_ptr<Node>& node) {
        if (!gone.count(node->m_item))
            return false;
        if (!node->m_key.isEmpty())
            m_keys.remove(nodeKey(node->m_key));
        m_view->m_byItem.remove(node->m_item);
        m_view->m_ticks.remove(node->m_item);
        return true;
    });
    // The numbers close up: when 2 and 3 of five nodes go, the old 4 becomes 2 and the old 5
    // becomes 3. A number kept from before a removal may therefore name another node.
    for (size_t i = 0; i < m_nodes.size(); ++i)
        m_nodes[i]->m_index = int(i) + 1;
    const QScopedValueRollback fromCode(m_view->m_settingFromCode, true);
    // Deleting an item takes it out of the tree and deletes its children with it, so only the top
    // of the branch is deleted here.
    delete top;
}

void NodeCollection::Clear()
{
    const QScopedValueRollback fromCode(m_view->m_settingFromCode, true);
    m_view->m_tree->clear();
    m_nodes.clear();
    m_keys.clear();
    m_view->m_byItem.clear();
    m_view->m_ticks.clear();
}

// ---- TreeView ----

TreeView::TreeView(QWidget* parent) : QWidget(parent), m_nodes(this), m_tree(new QTreeWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setUniformRowHeights(true);
    m_tree->setExpandsOnDoubleClick(true);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setFocusProxy(m_tree);
    // The tree emits this for a changed text or icon as well as for a tick, which is why the
    // handler has to tell them apart.
    connect(m_tree, &QTreeWidget::itemChanged, this, &TreeView::itemChanged);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (Node* node = nodeOf(item))
            Q_EMIT NodeClick(node);
        Q_EMIT Click();
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { Q_EMIT DblClick(); });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (Node* node = nodeOf(item))
            Q_EMIT Expand(node);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (Node* node = nodeOf(item))
            Q_EMIT Collapse(node);
    });
}

TreeView::~TreeView()
{
    // The items go with the tree: nothing may answer their changes now.
    disconnect(m_tree, nullptr, this, nullptr);
}

void TreeView::setImageList(platform::ImageList* list)
{
    // The old list is disconnected first, or its later changes would still redraw this tree. A
    // null list is allowed: showImages then takes the icons off.
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = list;
    if (list)
        connect(list, &ImageList::changed, this, &TreeView::showImages);
    showImages();
}

void TreeView::showImages()
{
    if (m_images && m_images->ImageWidth() > 0)
        m_tree->setIconSize(QSize(m_images->ImageWidth(), m_images->ImageHeight()));
    for (const auto& node : m_nodes)
        showImage(node.get());
}

void TreeView::showImage(Node* node)
{
    const QScopedValueRollback fromCode(m_settingFromCode, true);
    const QPixmap picture = m_images ? m_images->pixmap(node->m_image) : QPixmap();
    // The tree has one icon size for all its rows, so a picture of another size changes it for
    // every node.
    if (!picture.isNull() && m_tree->iconSize() != picture.size())
        m_tree->setIconSize(picture.size());
    node->m_item->setIcon(0, picture.isNull() ? QIcon() : QIcon(picture));
}

void TreeView::setCheckboxes(bool on)
{
    m_checkboxes = on;
    const QScopedValueRollback fromCode(m_settingFromCode, true);
    for (const auto& node : m_nodes) {
        // The boxes come back with the ticks kept in m_ticks. Turning them off removes the check
        // state altogether, since Qt would draw an empty box for Unchecked.
        if (on)
            node->m_item->setCheckState(0, m_ticks.value(node->m_item) ? Qt::Checked : Qt::Unchecked);
        else
            node->m_item->setData(0, Qt::CheckStateRole, QVariant());
    }
}

void TreeView::setCheckState(Node* node, bool checked)
{
    // Recorded even while Checkboxes is off, so that the tick shows once the boxes are turned on.
    m_ticks.insert(node->m_item, checked);
    if (!m_checkboxes)
        return;
    const QScopedValueRollback fromCode(m_settingFromCode, true);
    node->m_item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// A change of an item is the user's tick when its tick box differs from the tick it had.
void TreeView::itemChanged(QTreeWidgetItem* item)
{
    if (m_settingFromCode || !m_checkboxes)
        return;
    Node* node = nodeOf(item);
    if (!node)
        return;
    const bool ticked = item->checkState(0) == Qt::Checked;
    if (ticked == m_ticks.value(item))
        return;
    // Recorded before the signal, so a handler that reads Checked gets the new tick, and a later
    // change of the text or icon is not taken for another one.
    m_ticks.insert(item, ticked);
    Q_EMIT NodeCheck(node);
}

int TreeView::Indentation() const
{
    return pixelsToTwips(m_tree->indentation());
}

void TreeView::setIndentation(int twips)
{
    m_tree->setIndentation(twipsToPixels(std::max(0, twips)));
}

Node* TreeView::SelectedItem() const
{
    return nodeOf(m_tree->currentItem());
}

void TreeView::setSelectedItem(Node* node)
{
    // An item of another tree cannot become current in this one, so its node is refused; nullptr
    // clears the selection.
    if (node && node->m_view != this)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_tree->setCurrentItem(node ? node->m_item : nullptr);
}

QRect TreeView::nodeRect(const Node* node) const
{
    return m_tree->visualItemRect(node->m_item);
}

QRect TreeView::checkRect(const Node* node) const
{
    // The style places the tick box by what else the row holds, so the option describes the row's
    // text, icon and icon size before the style is asked.
    QStyleOptionViewItem option;
    option.initFrom(m_tree->viewport());
    option.rect = nodeRect(node);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = node->Text();
    option.decorationSize = m_tree->iconSize();
    if (!node->m_item->icon(0).isNull())
        option.features |= QStyleOptionViewItem::HasDecoration;
    return m_tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, m_tree);
}

} // namespace platform
