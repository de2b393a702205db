// A box for money or a quantity, exact: the text is read as Currency (four decimals), never
// as a double, by the same rule as every other amount the program reads (Currency::parse):
// "1,500.25" is 1500.25, while group separators out of place ("1,5") make no amount. Only
// digits, ".", ",", "-" and the editing keys are typed; a money box refuses a second ".", a
// "." at the start, a digit after the point once the decimals of money (system
// parameter 46) are there, and a thirteenth digit before the point (no amount the program
// takes reaches Currency::amountLimit()). Text that is no amount stays as typed and reads as no value: the
// form's check names it ("商品单价输入错误！"), and refusal() adds why when the separators
// are at fault.
//
//   auto* price = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("EDSalePrice"));
//   price->setValue(Currency::fromInt(5));        // "5.00" with two decimals of money
//   std::optional<Currency> p = price->value();   // nullopt when the text is no amount
#pragma once

#include "core/Currency.h"

#include <QLineEdit>
#include <functional>
#include <optional>

class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    enum Kind {
        Money,      // shown and typed with the decimals of money
        Quantity,   // up to four decimals, shown without trailing zeros
    };

    explicit MoneyEdit(Kind kind = Money, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // A "-" may be typed (default: yes, returns carry negative quantities).
    void setAllowNegative(bool on) { allowNegative_ = on; }
    // Money boxes: limit the digits after the point (default: yes).
    void setLimitDecimals(bool on) { limitDecimals_ = on; }

    // The amount typed; nullopt when the box is empty or holds no amount. An amount set with
    // setValue keeps its four decimals, whatever the box shows, until the text is changed or
    // the operator edits it: 30.8640 shown as "30.86" still reads 30.864.
    std::optional<Currency> value() const;
    // A form's refusal of the text as no amount, with the reason when the group separators
    // are out of place: "商品数量输入错误！（逗号只能用作千位分隔符……）".
    QString refusal(const QString& message) const { return message + Currency::separatorFault(text()); }
    bool isEmpty() const { return text().trimmed().isEmpty(); }
    void setValue(std::optional<Currency> v);
    void setValue(Currency v) { setValue(std::optional<Currency>(v)); }
    // For a data set: Currency or a null QVariant.
    QVariant variant() const;
    void setVariant(const QVariant& v);

    // The decimals of money (system parameter 46); the shell installs its source at start.
    using DecimalsSource = std::function<int()>;
    static void setMoneyDecimalsSource(DecimalsSource source);
    static int moneyDecimals();
    // An amount as a box of that kind shows it.
    static QString format(Currency v, Kind kind);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool accepts(QChar c) const;
    bool withinLimitDigits(QChar c) const;

    Kind kind_;
    bool allowNegative_ = true;
    bool limitDecimals_ = true;
    std::optional<Currency> exact_;   // the amount last set, while the text is what it showed
    QString exactText_;
};
