// "组装拆分单": goods consumed at one warehouse (出库库房, the consumed lines "出库明细") and
// other goods produced into another or the same (入库库房, the produced lines "入库明细"). A
// paired document of the stock engine (kind AssemblyKind) whose two rows have lines of
// their own. A tab of the main window over the open documents, or modal for one
// (ShowAssemblyDocument, the in/out query's 修改).
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class IdComboBox;
class QGroupBox;
class QLineEdit;

namespace stock {
class StockDocument;
}

class TFrmZuCaiStoreInfo : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmZuCaiStoreInfo(QWidget* parent = nullptr);

    stock::StockDocument& doc() const;

    QLineEdit* InOutNo;           // 单 据 号
    DateEdit* ZDdate;             // 单据日期
    IdComboBox* CMBStore;         // 出库库房, SPStore2
    IdComboBox* CMBInStore;       // 入库库房, SPStore
    IdComboBox* CMBDepartID;      // 部    门, SPDepartID
    IdComboBox* CMBSellMan;       // 责 任 人, SPSellMan
    QLineEdit* Note;              // 备注
    QGroupBox* GroupOut;          // 出库明细: RzDBGrid2 over the consumed lines
    QGroupBox* GroupIn;           // 入库明细: RzDBGrid1 over the produced lines
    DataGrid* RzDBGrid2;
    QLabel* SPMoneys2;            // 出/入库金额

    // 新增商品 and 修改商品 of the consumed lines (the produced lines: addLine, changeLine).
    void addConsumedLine();
    void changeConsumedLine();

protected:
    ListQuery documentList() override;
    void addLine() override;
    void changeLine() override;
    bool printOut(int documentId, int mode) override;
    void updateStatus() override;
    void formShow() override;
    void formClose() override;

private:
    bool lineStores();
};

// Shows the open assembly and split document numbered InOutNo modally (EditFlag ≠ 0: put
// into editing at once).
void ShowAssemblyDocument(const QString& InOutNo, int EditFlag = -1, int Modal = 1, QWidget* parent = nullptr);
