// "充值提现" / "积分兑换": one member's recharge or withdrawal of points and stored value, or
// a redemption of points for a gift. The member is looked up by code or phone (or given by
// the caller); the save writes the journal row and the balance in one transaction, with the
// money document of a recharge when system parameter 9 asks for one: that receipt is filled
// in before the transaction starts and saved inside it.
#pragma once

#include "MemberJournal.h"
#include "ui/BaseForm.h"

#include <optional>

class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace accounts {
struct MoneyRow;
}

class TFrmChongzhiDuihuan : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmChongzhiDuihuan(QWidget* parent = nullptr);

    // Before showing: the member to load (0: none) and the mode (1 recharge, 2 redemption).
    void setMember(int customId) { customId_ = customId; }
    void setMode(int mode);
    int mode() const { return int(kind_); }
    int customId() const { return customId_; }

    // 查询条件>>
    QLineEdit* CustomCode;
    QPushButton* BtnQuery;
    // 客户信息>> (shown only)
    QLineEdit *CustomName, *CustomTel, *CustomAdder, *CustomSex, *BirthDate, *Notes;
    IdComboBox* CustomType;
    IdComboBox* DepartID;
    MoneyEdit *DanJifen, *DanMoneys;
    // 业务处理>>
    IdComboBox* ChuliDepartID;
    QToolButton* SPChuliDepartID;
    IdComboBox* JsrMan;
    QToolButton* SPJsrMan;
    DateTimeEdit* XFDate;
    QLabel *LabelJifen, *LabelCzMoneys, *LabelGift, *LabelHint;
    MoneyEdit* Jifen;     // 充值积分 / 需要积分
    MoneyEdit* CzMoneys;  // 充值金额 (a negative one withdraws) / 兑换数量
    QComboBox* DhGoodsName;
    QPlainTextEdit* ChuliNote;
    QPushButton *BtnSavePrint, *BtnSave, *BtnClose;

    void QueryClick();
    // 保存 / 保存|打印: true when the save committed.
    bool SaveClick(bool print);
    void updateNeededPoints();

    // The number of the last saved journal row.
    const QString& savedNumber() const { return saved_.XFCode; }

protected:
    void formShow() override;

private:
    bool loadMember(int customId);
    members::JournalEntry entry() const;
    // The recharge's receipt, filled in by the operator before the save, showing the number
    // the recharge is to get; nullopt when the receipt was closed unsaved.
    std::optional<accounts::MoneyRow> askReceipt(const members::JournalEntry& e);

    members::JournalKind kind_ = members::JournalKind::Recharge;
    int customId_ = 0;
    QString loadedCode_;
    members::SavedJournal saved_;
    bool printReceipt_ = false;   // the receipt was saved with "保存打印"
};

// Opens the dialog modally for the member (0: looked up in the dialog) in mode 1 (充值提现)
// or 2 (积分兑换).
void ShowRechargeRedeem(int CustomID, int Mode);
