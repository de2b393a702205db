// The four settings of the sales area that share table SellTypeSet, without widgets:
// customer price lists (class 0), promotions (1), commission rates (2) and sales targets (3).
// Classes 0 to 2 belong to a customer, class 3 to a salesman. The database's price function
// (dbo.fn_GetSellPrice) reads classes 0 and 1, its commission function
// (dbo.fn_GetSellTcMoney) class 2; what is written here keeps to what they read: a price
// row names a goods, a promotion or commission row either a goods or a folder, and the
// periods are compared by calendar day.
//
//   SellTypeSettings s(SellTypeClass::Promotion);
//   OwnerTree tree = s.ownerTree();                       // categories and their customers
//   ListQuery q = s.listQuery(SellTypeOwner::customer(7));
//   SellTypeEntry e; e.owner = …; e.goodsCode = …; e.value = "90"; …
//   if (StepResult r = s.check(e); !r) …;                  // the editor's refusals
//   s.store(e, record); record.post();                     // the row's columns, by class
//   s.paste(SellTypeOwner::customer(7), SellTypeOwner::customer(9));
#pragma once

#include "TreeStore.h"
#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"
#include "lists/ListQuery.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

class DataSet;

namespace sales {

enum class SellTypeClass { PriceList = 0, Promotion = 1, CommissionRate = 2, SalesTarget = 3 };

// What sets one member of the family apart.
struct SellTypeClassInfo {
    SellTypeClass cls;
    QString caption;          // of the list and the editor
    bool salesmanOwned;       // class 3: rows belong to a salesman, else to a customer
    bool goods;               // the goods box (classes 0 to 2)
    bool folder;              // the goods-folder box beside it (classes 1 and 2)
    bool period;              // BeginDate and EndDate (classes 0, 1 and 3)
    bool number;              // the SetNumber box (classes 1 and 3)
    QString valueCaption;     // the SetValue box
    QString numberCaption;    // the SetNumber box, empty without one
    QString valueMissing;     // the refusal of an empty SetValue box
};
const SellTypeClassInfo& SellTypeInfo(SellTypeClass cls);

namespace selltext {
inline const QString NoGoods = QStringLiteral("请选择商品不能为空!");
inline const QString PeriodReversed = QStringLiteral("起始时间大于结束时间!");
inline const QString PriceExists = QStringLiteral("本报价已存在，不能保存！");
inline const QString WrongGoods = QStringLiteral("输入的商品编号错误!");
inline const QString Saved = QStringLiteral("保存成功!");
inline const QString SaveFailed = QStringLiteral("保存失败,请重新操作!");
} // namespace selltext

// The owner of a setting: a customer (ClientID) or a salesman (staff code).
struct SellTypeOwner {
    int clientId = 0;
    QString sellMan;
    QString name;   // as the tree shows the owner (not part of its identity)

    static SellTypeOwner customer(int id, const QString& name = QString()) { return {id, QString(), name}; }
    static SellTypeOwner salesman(const QString& code, const QString& name = QString()) { return {0, code, name}; }
    bool isValid() const { return clientId > 0 || !sellMan.isEmpty(); }
    bool operator==(const SellTypeOwner& o) const { return clientId == o.clientId && sellMan == o.sellMan; }
    bool operator!=(const SellTypeOwner& o) const { return !(*this == o); }
};

// The tree a list form chooses owners in: categories of customers (or departments) with
// their ids, and under each its customers (or active staff) as owner nodes with negative
// ids. A customer's node id is −ClientID; a salesman's node ids are −1, −2, … and the staff
// code is kept beside the node, never taken from its caption.
struct OwnerTree {
    QVector<TreeStore::Node> nodes;
    QHash<int, QString> sellMen;   // salesman node id → staff code

    // The owner of a node; invalid for a category or department node.
    SellTypeOwner ownerOf(int nodeId) const;
};

// One row as an editor holds it.
struct SellTypeEntry {
    bool adding = true;
    int setId = 0;              // the row changed (not adding)
    SellTypeOwner owner;
    int goodsCode = 0;          // the goods of the goods box (0: none)
    int muluId = 0;             // the folder of the folder box (0: none)
    QString value;              // SetValue as typed
    QString number;             // SetNumber as typed
    QDateTime begin, end;       // the period pickers
    QString notes;
    QString inputMan;           // the operator adding the row
    QString goodsText, folderText;   // the goods and the folder as their boxes show them
};

inline const QString SalesmanCaption = QStringLiteral("业务员");

class SellTypeSettings {
public:
    // The steps run on ws's connection, under its rights.
    explicit SellTypeSettings(SellTypeClass cls, const Workstation& ws);
    SellTypeClass settingClass() const { return cls_; }
    const SellTypeClassInfo& info() const { return SellTypeInfo(cls_); }

    // Customers by category (classes 0 to 2) or active staff by department (class 3); the
    // operator's data scopes do not apply. Throws DbError.
    OwnerTree ownerTree() const;

    // The settings of an owner with the columns of the class's grid, and SetID, ClientID
    // and GoodsCode (class 3: SetID and SellMan) for the commands.
    ListQuery listQuery(const SellTypeOwner& owner) const;

    // The editor's checks before a save, in the order the operator meets them: the goods
    // (or folder), the value, the period, and for a price list a second row of the same
    // customer and goods (when adding, and when a change would make one). Focus names are
    // the editor's controls. Throws DbError.
    StepResult check(const SellTypeEntry& e) const;
    // Inside the save's transaction: the goods (by id, as the goods box found them), the
    // folder and a target's salesman the entry names, kept until the save commits; refused by
    // the box's name when another workstation deleted one meanwhile ("商品编号“…”已不存在，
    // 请重新选择商品编号！"). The customer is kept by its key. Throws DbError.
    StepResult keepNamed(const SellTypeEntry& e) const;
    // Writes the entry's columns into record (in insert or edit state) as its class keeps
    // them: a promotion or commission row with a folder is a folder row (no goods), the
    // numbers NULL when they are no number, the period only where the class has one.
    void store(const SellTypeEntry& e, DataSet& record) const;

    // Deletes the rows (of this class), under the right that changing them in the editor
    // takes (104040, "没有修改基础资料权限！"). Throws DbError.
    StepResult remove(const QList<int>& setIds) const;

    // Copies the source owner's rows of this class to the target, in one statement:
    // prices and promotion or commission rows only for goods (and folders) the target has
    // no row of its own for, sales targets only for periods the target has none for. The
    // copies carry no InputMan. Nothing happens when the target is the source or either is
    // not an owner. A target salesman is kept until the copies are in, refused by his name
    // when another workstation deleted him meanwhile. Returns the rows copied; throws DbError.
    Result<int> paste(const SellTypeOwner& from, const SellTypeOwner& to) const;

private:
    SellTypeClass cls_;
    Workstation ws_;
    Connection& db_;
};

// A number box's text as a stored number (after check(), which refuses one that is no
// number): NULL for an empty box.
QVariant SellTypeNumber(const QString& text);

} // namespace sales
