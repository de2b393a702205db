/*
 * Builds the editor of one product design on top of TProductionRecordEditor, which supplies the
 * number, date, product, person, department and remark. The constructor puts the design's own
 * boxes between the shared header and footer and ties each to its column.
 * ShowProductDesignEditor() chooses the entry and runs the form modally; a new design gets its
 * starting dates in newRecord(), and validate() gathers the boxes for production::checkDesign().
 */
#include "FrmMadeDesignEdit.h"

#include "Common.h"
#include "admin/FrmFixImageInfo.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFrmMadeDesignEdit::TFrmMadeDesignEdit(QWidget* parent)
    : TProductionRecordEditor({production::RecordKind::Design, QStringLiteral("设计记录"), Right::DesignAdd, Right::DesignEdit,
                               QStringLiteral("设计人员"), StaffRole::ProductionWorker},
                              parent)
{
    setObjectName(QStringLiteral("FrmMadeDesignEdit"));
    placeHeader();
    QGridLayout* g = fieldsLayout();
    DesignNote = Fields->add(g, 2, 0, QStringLiteral("设计描述"), kit::named(new QLineEdit, QStringLiteral("DesignNote")),
                             QStringLiteral("DesignNote"), 3);
    TuZiCode = Fields->add(g, 3, 0, QStringLiteral("图纸编号"), kit::named(new QLineEdit, QStringLiteral("TuZiCode")), QStringLiteral("TuZiCode"));
    MadeCbPrice = Fields->add(g, 3, 2, QStringLiteral("生产成本"), kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("MadeCbPrice")),
                              QStringLiteral("MadeCbPrice"));
    MadeCbPrice->setAllowNegative(false);
    BeginDate = Fields->add(g, 4, 0, QStringLiteral("开始日期"), kit::named(new DateTimeEdit, QStringLiteral("BeginDate")), QStringLiteral("BeginDate"));
    EndDate = Fields->add(g, 4, 2, QStringLiteral("结束日期"), kit::named(new DateEdit, QStringLiteral("EndDate")), QStringLiteral("EndDate"));
    // Rows 2 to 4 are taken by the boxes above, so the person and department go on row 5 and the
    // remark on row 6.
    placeFooter(5);
    btnPictures = kit::button(QStringLiteral("btnPictures"), QStringLiteral("图纸信息"), this);
    buttonBar()->addWidget(btnPictures);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));
    connect(btnPictures, &QPushButton::clicked, this, &TFrmMadeDesignEdit::PicturesClick);
    resize(600, 340);
}

void TFrmMadeDesignEdit::newRecord()
{
    // The base sets DanDate from the server's clock, so it has to run before BeginDate copies that
    // value.
    TProductionRecordEditor::newRecord();
    BeginDate->setDateTime(DanDate->dateTime());
}

StepResult TFrmMadeDesignEdit::validate()
{
    production::DesignCheck in;
    // productCode() is 0 for a blank box, and also while the typed text differs from the code last
    // found.
    in.goodsCode = productCode();
    in.description = DesignNote->text();
    in.personText = SellMan->currentText();
    in.departText = DepartID->currentText();
    return production::checkDesign(in);
}

void TFrmMadeDesignEdit::PicturesClick()
{
    // ShowPictures() is handed the record's key, which a new design does not have yet.
    if (mode() == EditMode::New || recordId() <= 0) {
        showHint(QStringLiteral("请保存单据后，才添加图片.."));
        return;
    }
    ShowPictures(recordId(), Number->text().trimmed(), 4, isReadOnly() ? 1 : 0);
}

bool ShowProductDesignEditor(int DesignID, QWidget* parent)
{
    auto* f = new TFrmMadeDesignEdit;
    // Must come before the form is shown: 0 gives a new record under Right::DesignAdd, 17 gives
    // record 17 under Right::DesignEdit.
    f->setEntry(DesignID);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
