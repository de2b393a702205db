#include "TextBound.h"

#include "MemoEdit.h"
#include "core/Characters.h"
#include "db/Connection.h"
#include "db/SqlResult.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace kit {

namespace {

// A line box's bound in characters. An edit that leaves the text longer takes back what it
// put in before the caret (where typing, a paste or an input method puts it), whole characters
// at a time; a text set by the program past the bound keeps its first characters. A validator
// the box had before goes on judging what is left.
class CharacterBound : public QValidator {
public:
    CharacterBound(int length, QLineEdit* box) : QValidator(box), length_(length), before_(box->validator()) {}
    void setLength(int length) { length_ = length; }
    int length() const { return length_; }
    const QValidator* before() const { return before_; }

    State validate(QString& text, int& pos) const override
    {
        qsizetype excess = characterCount(text) - length_;
        if (excess > 0) {
            const qsizetype end = qBound(qsizetype(0), qsizetype(pos), text.size());
            qsizetype start = end;
            for (; excess > 0 && start > 0; --excess) start = characterBefore(text, start);
            text.remove(start, end - start);
            pos = int(start);
            if (excess > 0) {
                text = firstCharacters(text, length_);
                pos = std::min(pos, int(text.size()));
            }
        }
        return before_ ? before_->validate(text, pos) : Acceptable;
    }
    void fixup(QString& text) const override
    {
        if (before_) before_->fixup(text);
    }

private:
    int length_;
    QPointer<const QValidator> before_;
};

QLineEdit* lineOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line;
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    return nullptr;
}

} // namespace

int columnLength(const QString& table, const QString& column)
{
    static QHash<QString, int> known;
    const QString key = table.toLower() + QLatin1Char('.') + column.toLower();
    if (const auto it = known.constFind(key); it != known.constEnd()) return *it;
    if (!Connection::hasMain()) return 0;
    int length = 0;
    try {
        SqlResult r = Connection::main().run(
            QStringLiteral("select character_maximum_length from information_schema.columns "
                           "where lower(table_name) = :t and lower(column_name) = :c "
                           "and table_schema not in ('pg_catalog', 'information_schema') limit 1"),
            {{QStringLiteral(":t"), table.toLower()}, {QStringLiteral(":c"), column.toLower()}});
        if (r.next() && !r.value(0).isNull()) length = r.value(0).toInt();
    } catch (...) {
        return 0;   // unbounded, and asked again next time
    }
    known.insert(key, length);
    return length;
}

void boundTo(QWidget* box, int length)
{
    if (!box) return;
    if (QLineEdit* line = lineOf(box)) {
        // the toolkit's own maximum counts units and would cut a character in two first
        line->setMaxLength(32767);
        auto* bound = dynamic_cast<CharacterBound*>(const_cast<QValidator*>(line->validator()));
        if (bound && length > 0) {
            bound->setLength(length);   // a binder bounds its boxes again at every load
        } else if (bound) {
            line->setValidator(bound->before());
            delete bound;
        } else if (length > 0) {
            line->setValidator(new CharacterBound(length, line));
        }
    } else if (auto* memo = qobject_cast<MemoEdit*>(box)) {
        memo->setMaxLength(length);
    }
}

int boundOf(const QWidget* box)
{
    if (auto* memo = qobject_cast<const MemoEdit*>(box)) return memo->maxLength();
    const QLineEdit* line = lineOf(const_cast<QWidget*>(box));
    const auto* bound = line ? dynamic_cast<const CharacterBound*>(line->validator()) : nullptr;
    return bound ? bound->length() : 0;
}

void boundByColumn(QWidget* box, const QString& table, const QString& column) { boundTo(box, columnLength(table, column)); }

} // namespace kit
