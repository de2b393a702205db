// A combo box whose drop-down is a tree: the goods-folder and partner-category filters and
// fields. The chosen node's name is the combo's text and its id the combo's Tag (0: none).
//
// TTreeDropDown is the small borderless window that opens right under the combo (above it
// when the screen has no room below) over a tree table read level by level (TreeBrowse): the
// first level when it shows, a node's children when it is first expanded (expanding selects
// it), the path of the combo's current choice opened and that node selected. A double click
// or a click anywhere else closes it; the node selected then becomes the combo's choice, and
// without a selected node the combo keeps what it had.
//
//   auto* combo = kit::named(new TreeComboBox, QStringLiteral("CBMGoodsType"));
//   combo->setDropDown([](QComboBox* c) { ShowGoodsFolderDropDown(c, 200); });
//   int folder = ComboTag(combo);   // 0 when nothing is chosen (or the text was cleared)
#pragma once

#include "TreeBrowse.h"

#include <QComboBox>
#include <QFrame>
#include <QPointer>
#include <QSet>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// The id kept with a combo's text (its "Tag" property); 0 when the text is blank.
int ComboTag(const QComboBox* combo);
void SetComboTag(QComboBox* combo, int id);
// Text and Tag at once: the choice of a node.
void SetComboChoice(QComboBox* combo, int id, const QString& name);

// An editable combo without items whose drop-down runs a function (a tree drop-down).
class TreeComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TreeComboBox(QWidget* parent = nullptr);
    void setDropDown(std::function<void(QComboBox*)> dropDown) { dropDown_ = std::move(dropDown); }
    void showPopup() override;

private:
    std::function<void(QComboBox*)> dropDown_;
};

class TTreeDropDown : public QFrame {
    Q_OBJECT
public:
    TTreeDropDown(TreeBrowse browse, QWidget* parent = nullptr);
    ~TTreeDropDown() override;

    // Places the window under combo (width < 0: the combo's width), shows it and opens the
    // tree as described above. The window frees itself when it closes.
    void open(QComboBox* combo, int width, const QString& nameFilter);

    QTreeWidget* TreeView1;

    // Where the window goes for a combo whose bottom-left corner is at bottomLeft (screen
    // co-ordinates) and whose top is at comboTop: under the combo, or 20 pixels higher than
    // its own height above that corner when the screen's bottom would cut it off.
    static QPoint placement(QPoint bottomLeft, int height, int screenBottom);

    // The id of a node of the tree (0 for none).
    static int idOf(const QTreeWidgetItem* item);
    // The item of a loaded node, or null.
    QTreeWidgetItem* itemOf(int id) const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void loadFirstLevel();
    void openPath(int id);
    void expandNode(QTreeWidgetItem* item);
    void addItems(const QVector<TreeBrowse::Item>& items, QTreeWidgetItem* under);
    void finish();

    TreeBrowse browse_;
    QPointer<QComboBox> combo_;
    QString filter_;
    QSet<QTreeWidgetItem*> loaded_;
    bool opened_ = false;
    bool finished_ = false;
};
