/*
 * Queues promotional text messages to a typed list of numbers or to a number range, with either
 * one text or up to ten texts drawn at random. showTexts keeps the visible text pages in step with
 * the check box and the count, and input() collects just those pages, so what is shown is what can
 * be sent. SendClick then runs in a fixed order: right, entries, check, number list, confirmation
 * for a range, and finally one call that queues all messages together.
 */
#include "FrmMsgChuxiao.h"

#include "Guarded.h"
#include "LoginState.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"
#include "ui/MoneyEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace service;

TFrmMsgChuxiao::TFrmMsgChuxiao(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmMsgChuxiao"));
    setCaption(QStringLiteral("短信促销"));
    // The draw is held in a member so that it can be replaced by another source; it takes the
    // number of texts n and gives 0 to n - 1.
    draw_ = [](int n) { return int(QRandomGenerator::global()->bounded(n)); };
    auto* v = new QVBoxLayout(this);
    auto* help = new QLabel(QStringLiteral("提示：群发太多相同容易发送失败，采用以下方式更容易成功\n"
                                           "1.内容中带尾号4位进行区别， 在短信内容中只需要含有 （尾号） 我们将替换成具体\n"
                                           "尾号4位。\n"
                                           "2.采用随机格式进行发送，最多支持10种随机内容,发送数据稍慢一点。\n"
                                           "3.发送号码是一行一个号码。"),
                            this);
    v->addWidget(help);
    auto* body = new QHBoxLayout;
    PageNumbers = kit::named(new QTabWidget(this), QStringLiteral("PageNumbers"));
    MemoHaomaList = kit::named(new MemoEdit, QStringLiteral("MemoHaomaList"));
    MemoHaomaList->setAccessibleName(QStringLiteral("发送号码"));
    PageNumbers->addTab(MemoHaomaList, QStringLiteral("发送号码"));
    auto* range = new QWidget;
    auto* rg = new QGridLayout(range);
    // the numbers keep every key typed; the check before sending names a box that holds
    // anything but digits
    HaomaQianzui = kit::named(new QLineEdit, QStringLiteral("HaomaQianzui"));
    BeginHao = kit::named(new QLineEdit, QStringLiteral("BeginHao"));
    EndHao = kit::named(new QLineEdit, QStringLiteral("EndHao"));
    kit::addField(rg, 0, 0, QStringLiteral("号码前缀"), HaomaQianzui);
    kit::addField(rg, 1, 0, QStringLiteral("开始号码"), BeginHao);
    kit::addField(rg, 2, 0, QStringLiteral("结束号码"), EndHao);
    rg->addWidget(new QLabel(QStringLiteral("号码前缀至少7位，号码段不足的位数前面补0；\n例如前缀1391234，号码段1至3，"
                                            "发送到13912340001、13912340002、13912340003。\n发送前会提示号码的个数，确认后才提交。")),
                  3, 0, 1, 2);
    rg->setRowStretch(4, 1);
    PageNumbers->addTab(range, QStringLiteral("号码范围"));
    body->addWidget(PageNumbers, 1);

    auto* texts = new QVBoxLayout;
    auto* random = new QHBoxLayout;
    CBSJ = kit::named(new QCheckBox(QStringLiteral("采用")), QStringLiteral("CBSJ"));
    SPNumber = kit::named(new MoneyEdit(MoneyEdit::Count), QStringLiteral("SPNumber"));
    SPNumber->setAllowNegative(false);
    // The upper limit matches the ten text boxes made below; a higher one would make input() read
    // past the end of Note.
    SPNumber->setRange(Currency::fromInt(2), Currency::fromInt(10));
    SPNumber->setValue(Currency::fromInt(5));
    // Matches the unticked check box; the toggle handler opens it again.
    SPNumber->setEnabled(false);
    SPNumber->setAccessibleName(QStringLiteral("随机内容个数"));
    random->addWidget(CBSJ);
    random->addWidget(SPNumber);
    random->addWidget(new QLabel(QStringLiteral("个随机内容发送")));
    random->addStretch(1);
    texts->addLayout(random);
    PageTexts = kit::named(new QTabWidget, QStringLiteral("PageTexts"));
    // All ten pages are made at once and later only shown or hidden, so their texts survive a
    // change of the count. Captions count from 1: box 3 is 随机4.
    for (int i = 0; i < 10; ++i) {
        Note[i] = kit::named(new MemoEdit, QStringLiteral("Note%1").arg(i));
        PageTexts->addTab(Note[i], i == 0 ? QStringLiteral("发送内容") : QStringLiteral("随机%1").arg(i + 1));
    }
    texts->addWidget(PageTexts, 1);
    body->addLayout(texts, 1);
    v->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnSend = kit::button(QStringLiteral("BtnSend"), QStringLiteral("发送"), this);
    BtnClear = kit::button(QStringLiteral("BtnClear"), QStringLiteral("清空"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    for (QPushButton* b : {BtnSend, BtnClear, BtnClose}) buttons->addWidget(b);
    v->addLayout(buttons);

    connect(CBSJ, &QCheckBox::toggled, this, [this](bool on) {
        SPNumber->setEnabled(on);
        showTexts();
    });
    // Follows each keystroke, so pages appear and vanish while the count is being typed.
    connect(SPNumber, &QLineEdit::textChanged, this, [this] { showTexts(); });
    connect(BtnSend, &QPushButton::clicked, this, &TFrmMsgChuxiao::SendClick);
    connect(BtnClear, &QPushButton::clicked, this, &TFrmMsgChuxiao::ClearClick);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    // Hides the pages not needed at the start; it has to come after both the tabs and the count
    // box exist.
    showTexts();
    PageNumbers->setCurrentIndex(0);
    PageTexts->setCurrentIndex(0);
    resize(820, 520);
}

// Gives the number of texts in use, from 1 to 10. The last valid count is kept in shownTexts_:
// with 5 taken and the box then emptied, the answer stays 5 until a valid count is typed.
int TFrmMsgChuxiao::randomTexts() const
{
    if (!CBSJ->isChecked()) return 1;
    // while the count typed is none the box takes, the pages stay as many as the last it took
    const std::optional<Currency> n = SPNumber->value();
    if (n) shownTexts_ = int(n->units());
    return shownTexts_;
}

// With a count of 3, pages 0 to 2 are visible and 3 to 9 hidden. If page 5 was open, the first
// page is opened instead, so the operator never types into a text that is not sent.
void TFrmMsgChuxiao::showTexts()
{
    const int n = randomTexts();
    PageTexts->setTabText(0, CBSJ->isChecked() ? QStringLiteral("随机1") : QStringLiteral("发送内容"));
    for (int i = 1; i < 10; ++i) PageTexts->setTabVisible(i, i < n);
    if (PageTexts->currentIndex() >= n) PageTexts->setCurrentIndex(0);
}

PromotionInput TFrmMsgChuxiao::input() const
{
    PromotionInput in;
    // The second tab, position 1, is the range; the order of the tabs in the constructor decides
    // which numbers are used.
    in.range = PageNumbers->currentIndex() == 1;
    in.list = MemoHaomaList->toPlainText();
    in.prefix = HaomaQianzui->text();
    in.begin = BeginHao->text();
    in.end = EndHao->text();
    // Texts and captions are added in pairs, so a caption always names the text at the same
    // position. Texts left in hidden pages are not included.
    const int n = randomTexts();
    for (int i = 0; i < n; ++i) {
        in.texts << Note[i]->toPlainText();
        in.captions << PageTexts->tabText(i);
    }
    return in;
}

// Returns the count reported by the queue, or -1 when nothing was queued, be it for a missing
// right, a failed check, a declined question or an error.
int TFrmMsgChuxiao::SendClick()
{
    if (!HasRight(Right::SmsPromotion)) {
        showHint(QStringLiteral("你没有权限进行此操作！"));
        return -1;
    }
    if (!entriesTaken()) return -1;
    const PromotionInput in = input();
    // The numbers are worked out only from input that passed this check, because the range boxes
    // accept any text.
    if (!showStep(checkPromotion(in))) return -1;
    const QStringList numbers = promotionNumbers(in);
    // numbers made from a range go out only when the operator confirms how many they are
    if (in.range && !numbers.isEmpty()
        && !askQuestion(QStringLiteral("将向号码段%1至%2的%3个号码发送促销短信，确定吗？")
                            .arg(numbers.first(), numbers.last())
                            .arg(numbers.size())))
        return -1;
    QVector<QueuedSms> messages;
    for (const QString& number : numbers) {
        // A text is drawn anew for each number. A single text needs no draw; otherwise the result
        // is held within the list, so with 3 texts a draw of 7 would use the last one, position 2.
        const int pick = in.texts.size() > 1 ? qBound(0, draw_(int(in.texts.size())), int(in.texts.size()) - 1) : 0;
        // The text is made per recipient, because promotionText needs the number to replace the
        // （尾号） placeholder.
        messages.append({number, promotionText(in.texts[pick], number), 10, QString()});
    }
    // An empty n means the guarded call itself failed, an n holding a refusal means the queue
    // declined; only the refusal is shown here.
    const auto n = guarded(this, QStringLiteral("BtnSendClick"), [&] { return queuePromotion(Workstation::program(), messages); });
    if (!n) return -1;
    if (!*n) {
        showStep(n->refusal());
        return -1;
    }
    showHint(smstext::Sent);
    return **n;
}

// Empties the numbers and all ten texts, hidden pages included, so no old text returns when the
// count is raised. The check box and the count stay as set.
void TFrmMsgChuxiao::ClearClick()
{
    MemoHaomaList->clear();
    HaomaQianzui->clear();
    BeginHao->clear();
    EndHao->clear();
    for (QPlainTextEdit* e : Note) e->clear();
}

void ShowSmsPromotion(QWidget* parent)
{
    auto* f = new TFrmMsgChuxiao;
    ShowFormModal(f, parent);
}
