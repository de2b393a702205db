/*
 * Maintains one kind of CustomInfo_Type rows, member types or gifts, in a single dialog with a
 * list and four entry boxes. kind_ is fixed at construction and selects the labels, the rows read,
 * the right required and the kind passed on when saving or deleting. The dialog is a small state
 * machine: a double click leads from Browsing to RowShown, from there EditClick() leads to
 * Editing, and AddClick() leads to Adding. setState() alone decides which buttons and boxes are
 * usable, while a completed save, a deletion or a cancel rereads the list and returns to Browsing.
 */
#include "FrmCustomType.h"

#include "Guarded.h"
#include "LoginState.h"
#include "MemberTypes.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"
#include "ui/TextBound.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace members;

// A TypeFlag other than 1 is taken as 0, so 2 or -1 opens the member types and kind_ can only be 0
// or 1.
TFrmCustomType::TFrmCustomType(int TypeFlag, QWidget* parent) : BaseForm(parent), kind_(TypeFlag == 1 ? 1 : 0)
{
    setObjectName(QStringLiteral("FrmCustomType"));
    setCaption(kind_ == 1 ? QStringLiteral("赠品管理") : QStringLiteral("客户类型"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    TypeName = kit::named(new QLineEdit, QStringLiteral("TypeName"));
    TypeDis = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("TypeDis"));
    TypeJifen = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("TypeJifen"));
    TypeNote = kit::named(new QLineEdit, QStringLiteral("TypeNote"));
    kit::boundTo(TypeName, 50);
    kit::boundTo(TypeNote, 255);
    // Both kinds use the same two number columns with different meanings: TypeDis is a default
    // discount or a gift's value, TypeJifen the points earned per yuan or the points a gift costs.
    // The grid titles below have to follow the same split.
    if (kind_ == 0) {
        LabName = kit::addField(g, 0, 0, QStringLiteral("类型名称"), TypeName);
        LabDis = kit::addField(g, 0, 2, QStringLiteral("默认折扣"), TypeDis);
        LabJifen = kit::addField(g, 1, 0, QStringLiteral("积分/消费1元"), TypeJifen);
        kit::addField(g, 1, 2, QStringLiteral("说明"), TypeNote);
    } else {
        LabName = kit::addField(g, 0, 0, QStringLiteral("赠品名称"), TypeName, 3);
        LabJifen = kit::addField(g, 1, 0, QStringLiteral("需要积分"), TypeJifen, 3);
        LabDis = kit::addField(g, 2, 0, QStringLiteral("价值(元)"), TypeDis);
        kit::addField(g, 2, 2, QStringLiteral("说明"), TypeNote);
    }
    auto* buttons = new QHBoxLayout;
    v->addLayout(buttons);
    BtnAdd = kit::button(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = kit::button(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = kit::button(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"));
    BtnCancel = kit::button(QStringLiteral("BtnCancel"), QStringLiteral("取消"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    for (QPushButton* b : {BtnAdd, BtnEdit, BtnDel, BtnSave, BtnCancel, BtnClose}) buttons->addWidget(b);
    Grid = kit::named(new DataGrid, QStringLiteral("DBGrid1"));
    List = new DataSet(this);
    Grid->setDataSet(List);
    const QString dis = kind_ == 1 ? QStringLiteral("价值(元)") : QStringLiteral("默认折扣");
    const QString jifen = kind_ == 1 ? QStringLiteral("需要积分") : QStringLiteral("每消费1元积分");
    Grid->addColumn(QStringLiteral("TypeName"), kind_ == 1 ? QStringLiteral("赠品名称") : QStringLiteral("类型名称"), 120);
    Grid->addColumn(QStringLiteral("TypeDis"), dis, 80);
    Grid->addColumn(QStringLiteral("TypeJifen"), jifen, 90);
    Grid->addColumn(QStringLiteral("TypeNote"), QStringLiteral("说明"), 180);
    v->addWidget(Grid, 1);

    connect(BtnAdd, &QPushButton::clicked, this, &TFrmCustomType::AddClick);
    connect(BtnEdit, &QPushButton::clicked, this, &TFrmCustomType::EditClick);
    connect(BtnDel, &QPushButton::clicked, this, &TFrmCustomType::DeleteClick);
    connect(BtnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmCustomType::CancelClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(Grid, &DataGrid::rowDoubleClicked, this, &TFrmCustomType::showRow);
    // Must come after all boxes, buttons and the grid exist, because setState() touches them all.
    setState(Browsing);
    resize(520, 420);
}

void TFrmCustomType::formShow()
{
    readList();
    setState(Browsing);
}

bool TFrmCustomType::readList()
{
    return guarded(this, QStringLiteral("readList"), [&] {
        // xmin is PostgreSQL's system column with the transaction that wrote the row version, so
        // it changes when the row is updated. It is read as text and kept by showRow() for the
        // later save.
        List->open(QStringLiteral("select *, xmin::text as RowVersion from CustomInfo_Type where TypeFlag = :k order by CustomType"),
                   {{QStringLiteral(":k"), kind_}});
    });
}

void TFrmCustomType::setState(State s)
{
    state_ = s;
    const bool writing = s == Adding || s == Editing;
    // 新增 stays usable while adding; pressing it again enters Adding anew, which empties the boxes
    // for a fresh start.
    BtnAdd->setEnabled(s != Editing);
    BtnEdit->setEnabled(s == RowShown);
    BtnDel->setEnabled(s == RowShown);
    BtnSave->setEnabled(writing);
    BtnCancel->setEnabled(writing);
    // The list is locked during entry, so the row being changed cannot be swapped for another one;
    // showRow() checks the state as well.
    Grid->setEnabled(!writing);
    // The casts give the braced list one element type; without them QLineEdit* and MoneyEdit*
    // could not be deduced together.
    for (QLineEdit* e : {static_cast<QLineEdit*>(TypeName), static_cast<QLineEdit*>(TypeDis), static_cast<QLineEdit*>(TypeJifen),
                         TypeNote})
        e->setReadOnly(!writing);
    // Editing and RowShown keep the boxes, since EditClick() goes on with the text that showRow()
    // has put there.
    if (s == Browsing || s == Adding) {
        TypeName->clear();
        TypeDis->clear();
        TypeJifen->clear();
        TypeNote->clear();
    }
    if (s == Adding) {
        // Only Adding resets the id. After a return to Browsing the old one remains, but
        // EditClick() and DeleteClick() also demand RowShown, which showRow() enters only after
        // setting a new id.
        shownId_ = 0;
        if (kind_ == 0) TypeDis->setText(QStringLiteral("1"));
    }
    if (writing) TypeName->setFocus();
}

void TFrmCustomType::showRow(int row)
{
    if (state_ == Adding || state_ == Editing || row < 0 || row >= List->recordCount()) return;
    List->setCurrentRow(row);
    // Id and version are taken from the same reading of the list as the texts below, so a later
    // save carries the version that belongs to what the user saw.
    shownId_ = List->asInteger(QStringLiteral("CustomType"));
    shownVersion_ = List->asString(QStringLiteral("RowVersion"));
    setState(RowShown);
    TypeName->setText(List->asString(QStringLiteral("TypeName")));
    // A null column becomes an empty box and not 0, so the two remain distinct on screen and in
    // the value SaveClick() reads back.
    TypeDis->setValue(List->isNull(QStringLiteral("TypeDis")) ? std::nullopt
                                                                : std::optional<Currency>(List->asCurrency(QStringLiteral("TypeDis"))));
    TypeJifen->setValue(List->isNull(QStringLiteral("TypeJifen")) ? std::nullopt
                                                                    : std::optional<Currency>(List->asCurrency(QStringLiteral("TypeJifen"))));
    TypeNote->setText(List->asString(QStringLiteral("TypeNote")));
}

void TFrmCustomType::AddClick() { setState(Adding); }

void TFrmCustomType::EditClick()
{
    if (state_ == RowShown && shownId_ > 0) setState(Editing);
}

void TFrmCustomType::CancelClick()
{
    // Typed text is dropped by the change to Browsing, and the reread also brings in changes made
    // elsewhere in the meantime.
    readList();
    setState(Browsing);
}

bool TFrmCustomType::SaveClick()
{
    if (state_ != Adding && state_ != Editing) return false;
    if (!HasRight(kind_ == 1 ? Right::Gifts : Right::CustomerTypes)) return false;
    if (!entriesTaken()) return false;
    MemberTypeInput in;
    in.kind = kind_;
    // Id 0 with an empty version stands for a new row. The version needs its own test because
    // Adding does not clear shownVersion_, which may still belong to the row shown before.
    in.id = state_ == Editing ? shownId_ : 0;
    in.name = TypeName->text();
    in.discount = TypeDis->value();
    in.points = TypeJifen->value();
    in.note = TypeNote->text();
    in.version = state_ == Editing ? shownVersion_ : QString();
    // An empty optional from a failed call and a refusal both end as false. The state then stays
    // Adding or Editing with the text in place, so the user can correct it and save again.
    const bool saved = guardedStep(this, QStringLiteral("SaveClick"), QStringLiteral("信息保存失败!"), [&] {
                           const Result<int> r = saveMemberType(Workstation::program(), in);
                           if (!r) return showStep(r.refusal());
                           return true;
                       }).value_or(false);
    if (!saved) return false;
    showHint(typetext::Saved);
    readList();
    setState(Browsing);
    return true;
}

void TFrmCustomType::DeleteClick()
{
    if (state_ != RowShown || shownId_ <= 0) return;
    if (!HasRight(kind_ == 1 ? Right::Gifts : Right::CustomerTypes)) {
        showHint(typetext::NoRight);
        return;
    }
    // The boxes are read-only in RowShown, so the name in the question is the one showRow() loaded
    // for shownId_.
    if (!askQuestion(QStringLiteral("确定要删除“%1”吗？").arg(TypeName->text().trimmed()))) return;
    const bool removed = guardedStep(this, QStringLiteral("DeleteClick"), QStringLiteral("删除失败!"), [&] {
                             return showStep(removeMemberType(Workstation::program(), kind_, shownId_));
                         }).value_or(false);
    if (!removed) return;
    // Rereading drops the deleted row from the list, and Browsing empties the boxes that still
    // show it.
    readList();
    setState(Browsing);
}

void ShowMemberTypes(int TypeFlag, QWidget* parent)
{
    auto* f = new TFrmCustomType(TypeFlag);
    ShowFormModal(f, parent);
}
