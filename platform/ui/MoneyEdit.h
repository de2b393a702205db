// A box for money or a quantity, exact: the text is read as Currency (four decimals), never
// as a double, by the one strict reader of typed amounts (ReadTypedAmount): digits, one point,
// a leading sign and group separators in place ("1,500.25" is 1500.25). The box keeps every
// key typed, so what it shows is what the operator typed: it never drops a key, and it never
// turns text into another figure. Text it does not take is marked (red, the reason in its
// tool tip) and refused, naming the box's caption, when the form saves (CheckTypedFigures):
// "1.2.3", "1e5" and "12,5" are no amounts ("材料成本输入错误！", with why when only the
// separators are at fault), a "-" where the box takes no sign ("损耗成本不能为负数！"), more
// decimals than an amount keeps (four; a count none: "12.345" is 12.345, "1.23456" is refused,
// never rounded), and an amount at or beyond Currency::amountLimit(). Money is shown with the
// decimals of money (system parameter 46).
// Full-width digits, point, sign and comma, as an input method in full-width mode types
// them, become the digits they are as they are typed ("１２" shows and reads 12).
//
//   auto* price = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("EDSalePrice"));
//   price->setValue(Currency::fromInt(5));        // "5.00" with two decimals of money
//   std::optional<Currency> p = price->value();   // nullopt when empty or not taken
//   if (!showStep(CheckTypedFigures(this))) return;   // before a save: names the box
#pragma once

#include "core/Currency.h"
#include "FaultMark.h"
#include "core/Step.h"

#include <QLineEdit>
#include <functional>
#include <optional>

class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    enum Kind {
        Money,      // shown and typed with the decimals of money
        Quantity,   // up to four decimals, shown without trailing zeros
        Count,      // a whole number (rows, days, a counter): no decimals
    };

    explicit MoneyEdit(Kind kind = Money, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // A box that takes one kind or another by the form's mode (an amount or a count).
    void setKind(Kind kind);
    // Whether a negative amount is taken (default: yes, returns carry negative quantities).
    void setAllowNegative(bool on);
    bool allowsNegative() const { return allowNegative_; }
    // The decimals the box takes: four, a count none.
    int decimals() const;
    // The lowest and highest amount the box takes (a day of the month: 1 to 31); beyond them
    // the text is refused, naming the box: "从上月超出范围（1到31）！". Unbounded by default
    // (within the money type's bound).
    void setRange(Currency lowest, Currency highest);

    // The caption its refusals name: set, else the text of its label (the label whose buddy
    // it is, without blanks and the colon: "单 价：" names "单价"), else its accessible name.
    QString caption() const;
    void setCaption(const QString& caption) { caption_ = caption; }

    // The box's text read as the box takes amounts: an empty box gives no amount; text it
    // does not take gives the refusal that names it (caption) and focuses it (object name).
    Result<std::optional<Currency>> read() const;
    // The amount typed; nullopt when the box is empty or holds text it does not take. An
    // amount set with setValue keeps its four decimals, whatever the box shows, until the
    // text is changed or the operator edits it: 30.8640 shown as "30.86" still reads 30.864.
    std::optional<Currency> value() const;
    // A form's own refusal of the text as no amount, with the reason when the group
    // separators are out of place: "商品数量输入错误！（逗号只能用作千位分隔符……）".
    QString refusal(const QString& message) const { return message + Currency::separatorFault(text()); }
    bool isEmpty() const { return text().trimmed().isEmpty(); }
    void setValue(std::optional<Currency> v);
    void setValue(Currency v) { setValue(std::optional<Currency>(v)); }
    // For a data set: Currency (a count: a whole number) or a null QVariant.
    QVariant variant() const;
    void setVariant(const QVariant& v);

    // The decimals of money (system parameter 46); the shell installs its source at start.
    using DecimalsSource = std::function<int()>;
    static void setMoneyDecimalsSource(DecimalsSource source);
    static int moneyDecimals();
    // An amount as a box of that kind shows it.
    static QString format(Currency v, Kind kind);
    // Text with the full-width digits, point, signs and comma of an input method made the
    // ASCII characters they stand for; every other character stays.
    static QString halfWidth(const QString& text);

private:
    void typedOver();
    void markFault();

    Kind kind_;
    bool allowNegative_ = true;
    std::optional<Currency> lowest_, highest_;
    QString caption_;
    FaultMark fault_;
    std::optional<Currency> exact_;   // the amount last set, while the text is what it showed
    QString exactText_;
};

// The first box under root, in the order Tab walks them, whose text is not taken: a MoneyEdit
// that does not take its text (MoneyEdit::read), a date or date-time box (a grid's date cell
// too) that does not read its text as a date (DateBox::read), or a plain box a FieldBinder
// ties to a number column that holds no number of that column (FieldBinder::check). Only boxes the
// operator can type into count: enabled, not read-only. Done when every box holds what it
// takes or nothing. The refusal names the box by its caption and carries its object name;
// refused, *box (when given) is the box itself, for the form to focus whatever other box
// carries the same name. BaseForm::figuresTaken() shows it.
StepResult CheckTypedFigures(const QWidget* root, QLineEdit** box = nullptr);
