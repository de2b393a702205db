/*
 * Edits one person together with his roles, operator account and data scopes, and saves them as
 * one unit. newRecord or recordLoaded fills seen_, the state that a later save compares against,
 * and showScopes splits the scope rows between the lists and hidden_. A save passes through
 * validate, beforeWrite, writeRecord and afterWrite; afterWrite leaves its outcome in savedScopes_
 * and account_, from which recordSaved brings seen_ up to date. A scope change in the lists stays
 * in the form until that save.
 */
#include "FrmPensonInfo.h"
#include "FrmSelectType.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "Launchers.h"
#include "Workstation.h"
#include "lists/ComboFillers.h"
#include "db/DataSet.h"
#include "ui/DateEdit.h"
#include "ui/TextBound.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"
#include "ui/MemoEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The items show a name, so the database id travels under this role; all comparing and saving of
// scopes goes by the id, not the text.
constexpr int IdRole = Qt::UserRole;

// Enter on the driver, porter or production box goes to the driving licence while the
// person is a driver.
class DriverEnter : public QObject {
public:
    DriverEnter(QCheckBox* driver, QLineEdit* licence, QObject* parent) : QObject(parent), driver_(driver), licence_(licence) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Qt reports the main Enter key and the keypad one as different keys, so both are
            // tested.
            if ((k == Qt::Key_Return || k == Qt::Key_Enter) && driver_->isChecked()) {
                licence_->setFocus();
                // Reporting the key as handled keeps the check box and the dialog from acting on
                // it as well.
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    // Neither widget is owned here; both belong to the form that is also this filter's parent.
    QCheckBox* driver_;
    QLineEdit* licence_;
};

// The first entry is what newRecord preselects. The box is bound by text, so reordering the list
// changes that default but not what stored records mean.
const char* const nationalities[] = {
    "汉族",   "蒙古族", "回族",   "藏族",   "维吾尔族", "苗族",     "彝族",   "壮族",   "布依族", "朝鲜族", "满族",
    "侗族",   "瑶族",   "白族",   "土家族", "哈尼族",   "哈萨克族", "傣族",   "黎族",   "傈僳族", "佤族",   "畲族",
    "高山族", "拉祜族", "水族",   "东乡族", "纳西族",   "景颇族",   "柯尔克孜族", "土族", "达斡尔族", "仫佬族", "羌族",
    "布朗族", "撒拉族", "毛南族", "仡佬族", "锡伯族",   "阿昌族",   "普米族", "塔吉克族", "怒族", "乌孜别克族", "俄罗斯族",
    "鄂温克族", "德昂族", "保安族", "裕固族", "京族",   "塔塔尔族", "独龙族", "鄂伦春族", "赫哲族", "门巴族", "珞巴族",
    "基诺族"};

QListWidget* scopeList(QWidget* parent, const QString& name)
{
    auto* l = kit::named(new QListWidget(parent), name);
    l->setMinimumWidth(150);
    return l;
}

} // namespace

// Creation order matters here: the Enter filter needs the driver box and the licence field, the
// menus need their lists, and the dictionary and scope lists are filled before a record is shown
// in them.
TFrmPensonInfo::TFrmPensonInfo(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmPensonInfo"));
    setCaption(QStringLiteral("人员信息"));
    setLogName(QStringLiteral("人员基础信息"));
    setTable(QStringLiteral("DepartPeson"), QStringLiteral("C_code"), false);
    // the account's messages come before the general one (recordSaved)
    setSaveMessages(QString(), QStringLiteral("数据保存失败!"));
    // the staff step compares the person's version, scopes and account as this editor read them
    setVersionCheck(VersionCheck::ByStep);

    QGridLayout* g = fieldsLayout();
    // the code is the key: typed for a new person only
    C_code = kit::named(new QLineEdit, QStringLiteral("C_code"));
    kit::boundTo(C_code, 50);
    // The code is placed with the plain helper and not bound through Fields, so recordLoaded and
    // writeRecord carry its value between box and record themselves.
    kit::addField(g, 0, 0, QStringLiteral("人员编号"), C_code);
    C_name = Fields->add(g, 0, 2, QStringLiteral("姓    名"), kit::named(new QLineEdit, QStringLiteral("C_name")), QStringLiteral("C_name"));
    C_sex = Fields->addCombo(g, 1, 0, QStringLiteral("性    别"), kit::named(new QComboBox, QStringLiteral("C_sex")),
                             QStringLiteral("C_sex"), ComboValue::Text);
    C_sex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    Minzu = kit::named(new QComboBox, QStringLiteral("Minzu"));
    // Editable, so a text outside the list can be typed; NoInsert keeps such a text from being
    // added to the choices.
    Minzu->setEditable(true);
    Minzu->setInsertPolicy(QComboBox::NoInsert);
    for (const char* n : nationalities) Minzu->addItem(QString::fromUtf8(n));
    Fields->addCombo(g, 1, 2, QStringLiteral("民    族"), Minzu, QStringLiteral("Minzu"), ComboValue::Text);
    jiguan = Fields->add(g, 2, 0, QStringLiteral("籍    贯"), kit::named(new QLineEdit, QStringLiteral("jiguan")), QStringLiteral("jiguan"));
    Date_broday = Fields->add(g, 2, 2, QStringLiteral("出生日期"), kit::named(new DateEdit, QStringLiteral("Date_broday")),
                              QStringLiteral("DT_birthday"));
    nl = Fields->add(g, 3, 0, QStringLiteral("年    龄"), kit::named(new MoneyEdit(MoneyEdit::Count), QStringLiteral("nl")), QStringLiteral("nl"));
    nl->setAllowNegative(false);
    C_sfnumber = Fields->add(g, 3, 2, QStringLiteral("身份证号"), kit::named(new QLineEdit, QStringLiteral("C_sfnumber")),
                             QStringLiteral("C_sfnumber"));
    JszCode = Fields->add(g, 4, 0, QStringLiteral("驾驶证号"), kit::named(new QLineEdit, QStringLiteral("JszCode")), QStringLiteral("JszCode"));
    C_addtel = Fields->add(g, 4, 2, QStringLiteral("手机号码"), kit::named(new QLineEdit, QStringLiteral("C_addtel")), QStringLiteral("C_addtel"));
    qtdianhua = Fields->add(g, 5, 0, QStringLiteral("备用电话"), kit::named(new QLineEdit, QStringLiteral("qtdianhua")),
                            QStringLiteral("qtdianhua"));
    C_commail = Fields->add(g, 5, 2, QStringLiteral("邮箱地址"), kit::named(new QLineEdit, QStringLiteral("C_commail")),
                            QStringLiteral("C_commail"));
    QQ = Fields->add(g, 6, 0, QStringLiteral("Q Q 号码"), kit::named(new QLineEdit, QStringLiteral("QQ")), QStringLiteral("QQ"));
    weixin = Fields->add(g, 6, 2, QStringLiteral("微信帐号"), kit::named(new QLineEdit, QStringLiteral("weixin")), QStringLiteral("weixin"));
    C_adder = Fields->add(g, 7, 0, QStringLiteral("家庭住址"), kit::named(new QLineEdit, QStringLiteral("C_adder")), QStringLiteral("C_adder"), 3);
    Xueli = Fields->add(g, 8, 0, QStringLiteral("学    历"), kit::named(new QLineEdit, QStringLiteral("Xueli")), QStringLiteral("Xueli"));
    beyexuexiao = Fields->add(g, 8, 2, QStringLiteral("毕业院校"), kit::named(new QLineEdit, QStringLiteral("beyexuexiao")),
                              QStringLiteral("beyexuexiao"));
    // Bound by id, unlike the sex and nationality boxes, which store their text.
    C_duty = Fields->addCombo(g, 9, 0, QStringLiteral("职    称"), kit::named(new IdComboBox, QStringLiteral("C_duty")),
                              QStringLiteral("C_duty"), ComboValue::Id);
    C_dutyS = Fields->addCombo(g, 9, 2, QStringLiteral("工作岗位"), kit::named(new IdComboBox, QStringLiteral("C_dutyS")),
                               QStringLiteral("C_dutyS"), ComboValue::Id);
    OnWorkDate = Fields->add(g, 10, 0, QStringLiteral("入职日期"), kit::named(new DateEdit, QStringLiteral("OnWorkDate")),
                             QStringLiteral("OnWorkDate"));
    OffWorkDate = Fields->add(g, 10, 2, QStringLiteral("离职日期"), kit::named(new DateEdit, QStringLiteral("OffWorkDate")),
                              QStringLiteral("OffWorkDate"));
    BasicSalary = Fields->add(g, 11, 0, QStringLiteral("基本工资"), kit::named(new MoneyEdit, QStringLiteral("BasicSalary")),
                              QStringLiteral("BasicSalary"));
    OntherM = Fields->add(g, 11, 2, QStringLiteral("其他补贴"), kit::named(new MoneyEdit, QStringLiteral("OntherM")), QStringLiteral("OntherM"));
    ywtc = Fields->add(g, 12, 0, QStringLiteral("业务提成"), kit::named(new MoneyEdit, QStringLiteral("ywtc")), QStringLiteral("ywtc"));
    g->addWidget(new QLabel(QStringLiteral("%")), 12, 2);
    for (MoneyEdit* m : {BasicSalary, OntherM, ywtc}) m->setAllowNegative(false);
    C_sremark = Fields->add(g, 13, 0, QStringLiteral("备    注"), kit::named(new MemoEdit, QStringLiteral("C_sremark")),
                            QStringLiteral("C_sremark"), 3);
    C_sremark->setMaximumHeight(60);

    auto* roles = new QGroupBox(QStringLiteral("人员属性"));
    auto* rl = new QGridLayout(roles);
    // Each role is one bit of the single column UserClass, so the values must stay distinct powers
    // of two. A driver who is also a porter is stored as 1 + 32 = 33.
    const auto role = [&](const char* name, const char* caption, int bit, int pos) {
        auto* c = Fields->bindBit(kit::named(new QCheckBox(QString::fromUtf8(caption)), QString::fromLatin1(name)), QStringLiteral("UserClass"), bit);
        // Four boxes to a row: position 5 lands in row 1, column 1.
        rl->addWidget(c, pos / 4, pos % 4);
        return c;
    };
    CBJIashi = role("CBJIashi", "驾驶员", 1, 0);
    CBYewu = role("CBYewu", "业务员", 2, 1);
    CBcaiwu = role("CBcaiwu", "财务人员", 4, 2);
    CBXinxi = role("CBXinxi", "库房员", 8, 3);
    CBonther = role("CBonther", "其他人员", 16, 4);
    CBBanyun = role("CBBanyun", "搬运员", 32, 5);
    CBMadeMan = role("CBMadeMan", "生产员", 64, 6);
    g->addWidget(roles, 14, 0, 1, 4);
    auto* driverEnter = new DriverEnter(CBJIashi, JszCode, this);
    for (QCheckBox* c : {CBJIashi, CBBanyun, CBMadeMan}) c->installEventFilter(driverEnter);
    CheckBox = kit::named(new QCheckBox(QStringLiteral("在岗(停用录入人员不再显示)")), QStringLiteral("CheckBox"));
    Fields->bind(CheckBox, QStringLiteral("I_signed"));
    g->addWidget(CheckBox, 15, 0, 1, 2);
    // This box is a bit of the record like the roles, but it also steers afterWrite, which passes
    // its state to the scope and account steps.
    Checkczy = Fields->bindBit(kit::named(new QCheckBox(QStringLiteral("系统操作员(可根据情况设置管辖数据范围)")), QStringLiteral("Checkczy")),
                               QStringLiteral("FlagInt"), 1);
    g->addWidget(Checkczy, 15, 2, 1, 2);

    // the data scopes, right of the fields
    auto* scopes = new QGridLayout;
    DepartmentOper = scopeList(Body, QStringLiteral("DepartmentOper"));
    StoreOper = scopeList(Body, QStringLiteral("StoreOper"));
    ListBoxKehu = scopeList(Body, QStringLiteral("ListBoxKehu"));
    ListBoxGoods = scopeList(Body, QStringLiteral("ListBoxGoods"));
    // A caption takes the given row and its list the row below, which is why the second pair of
    // lists starts at row 2.
    const auto titled = [&](QListWidget* l, const QString& caption, int row, int col) {
        auto* label = new QLabel(caption, Body);
        label->setBuddy(l);
        l->setAccessibleName(caption);
        scopes->addWidget(label, row, col);
        scopes->addWidget(l, row + 1, col);
        Fields->lockAlso(l);
    };
    titled(DepartmentOper, QStringLiteral("管辖部门"), 0, 0);
    titled(StoreOper, QStringLiteral("管辖库房"), 0, 1);
    titled(ListBoxKehu, QStringLiteral("管辖客户范围"), 2, 0);
    titled(ListBoxGoods, QStringLiteral("管辖品牌"), 2, 1);
    // Spans rows 0 to 15, down to the row with the two check boxes, so the lists stand beside all
    // the fields.
    g->addLayout(scopes, 0, 4, 16, 1);

    // Takes the addresses of the action members because it creates the actions itself;
    // updateScopeMenus later switches them through those members. The list is the parent of both
    // actions, and ActionsContextMenu makes Qt show them on a right click without further code.
    const auto menu = [this](QListWidget* l, ScopeKind kind, QAction** add, QAction** del) {
        l->setContextMenuPolicy(Qt::ActionsContextMenu);
        *add = new QAction(QStringLiteral("增加"), l);
        *del = new QAction(QStringLiteral("删除"), l);
        (*add)->setObjectName(l->objectName() + QStringLiteral("Add"));
        (*del)->setObjectName(l->objectName() + QStringLiteral("Delete"));
        l->addAction(*add);
        l->addAction(*del);
        // The kind is captured by value, since the action is triggered long after this helper has
        // returned.
        connect(*add, &QAction::triggered, this, [this, kind] { addScopeItem(kind); });
        connect(*del, &QAction::triggered, this, [this, kind] { deleteScopeItem(kind); });
    };
    // Just these two lists get a menu: their rows are picked and removed, while departments and
    // warehouses are ticked in a fixed list.
    menu(ListBoxKehu, ScopeKind::PartnerCategories, &KehuAdd, &KehuDelete);
    menu(ListBoxGoods, ScopeKind::GoodsFolders, &GoodsAdd, &GoodsDelete);

    // The buttons differ in the AfterSave value, which recordSaved receives once the save is
    // through.
    btnSaveNew = addSaveButton(QStringLiteral("btnSaveNew"), QStringLiteral("保存|新增"), AfterSave::New);
    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存|关闭"), AfterSave::Close);
    btnSave2 = addSaveButton(QStringLiteral("btnSave2"), QStringLiteral("保存"), AfterSave::Stay);
    RzBitBtn2 = addCloseButton(QStringLiteral("RzBitBtn2"), QStringLiteral("关闭"));

    FillComboFromDictionary(C_duty, 3, DictionaryMode::Values);
    FillComboFromDictionary(C_dutyS, 2, DictionaryMode::Values);
    fillScopeLists();
    resize(900, 620);
}

// The menus are set after the base has run, so they follow the read-only state it leaves.
void TFrmPensonInfo::formShow()
{
    TRecordEditorBase::formShow();
    updateScopeMenus();
}

// Fills the two tick lists, which do not depend on the person. If a query fails and leaves rows
// out, showScopes treats the missing ids like those beyond the clerk's scope and keeps them in
// hidden_, so a save does not drop them.
void TFrmPensonInfo::fillScopeLists()
{
    const auto fill = [this](QListWidget* l, const QString& sql) {
        l->clear();
        guarded(this, QStringLiteral("fillScopeLists"), [&] {
            DataSet q;
            q.open(sql);
            for (int r = 0; r < q.recordCount(); ++r) {
                auto* item = new QListWidgetItem(q.value(r, 0).toString().trimmed(), l);
                item->setData(IdRole, q.value(r, 1).toInt());
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // The item gets a tick box by having a check state at all; without this line it
                // would show as plain text.
                item->setCheckState(Qt::Unchecked);
            }
        });
    };
    // the departments and warehouses the clerk sees himself, shown by name: he grants and
    // takes away no other
    const DataScopes own = Workstation::program().scopes;
    // The constant condition lets the scope add its own restriction or none. The id as second sort
    // key keeps departments of the same name in a steady order.
    fill(DepartmentOper, QStringLiteral("select DepartName, DepartID from Department where 1 = 1") + own.departs.condition()
                             + QStringLiteral(" order by DepartName, DepartID"));
    fill(StoreOper, QStringLiteral("select TypeName, StoreID from YansecimaKf where 1 = 1") + own.stores.condition()
                        + QStringLiteral(" order by TypeName, StoreID"));
}

// Maps a scope kind to its list. GoodsFolders leaves the switch and reaches the last return, so a
// caller gets a list for whatever kind it passes.
QListWidget* TFrmPensonInfo::listOf(ScopeKind kind) const
{
    switch (kind) {
    case ScopeKind::Departments: return DepartmentOper;
    case ScopeKind::Warehouses: return StoreOper;
    case ScopeKind::PartnerCategories: return ListBoxKehu;
    case ScopeKind::GoodsFolders: break;
    }
    return ListBoxGoods;
}

// Collects what a save should leave in place: ticked rows, listed rows and the hidden ones. With
// department 3 ticked, 5 unticked and 9 hidden, the result is 3 and 9.
StaffScopes TFrmPensonInfo::shownScopes() const
{
    StaffScopes s;
    // The name goes along with the id for listed rows; hidden ids are added below without one.
    const auto take = [&s](ScopeKind k, const QListWidgetItem* item) {
        const int id = item->data(IdRole).toInt();
        s.of(k) << id;
        s.setShownName(k, id, item->text());
    };
    for (ScopeKind k : {ScopeKind::Departments, ScopeKind::Warehouses}) {
        QListWidget* l = listOf(k);
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked) take(k, l->item(i));
    }
    for (ScopeKind k : {ScopeKind::PartnerCategories, ScopeKind::GoodsFolders}) {
        QListWidget* l = listOf(k);
        // In these two lists being present is the grant, so there is no check state to look at.
        for (int i = 0; i < l->count(); ++i) take(k, l->item(i));
    }
    // the rows beyond the clerk's own scope are not listed, and stay as they are
    for (ScopeKind k : {ScopeKind::Departments, ScopeKind::Warehouses, ScopeKind::PartnerCategories, ScopeKind::GoodsFolders})
        for (int id : hidden_.of(k))
            if (!s.of(k).contains(id)) s.of(k) << id;
    return s;
}

// Splits the person's rows into shown and hidden. If he holds departments 3 and 9 and the list
// offers 3 and 5, then 3 is ticked, 5 is cleared and 9 goes to hidden_.
void TFrmPensonInfo::showScopes(const StaffScopes& s)
{
    // Has to start empty: ids left from the person shown before would be added to this one by
    // shownScopes.
    hidden_ = StaffScopes();
    for (ScopeKind k : {ScopeKind::Departments, ScopeKind::Warehouses}) {
        QListWidget* l = listOf(k);
        QList<int> listed;
        for (int i = 0; i < l->count(); ++i) {
            const int id = l->item(i)->data(IdRole).toInt();
            listed << id;
            l->item(i)->setCheckState(s.of(k).contains(id) ? Qt::Checked : Qt::Unchecked);
        }
        for (int id : s.of(k))
            if (!listed.contains(id)) hidden_.of(k) << id;
    }
    // the categories and folders beyond the clerk's own scope are not listed either
    QList<int> categories = s.categories, folders = s.folders;
    // Both lists begin as the full set, so if the lookup fails the ids it did not get to stay
    // listed and none of them is hidden.
    guarded(this, QStringLiteral("showScopes"), [&] {
        const Workstation ws = Workstation::program();
        categories = StaffSteps::withinOwnScope(ScopeKind::PartnerCategories, s.categories, ws);
        folders = StaffSteps::withinOwnScope(ScopeKind::GoodsFolders, s.folders, ws);
    });
    // What the lookup filtered out is remembered, otherwise the next save would see those rows as
    // taken away.
    for (int id : s.categories)
        if (!categories.contains(id)) hidden_.categories << id;
    for (int id : s.folders)
        if (!folders.contains(id)) hidden_.folders << id;
    // the granted categories and folders with their names; a granted id whose node is gone
    // still shows, so that it can be taken away
    const auto names = [this](QListWidget* l, const QString& table, const QString& idColumn, const QString& nameColumn,
                              const QList<int>& ids) {
        l->clear();
        for (int id : ids) {
            QString name;
            // Guarded for each id, so one failed lookup costs one name and the remaining rows are
            // still listed.
            guarded(this, QStringLiteral("showScopes"), [&] {
                // Table and column names are fixed texts from the two calls below; the id is
                // passed as a bound parameter.
                name = Connection::main()
                           .scalar(QStringLiteral("select %1 from %2 where %3 = :id").arg(nameColumn, table, idColumn),
                                   {{QStringLiteral(":id"), id}})
                           .toString()
                           .trimmed();
            });
            // Without a name the number itself is shown, for example 17.
            auto* item = new QListWidgetItem(name.isEmpty() ? QString::number(id) : name, l);
            item->setData(IdRole, id);
        }
    };
    names(ListBoxKehu, QStringLiteral("TYClient"), QStringLiteral("TypeID"), QStringLiteral("TypeName"), categories);
    names(ListBoxGoods, QStringLiteral("GoodsMulu"), QStringLiteral("MuluID"), QStringLiteral("MuluName"), folders);
}

// Runs whenever a record is started or loaded, because the read-only state can differ from the
// last one. The two handlers test that state again themselves.
void TFrmPensonInfo::updateScopeMenus()
{
    const bool editable = !isReadOnly();
    KehuAdd->setEnabled(editable);
    GoodsAdd->setEnabled(editable);
    KehuDelete->setEnabled(editable);
    GoodsDelete->setEnabled(editable);
}

void TFrmPensonInfo::addScopeItem(ScopeKind kind)
{
    if (isReadOnly()) return;
    int id = 0;
    QString name;
    // Leaves the list alone when the picker is cancelled or returns no usable id.
    if (!ShowCategoryPicker(id, name, int(kind), this) || id <= 0) return;
    // the picker lists the whole tree: the clerk hands out only what he sees himself (the save
    // refuses it as well)
    bool inside = false;
    // withinOwnScope gives back those of the ids that lie inside the clerk's scope, so for a
    // single id a non-empty answer means it may be granted. If the check itself fails, nothing is
    // added.
    if (!guarded(this, QStringLiteral("addScopeItem"),
                 [&] { inside = !StaffSteps::withinOwnScope(kind, {id}, Workstation::program()).isEmpty(); }))
        return;
    if (!inside) {
        showHint((kind == ScopeKind::PartnerCategories ? QStringLiteral("管辖客户范围") : QStringLiteral("管辖品牌"))
                 + QStringLiteral("“%1”不在您的管辖范围内，不能授予或取消！").arg(name.trimmed()));
        return;
    }
    QListWidget* l = listOf(kind);
    // An id already listed is not added twice.
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(IdRole).toInt() == id) return;
    auto* item = new QListWidgetItem(name.trimmed(), l);
    item->setData(IdRole, id);
}

void TFrmPensonInfo::deleteScopeItem(ScopeKind kind)
{
    if (isReadOnly()) return;
    QListWidget* l = listOf(kind);
    // Deleting a QListWidgetItem also takes it out of its list. With no current row the pointer is
    // null and the delete does nothing.
    delete l->currentItem();
}

// Sets up the defaults of a new person and empties what the editor remembers of the one before,
// since the form can go on to another new person after a save.
void TFrmPensonInfo::newRecord()
{
    C_code->clear();
    C_code->setReadOnly(false);
    CheckBox->setChecked(true);
    // The date comes from the server, so a wrong clock on the workstation does not end up as the
    // entry date.
    OnWorkDate->setDate(GetServerDateTime().date());
    Minzu->setCurrentIndex(0);
    C_sex->setCurrentIndex(0);
    // Index -1 leaves both boxes without a choice, where sex and nationality start on their first
    // entry.
    C_duty->setCurrentIndex(-1);
    C_dutyS->setCurrentIndex(-1);
    ywtc->setValue(Currency());
    // the department's name as it stands now, for a refusal when it is gone at the save
    guarded(this, QStringLiteral("newRecord"), [&] {
        // Without a department, such as the initial departId_ of -1, no query is run and the name
        // stays empty.
        departName_ = departId_ > 0 ? Connection::main()
                                          .scalar(QStringLiteral("select DepartName from Department where DepartID = :d"),
                                                  {{QStringLiteral(":d"), departId_}})
                                          .toString()
                                          .trimmed()
                                    : QString();
    });
    // An empty state has to be in place before showScopes, which then clears all ticks and both
    // picked lists.
    seen_ = StaffSeen();
    saved_ = false;
    showScopes(seen_.scopes);
    updateScopeMenus();
}

void TFrmPensonInfo::recordLoaded()
{
    C_code->setText(Record->asString(QStringLiteral("C_code")));
    // The code identifies the stored person and his scope rows, so it cannot be edited once he
    // exists.
    C_code->setReadOnly(true);
    // what the save compares: the row's version (the base read it before the fields), the
    // scope rows and the account as they stand now, and the box as shown
    guarded(
        this, QStringLiteral("recordLoaded"), [&] { seen_ = StaffSteps::readAccess(Record->asString(QStringLiteral("C_code"))); },
        [&] { seen_ = StaffSeen(); });
    // Set after readAccess, because that call replaces seen_ as a whole and would wipe a version
    // or box state stored earlier.
    seen_.version = shownState().version;
    seen_.operatorBox = Checkczy->isChecked();
    showScopes(seen_.scopes);
    updateScopeMenus();
}

// Covers what the bound fields do not: the scope lists and the code of a new person. Hidden ids
// are in both sides of the comparison, so they do not count as a change.
bool TFrmPensonInfo::extraModified() const
{
    // a new person saved and closed asks nothing more
    const StaffScopes shown = shownScopes();
    bool changed = false;
    for (ScopeKind k : {ScopeKind::Departments, ScopeKind::Warehouses, ScopeKind::PartnerCategories, ScopeKind::GoodsFolders}) {
        const QList<int>& a = shown.of(k);
        const QList<int>& b = seen_.scopes.of(k);
        // Compared as sets, because the order of the rows carries no meaning: 3, 9 equals 9, 3.
        changed = changed || QSet<int>(a.cbegin(), a.cend()) != QSet<int>(b.cbegin(), b.cend());
    }
    // A new person counts as modified once a code is typed and until a save has gone through.
    return changed || (mode() == EditMode::New && !saved_ && !C_code->text().trimmed().isEmpty());
}

// Checks the texts in the boxes, since the record does not hold the new values yet at this point.
StepResult TFrmPensonInfo::validate() { return StaffSteps::check(C_code->text(), C_name->text()); }

// An existing person is locked against the version seen at loading. For a new one the code must be
// free first and then the department must still be there; the first refusal is returned and ends
// the checks.
StepResult TFrmPensonInfo::beforeWrite()
{
    if (mode() != EditMode::New) return StaffSteps::lockPerson(Record->asString(QStringLiteral("C_code")), seen_.version);
    if (StepResult free = StaffSteps::checkCodeFree(C_code->text()); !free) return free;
    return StaffSteps::keepNewPersonsDepartment(departId_, departName_);
}

void TFrmPensonInfo::writeRecord()
{
    if (mode() == EditMode::New) {
        // Both values lack a bound field, so they are put into the record before the base does its
        // own part. For an existing person they are left as stored.
        Record->setValue(QStringLiteral("C_code"), C_code->text().trimmed());
        // No department is written as null, not as the -1 that departId_ starts with.
        Record->setValue(QStringLiteral("DepartID"), departId_ > 0 ? QVariant(departId_) : QVariant());
    }
    TRecordEditorBase::writeRecord();
}

StepResult TFrmPensonInfo::afterWrite()
{
    // the scopes first: an account made for the person takes the rows it is given
    const QString code = Record->asString(QStringLiteral("C_code"));
    const Workstation ws = Workstation::program();
    // A copy, so that a save that is refused halfway leaves seen_ as the editor read it and a
    // second try compares against the same state.
    StaffSeen seen = seen_;
    // a new code's rows (none, unless a person of that code left some) are what the save replaces
    if (mode() == EditMode::New) seen.scopes = StaffSteps::readScopes(code);
    // Cleared first, so an account from an earlier attempt cannot be announced by recordSaved.
    account_ = AccountChange();
    // savedScopes_ receives the rows as written; recordSaved takes them over as the new state to
    // compare with.
    if (StepResult r = StaffSteps::writeScopes(code, seen.scopes, shownScopes(), Checkczy->isChecked(), ws, &savedScopes_); !r)
        return r;
    AccountChange change;
    if (StepResult r = StaffSteps::writeAccount(code, C_name->text(), seen, Checkczy->isChecked(), ws, &change); !r) return r;
    // Taken over once the account step has succeeded, so account_ does not hold the result of a
    // refused step.
    account_ = change;
    return StepResult::done();
}

void TFrmPensonInfo::recordSaved(AfterSave after)
{
    // what the next save compares: the rows, the account and the box as this save left them
    seen_.scopes = savedScopes_;
    seen_.account = Checkczy->isChecked() && account_.kind != AccountChange::None;
    seen_.operatorBox = Checkczy->isChecked();
    seen_.version = shownState().version;
    // From here extraModified no longer treats the typed code of a new person as unsaved input.
    saved_ = true;
    if (account_.kind == AccountChange::Created) {
        const QString code = Record->asString(QStringLiteral("C_code"));
        ShowMessage(QStringLiteral("添加操作员:") + code + QStringLiteral("成功!"), QStringLiteral("提示"), MsgIcon::Information,
                    MsgButtons::Ok, this);
        // shown once: only the hash is kept
        ShowMessage(QStringLiteral("操作员") + code + QStringLiteral("的初始密码为：") + account_.initialPassword
                        + QStringLiteral("\n请通知本人登录后立即修改密码。"),
                    QStringLiteral("提示"), MsgIcon::Information, MsgButtons::Ok, this);
    }
    // Dropped after the messages, so the initial password does not stay in the form.
    account_ = AccountChange();
    showHint(QStringLiteral("数据保存成功!"));
    // the person stays shown: as the database holds him now, rows of kinds the clerk left
    // alone that another workstation changed meanwhile included, so that the next save
    // compares against them
    if (after == AfterSave::Stay && mode() == EditMode::Modify) loadRecord();
}

bool ShowStaffEditor(int Mode, int DepartID, const QString& Code, DataSet* ListDataSet, QWidget* parent)
{
    auto* f = new TFrmPensonInfo;
    // Any mode other than 0 and 1 opens the person for viewing.
    f->setMode(Mode == 0 ? EditMode::New : Mode == 1 ? EditMode::Modify : EditMode::View);
    f->setDepartment(DepartID);
    // A new person has no key to load and no place in the caller's list, so the key and the browse
    // list are set for existing persons alone.
    if (Mode != 0) f->setRecordKey(Code.trimmed());
    if (ListDataSet && Mode != 0) f->setBrowseList(ListDataSet, QStringLiteral("C_code"));
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
