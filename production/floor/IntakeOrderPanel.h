// The order card that the forms working on one order of the production floor share: the
// number box 生产单号 (InOutNoCode) with 查询 and its picker, and the order's header shown
// read-only — 单据号, 单据日期, 库房名称 (CMBStore), 总负责人 (CMBSellMan), the partner
// (CMBClientID), 部门 (CMBDepartID), 用户姓名, 用户电话, 用户地址, 备注, the product's 商品编号
// and 商品名称, 生产数量, 开工日期 and 完成日期. A combo whose id is not among its items shows
// nothing.
#pragma once

#include "floor/IntakeOrderCard.h"
#include "lists/ComboQueries.h"

#include <QObject>
#include <QVector>
#include <optional>
#include <utility>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QToolButton;
class QWidget;

class BaseForm;
class Connection;
class DataSet;

// One field of a printed sheet's one-row dataset, as text.
using SheetField = std::pair<QString, QString>;

class IntakeOrderPanel : public QObject {
    Q_OBJECT
public:
    // Builds the boxes into grid from row 0 (three field pairs a row); partnerKind fills the
    // partner combo, partnerCaption labels it.
    IntakeOrderPanel(QWidget* form, QGridLayout* grid, ComboKind partnerKind, const QString& partnerCaption);
    // Fills the combos (warehouses, partners, departments, production workers). Throws DbError.
    void fillCombos();
    // Shows the order; editable: 用户姓名 and 用户电话 stay editable (the intake forms).
    void show(const production::OrderCard& card, bool editable = false);
    // The fields every sheet of the order begins with (COMname, COMtel, StoreName, the order's
    // columns, the product boxes, the partner's columns, DepartName), the texts as the boxes
    // show them. The partner's columns stay empty when it cannot be read. Throws DbError.
    QVector<SheetField> sheetHead(Connection& db, const production::OrderCard& card) const;

    // The order whose number the box holds, in the state step needs (findOrderForStep);
    // nothing when there is none (the refusal shown on form) or the look-up failed (reported).
    std::optional<int> findOrder(BaseForm* form, production::HubStep step) const;
    // SelectProductionOrder(mode) into the number box; false when nothing was taken.
    bool pickNumber(int mode, QWidget* parent);

    // The grid row after the boxes.
    int nextRow() const { return nextRow_; }

    QLineEdit* InOutNoCode;
    QToolButton* BtnQuery;      // 查询 (RzToolButton3)
    QToolButton* BtnPick;       // the number box's button
    QLineEdit *InOutNo, *InOutDate, *UserName, *UserTele, *UserAddress, *Notes, *GoodsCode, *GoodsName, *MadeNumber,
        *BeginDate, *EndDate;
    QComboBox *CMBStore, *CMBSellMan, *CMBClientID, *CMBDepartID;

Q_SIGNALS:
    // Enter in the number box, 查询, or a number taken from the picker.
    void queryRequested();
    void pickRequested();

private:
    ComboKind partnerKind_;
    int nextRow_ = 0;
};

// Prints the template (its name without extension) over a one-row dataset "Doc" of the
// fields, in a print mode of ReportPrint.h; true when it was put out. The page-height rule
// applies. Throws DbError and report::ReportError.
bool PrintOrderSheet(const QString& templateName, const QVector<SheetField>& fields, int mode, const QString& pdfPath,
                     QWidget* parent);
