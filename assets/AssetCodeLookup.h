// The 资产编号 box of the disposal and change dialogs: a double click opens the asset
// drop-down, and leaving the box with a code other than the asset shown looks that code up
// among the assets in service and hands the asset found to the dialog's loader.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class BaseForm;
class QLineEdit;

class AssetCodeLookup : public QObject {
public:
    AssetCodeLookup(QLineEdit* box, BaseForm* form, std::function<bool(int)> load);

    // The typed code among the assets in service: "请重新输入，你输入的信息不存在.." when it
    // names none, else what the loader answers.
    bool find();
    // The code of the asset the dialog shows (set by its loader).
    void setLoaded(const QString& code) { loaded_ = code; }
    const QString& loaded() const { return loaded_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit* box_;
    BaseForm* form_;
    std::function<bool(int)> load_;
    QString loaded_;
};
