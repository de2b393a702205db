/*
 * Shows and saves the SMS account and the message templates. When the dialog opens, the stored
 * settings are read once and spread over the boxes, and 确定 gathers the boxes again into one
 * SmsSettings and saves it whole. The balance query and the password change go to the provider
 * instead, and they use the account as it stands in the boxes, saved or not. A password change the
 * provider accepts is put into the account box and then takes the same saving path as 确定.
 * Templates links each message kind to its memo, so loading and saving walk the same set.
 */
#include "FrmMsgSet.h"

#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "SmsGateway.h"
#include "ini/IniFile.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"
#include "ui/TextBound.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace service;

namespace {

// The provider is looked up anew by each caller, from the entry Provider of the section SMS in the
// system ini. Without a data module an empty name is passed on. The result may be null, so both
// callers test it before use.
std::unique_ptr<SmsProvider> configuredProvider()
{
    return smsProvider(DM_data ? DM_data->sysIni().readString(QStringLiteral("SMS"), QStringLiteral("Provider")) : QString());
}

} // namespace

TFrmMsgSet::TFrmMsgSet(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmMsgSet"));
    setCaption(QStringLiteral("短信帐号及模版设置"));
    auto* v = new QVBoxLayout(this);
    PageControl1 = kit::named(new QTabWidget(this), QStringLiteral("PageControl1"));
    v->addWidget(PageControl1, 1);

    // the account
    auto* account = new QWidget;
    auto* g = new QGridLayout(account);
    DxCode = kit::named(new QLineEdit, QStringLiteral("DxCode"));
    DxPwr = kit::named(new QLineEdit, QStringLiteral("DxPwr"));
    DxPwr->setEchoMode(QLineEdit::Password);
    DxQianzui = kit::named(new QLineEdit, QStringLiteral("DxQianzui"));
    DxHouzui = kit::named(new QLineEdit, QStringLiteral("DxHouzui"));
    // each box takes what its column keeps; the password is kept encrypted, as the hex of a
    // nonce, a tag and its UTF-8 bytes (four at most to a character)
    for (QLineEdit* e : {DxCode, DxQianzui, DxHouzui}) kit::boundByColumn(e, QStringLiteral("SysSetInfo"), e->objectName());
    // Worked backwards from the column: two hex digits make a byte, 40 bytes go to the nonce and
    // the tag, and what remains is divided by four for the longest UTF-8 character. A column of
    // 400 would give 200 bytes, 160 for the text, so 40 characters. The password box therefore
    // cannot share the plain column bound of its neighbours.
    kit::boundTo(DxPwr, (kit::columnLength(QStringLiteral("SysSetInfo"), QStringLiteral("DxPwr")) / 2 - 40) / 4);
    Dxqiyong = kit::named(new QCheckBox(QStringLiteral("启用短信(启用后才真正执行发送短信)。必须要能上网的情况下发送。")),
                          QStringLiteral("Dxqiyong"));
    Dxshengyu = kit::named(new MoneyEdit(MoneyEdit::Count), QStringLiteral("Dxshengyu"));
    Dxshengyu->setAllowNegative(false);
    LabBalance = kit::named(new QLabel, QStringLiteral("LabBalance"));
    BtnBalance = kit::button(QStringLiteral("BtnBalance"), QStringLiteral("查询余额"), this);
    kit::addField(g, 0, 0, QStringLiteral("短信帐号"), DxCode);
    kit::addField(g, 1, 0, QStringLiteral("帐号密码"), DxPwr);
    kit::addField(g, 2, 0, QStringLiteral("签名前缀"), DxQianzui);
    kit::addField(g, 3, 0, QStringLiteral("签名后缀"), DxHouzui);
    g->addWidget(Dxqiyong, 4, 0, 1, 3);
    auto* remind = new QHBoxLayout;
    auto* remindLabel = new QLabel(QStringLiteral("短信剩余"));
    remindLabel->setBuddy(Dxshengyu);
    remind->addWidget(remindLabel);
    remind->addWidget(Dxshengyu);
    remind->addWidget(new QLabel(QStringLiteral("条时提醒我充值")));
    g->addLayout(remind, 5, 0, 1, 3);
    auto* balance = new QHBoxLayout;
    auto* balanceLabel = new QLabel(QStringLiteral("帐号余额"));
    balanceLabel->setBuddy(BtnBalance);
    balance->addWidget(balanceLabel);
    balance->addWidget(LabBalance, 1);
    balance->addWidget(BtnBalance);
    g->addLayout(balance, 6, 0, 1, 3);
    auto* pwd = new QGroupBox(QStringLiteral("修改密码"));
    auto* pg = new QGridLayout(pwd);
    OldPwr = kit::named(new QLineEdit, QStringLiteral("OldPwr"));
    OldPwr->setEchoMode(QLineEdit::Password);
    NewPwr = kit::named(new QLineEdit, QStringLiteral("NewPwr"));
    NewPwr->setEchoMode(QLineEdit::Password);
    // The bound is read back from DxPwr, so this must come after DxPwr has been given its own.
    kit::boundTo(NewPwr, kit::boundOf(DxPwr));   // it becomes the account's password
    BtnChangePwr = kit::button(QStringLiteral("BtnChangePwr"), QStringLiteral("密码修改"), this);
    kit::addField(pg, 0, 0, QStringLiteral("原密码"), OldPwr);
    kit::addField(pg, 1, 0, QStringLiteral("新密码"), NewPwr);
    pg->addWidget(BtnChangePwr, 2, 1);
    g->addWidget(pwd, 7, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("短信发送必须有签名才能发送一般签名后缀，例如：【Pellwyn软件】")), 8, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("注意：短信服务商按每条短信收费。")), 9, 0, 1, 3);
    g->setRowStretch(10, 1);
    PageControl1->addTab(account, QStringLiteral("短信帐号"));

    // the templates
    PageTemplates = kit::named(new QTabWidget, QStringLiteral("PageTemplates"));
    // Builds one tab of templates. Each memo takes its object name from the template's column and
    // is entered in Templates under its kind; a memo left out of that hash would be neither loaded
    // nor saved. The lambda captures by reference and is only run inside this constructor.
    const auto page = [&](const QString& title, std::initializer_list<std::pair<int, const char*>> kinds) {
        auto* w = new QWidget;
        auto* tg = new QGridLayout(w);
        int row = 0;
        for (const auto& [kind, caption] : kinds) {
            auto* memo = kit::named(new MemoEdit, smsTemplateColumn(kind));
            // four to a page: the dialog must fit a small screen
            memo->setFixedHeight(80);
            memo->setContextMenuPolicy(Qt::CustomContextMenu);
            // The kind is copied into the handler, because the loop variable is gone by the time
            // the menu is asked for.
            connect(memo, &QWidget::customContextMenuRequested, this, [this, memo, kind = kind](const QPoint& at) {
                // The menu is a local object that owns its actions. exec returns only when the
                // menu has closed, so the action captured below is still alive when its handler
                // reads the text.
                QMenu menu(memo);
                for (const QString& name : smsTemplateFieldNames(kind)) {
                    QAction* a = menu.addAction(QStringLiteral("插入 ") + name);
                    connect(a, &QAction::triggered, this, [this, memo, a] { insertTemplateField(memo, a->text()); });
                }
                menu.exec(memo->mapToGlobal(at));
            });
            kit::addField(tg, row++, 0, QString::fromUtf8(caption), memo);
            Templates.insert(kind, memo);
        }
        PageTemplates->addTab(w, title);
    };
    // The numbers are the message kinds and the keys of Templates. Kinds 4 and 5 have no box here,
    // so a save from this dialog carries no text for them.
    page(QStringLiteral("销售模版"), {{1, "销售短信"}, {2, "送货短信"}, {3, "回访短信"}});
    page(QStringLiteral("其他模版"), {{6, "客户群发"}, {7, "积分兑换"}, {8, "充值提现"}, {9, "员工短信"}});
    PageControl1->addTab(PageTemplates, QStringLiteral("短信模版"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOk = kit::button(QStringLiteral("BtnOk"), QStringLiteral("确定"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnClose);
    v->addLayout(buttons);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmMsgSet::OkClick);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnBalance, &QPushButton::clicked, this, &TFrmMsgSet::BalanceClick);
    connect(BtnChangePwr, &QPushButton::clicked, this, &TFrmMsgSet::ChangePasswordClick);
    resize(640, 560);
}

void TFrmMsgSet::formShow()
{
    PageControl1->setCurrentIndex(0);
    PageTemplates->setCurrentIndex(0);
    // a failure while loading leaves the boxes as they are
    guarded(this, QStringLiteral("FormShow"), [&] {
        // The settings are read completely before the first box is touched, so an error in reading
        // cannot leave the dialog half filled.
        const SmsSettings s = loadSmsSettings(Connection::main());
        // A kind with no stored template yields an empty string, which clears its memo.
        for (auto it = Templates.constBegin(); it != Templates.constEnd(); ++it) it.value()->setPlainText(s.templates.value(it.key()));
        DxCode->setText(s.code);
        DxPwr->setText(s.password);
        DxQianzui->setText(s.prefix);
        DxHouzui->setText(s.suffix);
        Dxqiyong->setChecked(s.enabled);
        // the design default when none is stored
        Dxshengyu->setText(s.remindBelow.isEmpty() ? QStringLiteral("500") : s.remindBelow);
    });
}

// Turns the caption of a menu entry back into the bare field name: the leading 插入 is cut off, then
// everything from the first "(", then the blanks. "插入 客户名称" thus appends "&客户名称&", and a caption
// that leaves no name changes nothing.
void TFrmMsgSet::insertTemplateField(QPlainTextEdit* memo, const QString& caption)
{
    QString name = caption;
    if (name.startsWith(QStringLiteral("插入"))) name = name.mid(2);
    name = name.section(QLatin1Char('('), 0, 0).trimmed();
    if (name.isEmpty()) return;
    // at the end of the text, wherever the caret stands
    memo->setPlainText(memo->toPlainText() + QLatin1Char('&') + name + QLatin1Char('&'));
    // Setting the whole text puts the caret back at the start, so it is moved behind the new field
    // for typing to go on there.
    memo->moveCursor(QTextCursor::End);
    memo->setFocus();
}

// The right is checked first, then the entries, and only then are the boxes gathered, so a refused
// call writes nothing. ChangePasswordClick ends here too and passes these same checks.
bool TFrmMsgSet::OkClick()
{
    if (!HasRight(Right::SmsSettings)) {
        showHint(QStringLiteral("你没有权限进行此操作！"));
        return false;
    }
    if (!entriesTaken()) return false;
    SmsSettings s;
    for (auto it = Templates.constBegin(); it != Templates.constEnd(); ++it) s.templates.insert(it.key(), it.value()->toPlainText());
    s.code = DxCode->text();
    s.password = DxPwr->text();
    s.prefix = DxQianzui->text();
    s.suffix = DxHouzui->text();
    s.enabled = Dxqiyong->isChecked();
    s.remindBelow = Dxshengyu->text();
    // An empty result from the guarded step counts as false, just like a save that was refused, so
    // the success hint appears only after a completed save.
    if (!guardedStep(this, QStringLiteral("BtnOkClick"), QStringLiteral("保存失败,请重新操作!"),
                     [&] { return showStep(saveSmsSettings(Workstation::program(), s)); })
             .value_or(false))
        return false;
    showHint(QStringLiteral("保存成功!"));
    return true;
}

// Asks for the balance with the code and password now in the boxes, so an account can be tried
// before it is saved. The result is true once a balance has arrived, even when it is low enough to
// bring the reminder.
bool TFrmMsgSet::BalanceClick()
{
    const std::unique_ptr<SmsProvider> provider = configuredProvider();
    if (!provider) {
        showHint(smsgatetext::NoProvider);
        return false;
    }
    SmsSettings s;
    s.code = DxCode->text().trimmed();
    s.password = DxPwr->text();
    QString why;
    const std::optional<int> left = provider->balance(s, &why);
    if (!left) {
        showHint(why);
        return false;
    }
    LabBalance->setText(QStringLiteral("%1条").arg(*left));
    const std::optional<Currency> below = Dxshengyu->value();
    // A box without a value counts as 0, and 0 switches the reminder off. The comparison is
    // strict, so a balance equal to the limit brings no hint.
    const qint64 remind = below ? below->units() : 0;
    if (remind > 0 && *left < remind) showHint(QStringLiteral("短信剩余%1条，请及时充值！").arg(*left));
    return true;
}

// The old password is compared with the account box, not with the stored settings, so an edit to
// that box counts. All checks run before the provider is called, as its change cannot be taken
// back by leaving the dialog.
bool TFrmMsgSet::ChangePasswordClick()
{
    if (OldPwr->text() != DxPwr->text()) {
        showHint(QStringLiteral("原密码不正确！"));
        OldPwr->setFocus();
        return false;
    }
    if (NewPwr->text().isEmpty()) {
        showHint(QStringLiteral("请输入新密码！"));
        NewPwr->setFocus();
        return false;
    }
    const std::unique_ptr<SmsProvider> provider = configuredProvider();
    if (!provider) {
        showHint(smsgatetext::NoProvider);
        return false;
    }
    SmsSettings s;
    s.code = DxCode->text().trimmed();
    s.password = DxPwr->text();
    // An empty string means the provider accepted the change; otherwise it holds the reason, which
    // is shown, and the boxes stay as typed.
    if (const QString why = provider->changePassword(s, NewPwr->text()); !why.isEmpty()) {
        showHint(why);
        return false;
    }
    // the provider took it: keep it stored (encrypted) at once
    DxPwr->setText(NewPwr->text());
    OldPwr->clear();
    NewPwr->clear();
    // OkClick reads the password from DxPwr, which is why that box is set first. It saves the
    // whole dialog, so edited templates and other account fields are written along with the
    // password, and its result becomes the result here.
    return OkClick();
}

void ShowSmsSettings(QWidget* parent)
{
    auto* f = new TFrmMsgSet;
    ShowFormModal(f, parent);
}
