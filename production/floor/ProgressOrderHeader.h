// The order box and read-only header of the forms that work on one approved production
// order (工序进度, 生产派工及工时): 生产单号 (InOutNoCode, Enter or 查询 looks the number up,
// its "…" or a double click picks an approved order), then 单据号, 单据日期, 库房名称,
// 总负责人, 门店, 部门, 用户姓名, 用户电话, 商品编号, 商品名称, 生产数量, 开工日期, 完成日期, 备注.
#pragma once

#include <QWidget>

class DataSet;
class QLineEdit;
class QPushButton;
class QToolButton;

class TProgressOrderHeader : public QWidget {
    Q_OBJECT
public:
    explicit TProgressOrderHeader(QWidget* parent = nullptr);

    QLineEdit* InOutNoCode;      // 生产单号
    QToolButton* SPInOutNo;      // its picker
    QPushButton* RzToolButton3;  // 查询

    // Shows the order's header row (orderHeaderQuery).
    void show(const DataSet& order);
    QString text(const QString& box) const;

Q_SIGNALS:
    // 查询, or a number picked: the form looks it up.
    void lookup(const QString& number);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void pick();
    QList<QLineEdit*> boxes_;
};

// "yyyy-MM-dd", blank for none or a date before 1901-01-02.
QString orderDateText(const QVariant& value);
