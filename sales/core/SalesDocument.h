// A sales outbound document (or return) without widgets: the stock document of its kind
// with what the sales form adds — the approved sales order its lines are taken from, the
// member, the customer and member locks that keep the lines' prices true, the batch
// discount and the list of open documents.
//
// The sales document form keeps one SalesDocument; the engine's steps (save, print,
// approve, remove, privileged print) and line list (lines(), putLine with the extra fields
// OldSalePrice and Discount from the line dialog) are StockDocument's.
//
//   doc.header().ClientID = …; doc.header().setExtra(salescol::SellMan2, …);
//   doc.putLine({code, state, qty, price, note, {{"OldSalePrice", list}, {"Discount", discount}}});
//   if (StepResult r = doc.save(); !r) showStep(r);
#pragma once

#include "SalesKinds.h"
#include "StockDocument.h"

#include "lists/ListQuery.h"

#include <QString>
#include <optional>

namespace sales {

// A member of customer relations as the sales document takes it.
struct SalesMember {
    int CustomID = 0;
    QString CustomCode, CustomName, CustomTel, CustomAdder;
};

class SalesDocument : public stock::StockDocument {
    Q_OBJECT
public:
    explicit SalesDocument(Workstation env, QObject* parent = nullptr);
    SalesDocument(const SalesOutKind& kind, Workstation env, QObject* parent = nullptr);

    // As StockDocument's, and the locks start afresh: the loaded document's customer and
    // member, or none.
    void startNew(const QDateTime& date = QDateTime()) override;
    bool load(int InOutRecnum) override;
    // As StockDocument's; the member saved (by its id, with the code it has now) is the one
    // the form shows from then on.
    StepResult save() override;

    // ---- the form's list and buttons
    // The documents the form steps through: with system parameter 32 = 0 the unprinted ones,
    // else the unapproved ones; never one superseded by a batch split; within the scopes.
    static ListQuery openDocuments(const stock::StockKind& kind, const DataScopes& scopes, int separateApproval);
    // Whether the form shows its approve button (system parameter 32 not 0).
    bool approvalShown() const;

    // ---- the source sales order (订单号)
    // An approved sales order of that number: its record number, or the refusal
    // "该单不存在或未审核！".
    Result<int> findImportableOrder(const QString& number) const;
    // Takes the order's warehouse, customer, department, salesman, note and contact into the
    // header, its number into OldInOutNo, and its lines into the list (after emptying it when
    // clearLines), at the order's price with discount 1: with system parameter 23 = 0 the
    // lines still open with their open quantity, with 1 every line with its ordered
    // quantity, otherwise every line with its open quantity. The form asks "商品列表已录入
    // 数据是否清除，不清除将新增添加？" first when the list holds lines.
    void importOrder(int OrderRecnum, bool clearLines);

    // ---- the sale a return is taken from (按销售单号退货)
    // An approved sale (not superseded by a batch split) of that number within the
    // operator's scopes: its record number, or the refusal "该单号不存在！".
    Result<int> findReturnableSale(const QString& number) const;
    // Takes the sale's header into this return (its number into TuiInOutNo; the return keeps
    // a number of its own) and its lines with their quantities negated, after emptying the
    // list when clearLines. The form asks "商品列表已录入数据是否清除，不清除将新增添加？"
    // first when the list holds lines.
    void takeOverSale(int SaleRecnum, bool clearLines);

    // ---- member (客户编号)
    // A member is the document's by its id, taken when its code was entered (typed or picked,
    // loaded with the document, taken over from the sale a return is taken from): a code the
    // member editor gives another member afterwards names the member it was given to, not the
    // document's. The save keeps the member and refuses by "客户编号" one deleted meanwhile.
    std::optional<SalesMember> findMember(const QString& code) const;
    // The member that holds the code now, taken as the document's member (none when no member
    // holds it); the form fills the contact from it.
    std::optional<SalesMember> enterMember(const QString& code);
    // Takes a typed or picked member code: a member found fills the contact and is stored
    // with the document; a code without a member is not stored. True when found.
    bool takeMember(const QString& code);
    // The member of the code in the member box: the one taken when that code was entered,
    // by its id; a code not entered yet (typed and saved at once) is entered now; 0 for an
    // empty box or a code no member holds.
    int memberFor(const QString& code);
    // With system parameter 18 on, a list that holds lines keeps its member: another code
    // is refused with "已有商品列表，不能修改客户信息,否则容易造成价格差异！" and the form puts
    // rememberedMember() back; otherwise the code becomes the remembered one.
    StepResult checkMemberChange(const QString& code);
    QString rememberedMember() const { return rememberedMember_; }

    // ---- customer lock
    // A list that holds lines was priced for one customer: another one is refused with
    // "已有商品列表，不能修改门店,否则容易造成价格差异！" and the form selects
    // pricedForCustomer() again.
    StepResult checkCustomerChange(int clientId) const;
    int pricedForCustomer() const { return pricedFor_; }

    // ---- batch discount (批量折扣)
    // Every line gets the discount d and the price d × list price (four decimals); totals
    // once at the end. False, and nothing changed, when the text is not an amount.
    bool applyBatchDiscount(const QString& text);

private:
    void followLines();

    int pricedFor_ = 0;
    QString rememberedMember_;
    // the member entered: its id and the code it was entered by
    SalesMember entered_;
};

} // namespace sales
