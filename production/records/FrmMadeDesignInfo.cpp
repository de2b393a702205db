/*
 * Lists the product designs and lets the operator filter, edit and remove them and open their
 * drawings. The constructor lays out the shared filter boxes and the design's own, then the grid
 * columns. For a query, listQuery() turns the state of the boxes, collected by filter(), into a
 * ListQuery limited by the operator's scopes. The base list drives the commands and calls back
 * into openEditor() and removeRecord().
 */
#include "FrmMadeDesignInfo.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmMadeDesignEdit.h"
#include "LoginState.h"
#include "records/ProductionRecordSteps.h"
#include "admin/FrmFixImageInfo.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace production;

TFrmMadeDesignInfo::TFrmMadeDesignInfo(QWidget* parent)
    : TProductionRecordList(production::recordKind(RecordKind::Design).life, QStringLiteral("DesignID"), parent)
{
    setObjectName(QStringLiteral("FrmMadeDesignInfo"));
    setCaption(QStringLiteral("设计管理"));
    setGridKey(QStringLiteral("DBGrid1_MadeDesignInfo"));
    setExportTitle(QStringLiteral("设计管理表"));
    BtnPictures = addCommand(QStringLiteral("BtnPictures"), QStringLiteral("图纸"));

    DocumentFilterPanel p(this);
    // The shared boxes take the product code at (1, 0), the role at (2, 4), the person at (2, 5)
    // and the buttons on row 3; the four boxes below must keep to the cells left free.
    buildSharedFilters(p, designDateColumns(), 0, {1, 0}, designPersonRoles(), {2, 4}, 3);
    Notes = p.addText(0, 6, QStringLiteral("备    注"), QStringLiteral("Notes"));
    DesignCode = p.addText(1, 2, QStringLiteral("单据编号"), QStringLiteral("DesignCode"));
    TuZiCode = p.addText(1, 4, QStringLiteral("图纸单号"), QStringLiteral("TuZiCode"));
    DesignNote = p.addText(2, 0, QStringLiteral("设计描述"), QStringLiteral("DesignNote"));

    struct Col { const char* field; const char* title; int width; };
    const Col cols[] = {
        {"DepartName", "部门", 80},      {"SellManName", "设计人员", 60}, {"DanDate", "制单日期", 110},
        {"DesignCode", "单据编号", 100}, {"SelfCode", "商品编号", 80},    {"GoodsName", "商品名称", 120},
        {"Model", "商品型号", 80},       {"DesignNote", "设计描述", 180}, {"BeginDate", "开始日期", 110},
        {"EndDate", "结束日期", 90},     {"TuZiCode", "图纸编号", 90},    {"MadeCbPrice", "生产成本", 80},
        {"InputManName", "制单人", 60},  {"Notes", "备注", 120},
    };
    // The titles are Chinese and need decoding as UTF-8, while the field names are plain ASCII.
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);

    connect(BtnPictures, &QAction::triggered, this, &TFrmMadeDesignInfo::PicturesClick);
    // BtnPictures has to exist by now, because this class's updateButtons() uses it.
    updateButtons();
}

DesignFilter TFrmMadeDesignInfo::filter() const
{
    DesignFilter f;
    f.dateOn = dates.check->isChecked();
    // An index into designDateColumns(), as personRole below is one into designPersonRoles(), so
    // reordering either list changes what the number selects.
    f.dateColumn = dates.column->currentIndex();
    f.from = dates.from->date();
    f.to = dates.to->date();
    // A negative id, such as -1, is raised to 0.
    f.departId = std::max(0, GetComboObjectId(CMBDepartID.combo));
    // Unlike the other values this is not read from its box: the base keeps the product's number,
    // and QueryClick() settles it before the list is read.
    f.goodsCode = productCode();
    f.notes = Notes->text();
    f.number = DesignCode->text();
    f.drawingNumber = TuZiCode->text();
    f.description = DesignNote->text();
    f.personRole = CBpenson->currentIndex();
    f.person = GetComboCode(SellMan);
    return f;
}

ListQuery TFrmMadeDesignInfo::listQuery() { return designQuery(filter(), OperatorScopes()); }

void TFrmMadeDesignInfo::updateButtons()
{
    TProductionRecordList::updateButtons();
    BtnPictures->setEnabled(currentId() > 0 && HasRight(Right::DesignDrawings));
}

bool TFrmMadeDesignInfo::openEditor(int id) { return ShowProductDesignEditor(id, this); }

Result<QString> TFrmMadeDesignInfo::removeRecord(int id) { return production::remove(RecordKind::Design, id, Workstation::program()); }

void TFrmMadeDesignInfo::PicturesClick()
{
    // The row or the rights may have changed since the button was last set, so its state is worked
    // out again before it is relied on.
    updateButtons();
    if (!BtnPictures->isEnabled()) return;
    ShowPictures(currentId(), currentText(QStringLiteral("DesignCode")), 4, 0);
}
