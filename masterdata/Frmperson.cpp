/*
 * Shows staff in a grid beside a department tree and runs the commands that change them. The pair
 * shown_ and depart_ records which list is wanted: choosing a department, asking for its subtree
 * or starting a search sets it, and listQuery() turns it into a statement when the list is
 * refreshed. The commands read the current or selected rows, hand the work to an editor or a step
 * of StaffSteps, and then run the same query again so the grid shows the stored result. Because
 * the wanted list is kept in these fields, a refresh after a change returns to the same
 * department, subtree or search.
 */
#include "Frmperson.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmPensonBatch.h"
#include "FrmPensonImport.h"
#include "FrmPensonInfo.h"
#include "Guarded.h"
#include "Launchers.h"
#include "LoginState.h"
#include "OrgQueries.h"
#include "StaffSteps.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TFrmperson::TFrmperson(QWidget* parent) : TDepartTreeListBase(parent)
{
    setObjectName(QStringLiteral("Frmperson"));
    setCaption(QStringLiteral("人员管理"));
    setLogName(QStringLiteral("员工管理"));
    setGridKey(QStringLiteral("DBGrid1_penson"));
    setExportTitle(QStringLiteral("人员信息表"));
    setCountSuffix(QString());

    BtnImport = addCommand(QStringLiteral("BtnImport"), QStringLiteral("导入"));
    BtnBatch = addCommand(QStringLiteral("BtnBatch"), QStringLiteral("批量修改"));
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    BtnQuery = addCommand(QStringLiteral("BtnQuery"), QStringLiteral("查询"));
    BtnSms = addCommand(QStringLiteral("BtnSms"), QStringLiteral("短信"));

    // the search panel, hidden until 查询
    QGridLayout* s = searchLayout();
    EditCode = kit::named(new QLineEdit, QStringLiteral("EditCode"));
    kit::addField(s, 0, 0, QStringLiteral("人员编号"), EditCode);
    EditName = kit::named(new QLineEdit, QStringLiteral("EditName"));
    kit::addField(s, 0, 2, QStringLiteral("姓名"), EditName);
    CMBBirthday = kit::named(new QComboBox, QStringLiteral("CMBBirthday"));
    // The position in this list carries the meaning: 0 is blank, 1 is today, and d + 1 is the last
    // entry for d days. listQuery() subtracts 1, so index 1 gives 0 and index 4 ("最近3天") gives 3.
    // Inserting an entry here shifts that calculation.
    CMBBirthday->addItems({QString(), QStringLiteral("今日")});
    for (int d = 1; d <= 10; ++d) CMBBirthday->addItem(QStringLiteral("最近%1天").arg(d));
    kit::addField(s, 0, 4, QStringLiteral("近期生日"), CMBBirthday);
    auto* roles = new QHBoxLayout;
    const auto box = [&](const char* name, const char* caption) {
        auto* c = kit::named(new QCheckBox(QString::fromUtf8(caption)), QString::fromLatin1(name));
        roles->addWidget(c);
        return c;
    };
    CBJIashi = box("CBJIashi", "驾驶员");
    CBYewu = box("CBYewu", "业务员");
    CBcaiwu = box("CBcaiwu", "财务人员");
    CBXinxi = box("CBXinxi", "库管员");
    CBonther = box("CBonther", "其他人员");
    CBBanyun = box("CBBanyun", "搬运员");
    CBMadeMan = box("CBMadeMan", "生产员");
    CBStopped = box("CBStopped", "含停用");
    roles->addStretch();
    // Spans columns 0 to 5 of row 1, under the three fields of row 0; the search button stays
    // outside in column 6.
    s->addLayout(roles, 1, 0, 1, 6);
    BtnSearchQuery = kit::button(QStringLiteral("BtnSearchQuery"), QStringLiteral("查询"), this);
    s->addWidget(BtnSearchQuery, 0, 6);
    RzPanelShow->hide();

    placeDepartTree(22);
    DBGrid1->setMultiSelect(true);
    // The first text of each pair is the field name given to the grid, the second its heading. The
    // order here is the order in which the columns are added.
    const std::pair<const char*, const char*> cols[] = {
        {"DepartName", "部门"},      {"C_code", "人员编码"},     {"C_name", "姓名"},         {"C_sex", "性别"},
        {"DT_birthday", "出生日期"}, {"BirthDay", "距生日天数"}, {"OnWorkDate", "入职日期"}, {"C_dutys", "职位"},
        {"C_duty", "职称"},          {"C_addtel", "电话手机"},   {"C_adder", "联系地址"},    {"C_sfnumber", "证件号码"},
        {"JszCode", "驾驶证号"},     {"BasicSalary", "基本工资"}, {"OntherM", "其他补贴"},   {"ywtc", "业务提成(%)"},
        {"PensonSx", "人员属性"},    {"I_signedName", "是否在岗"}, {"C_sremark", "备注"}};
    for (const auto& [f, t] : cols) {
        const QString field = QString::fromLatin1(f);
        const bool wide = field == QLatin1String("DT_birthday") || field == QLatin1String("OnWorkDate")
            || field == QLatin1String("C_addtel") || field == QLatin1String("C_adder") || field == QLatin1String("C_sfnumber");
        DBGrid1->addColumn(field, QString::fromUtf8(t), wide ? 110 : 80);
    }
    placeDepartMenus(QStringLiteral("导入人员"));
    setMoveSetup({QStringLiteral("人员"), QStringLiteral("C_code"), QStringLiteral("C_name"), true, true});
    // The new action belongs to TreePopup and is inserted before the given entry, so the position
    // in the menu follows the anchor and not the order of these calls.
    const auto treeItem = [this](QAction* before, const char* name, const char* caption) {
        auto* a = new QAction(QString::fromUtf8(caption), TreePopup);
        a->setObjectName(QString::fromLatin1(name));
        TreePopup->insertAction(before, a);
        return a;
    };
    NViewAll = treeItem(NMoveHere, "NViewAll", "查看全部");
    NTreeBatch = treeItem(NTreeClose, "NTreeBatch", "批量修改");
    connect(NViewAll, &QAction::triggered, this, &TFrmperson::showSubtree);
    connect(NTreeBatch, &QAction::triggered, this, &TFrmperson::BatchClick);
    connect(BtnImport, &QAction::triggered, this, &TFrmperson::ImportClick);
    connect(BtnBatch, &QAction::triggered, this, &TFrmperson::BatchClick);
    connect(BtnAdd, &QAction::triggered, this, &TFrmperson::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TFrmperson::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TFrmperson::DeleteClick);
    // This command only opens or closes the panel. The search itself starts from BtnSearchQuery,
    // which bears the same caption inside the panel.
    connect(BtnQuery, &QAction::triggered, this, [this] { RzPanelShow->setVisible(!RzPanelShow->isVisible()); });
    connect(BtnSms, &QAction::triggered, this, &TFrmperson::SmsClick);
    connect(BtnSearchQuery, &QPushButton::clicked, this, &TFrmperson::runSearch);
}

void TFrmperson::formShow()
{
    // The export entry of the menu copies the state of the export button, so both offer the same
    // right.
    NExportData->setEnabled(BtnExport->isEnabled());
    // text messages belong to the customer-relations forms
    BtnSms->setEnabled(HasLauncher(QStringLiteral("ShowSmsSend")));
    refreshTree();
}

// Builds a new TreeStore at each call and loads the tree from it inside guarded(), whose result
// goes back to the caller; formShow() does not use it.
bool TFrmperson::refreshTree()
{
    return guarded(this, QStringLiteral("refreshTree"), [&] { TreeView1->load(TreeStore(TreeTable::departments())); });
}

// Only notes the choice. The condition is built when listQuery() next runs.
void TFrmperson::departmentChosen(int departId)
{
    shown_ = Shown::Department;
    depart_ = departId;
}

void TFrmperson::showSubtree()
{
    // Without a chosen department the method leaves before touching shown_, so the present list
    // keeps its meaning for later refreshes.
    const int id = TreeView1->currentId();
    if (id <= 0) return;
    shown_ = Shown::Subtree;
    depart_ = id;
    refresh();
}

void TFrmperson::runSearch()
{
    shown_ = Shown::Search;
    refresh();
}

// Starts from the common staff statement, adds the conditions of the wanted list and sorts by
// staff code.
ListQuery TFrmperson::listQuery()
{
    ListQuery q(orgsql::staffList());
    switch (shown_) {
    // Until something is chosen a refresh yields no rows; without this condition it would list
    // staff of every department.
    case Shown::Nothing: q.where(QStringLiteral("false")); break;
    case Shown::Department: q.equals(QStringLiteral("a.DepartID"), depart_); break;
    case Shown::Subtree:
        // Looks for the department id between commas in Paths. For depart_ = 7 the mark is ",7,",
        // which is not found in ",17," or ",71,"; a bare 7 would match both.
        q.where(QStringLiteral("a.DepartID in (select DepartID from Department where strpos(Paths, :mark) > 0)"),
                {{QStringLiteral(":mark"), QStringLiteral(",%1,").arg(depart_)}});
        break;
    case Shown::Search: {
        q.contains(QStringLiteral("a.C_code"), EditCode->text()).contains(QStringLiteral("a.C_name"), EditName->text());
        // Each role has its own bit in UserClass, so one person can hold several roles.
        const std::pair<QCheckBox*, int> boxes[] = {{CBJIashi, 1},  {CBYewu, 2},    {CBcaiwu, 4},  {CBXinxi, 8},
                                                    {CBonther, 16}, {CBBanyun, 32}, {CBMadeMan, 64}};
        // Every ticked box adds a condition, so ticking more boxes narrows the list. With the
        // boxes for 1 and 4 ticked, a UserClass of 5 passes both tests, while 4 fails the first.
        for (const auto& [b, bit] : boxes)
            if (b->isChecked()) q.where(QStringLiteral("a.UserClass & %1 = %1").arg(bit));
        // A blank choice (index 0) or no choice (-1) adds no birthday condition.
        if (CMBBirthday->currentIndex() >= 1) q.where(orgsql::birthdayWindow(QStringLiteral("a"), CMBBirthday->currentIndex() - 1));
        break;
    }
    }
    // Applies to the department and subtree lists too, although the box sits in the search panel.
    // A tick stays in force while the panel is hidden, and a change of it counts from the next
    // refresh.
    if (!CBStopped->isChecked()) q.where(QStringLiteral("a.I_signed = 1"));
    return q.orderBy(QStringLiteral("a.C_code"));
}

// Repeats the query only if one is open, so adding or importing before a list was shown does not
// open one.
void TFrmperson::reread()
{
    if (ADOQuery1->isActive()) refresh();
}

// The row number is not needed, as EditClick() reads the current row of the dataset.
void TFrmperson::rowDoubleClicked(int) { EditClick(); }

// Codes and names are appended in the same row order, so equal positions belong together if names
// arrives empty. The result is empty when no query is open or it has no rows.
QStringList TFrmperson::selectedCodes(QStringList* names) const
{
    QStringList codes;
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return codes;
    QList<int> rows = DBGrid1->selectedRows();
    // With nothing marked, the current row counts as the selection.
    if (rows.isEmpty()) rows << ADOQuery1->currentRow();
    for (int r : rows) {
        codes << ADOQuery1->value(r, QStringLiteral("C_code")).toString().trimmed();
        if (names) *names << ADOQuery1->value(r, QStringLiteral("C_name")).toString().trimmed();
    }
    return codes;
}

void TFrmperson::AddClick()
{
    const int depart = TreeView1->currentId();
    // A new person needs a department from the tree; without one the editor does not open.
    if (depart <= 0) return;
    ShowStaffEditor(0, depart, QString(), nullptr, this);
    reread();
}

void TFrmperson::EditClick()
{
    // The department comes from the row and not from the tree, since a subtree or search list can
    // hold staff of other departments.
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    // Copied before the refresh, which replaces the rows; the code then finds the same person
    // again.
    const QString code = ADOQuery1->asString(QStringLiteral("C_code"));
    // the editor opens read-only without the right to change base data
    const bool saved = ShowStaffEditor(1, ADOQuery1->asInteger(QStringLiteral("DepartID")), code, ADOQuery1, this);
    if (saved) {
        refresh();
        ADOQuery1->locate(QStringLiteral("C_code"), code);
    }
}

// Checks the right, then the row, then asks the operator. It deletes the current row only, even
// when several rows are marked.
void TFrmperson::DeleteClick()
{
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(QStringLiteral("没有删除基础资料权限！"));
        return;
    }
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    const QString code = ADOQuery1->asString(QStringLiteral("C_code"));
    if (!askQuestion(QStringLiteral("数据删除后不能恢复,是否确定删除?"))) return;
    // A step that reports false and a guarded call that returns no value end the same way: no
    // success message and no refresh.
    if (!guardedStep(this, QStringLiteral("DeleteClick"), QStringLiteral("数据删除失败!"),
                     [&] { return showStep(StaffSteps::removePerson(code, Workstation::program())); })
             .value_or(false))
        return;
    showHint(QStringLiteral("删除成功!"));
    refresh();
}

bool TFrmperson::mayMove()
{
    if (HasRight(Right::ModifyBaseData)) return true;
    showHint(QStringLiteral("没有修改基础资料权限！"));
    return false;
}

// Passes all keys to the step in a single call, together with the target's id and name.
StepResult TFrmperson::moveRows(const QStringList& keys, int target, const QString& targetName)
{
    return StaffSteps::movePersons(keys, target, targetName, Workstation::program());
}

// Serves both the toolbar and the tree's menu. In either case it works on the rows of the grid,
// not on the department under the menu.
void TFrmperson::BatchClick()
{
    if (!HasRight(Right::ModifyBaseData)) {
        showHint(QStringLiteral("没有修改基础资料权限！"));
        return;
    }
    const QStringList codes = selectedCodes();
    if (codes.isEmpty()) return;
    if (ShowStaffBatchEditor(codes, this)) reread();
}

void TFrmperson::ImportClick()
{
    // The tree's current id is passed on unchecked, so unlike AddClick() the import also opens
    // without a chosen department.
    if (ShowStaffImport(TreeView1->currentId(), this)) reread();
}

void TFrmperson::SmsClick()
{
    // The launcher is looked up again here because the method is public and can be called without
    // the button.
    if (!HasLauncher(QStringLiteral("ShowSmsSend")) || !ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    // (the list, recipient kind 9 = staff, no document number)
    CallLauncher(QStringLiteral("ShowSmsSend"), {QVariant::fromValue(static_cast<QObject*>(ADOQuery1)), 9, QString()});
}
