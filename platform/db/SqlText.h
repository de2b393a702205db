// Statement texts made once for each shape they take. A step sends the same few texts again
// and again (a kind's columns, so many lines, so many goods): built once, a text is handed
// out as the same text object every time, which the connection then finds by where its
// characters lie instead of reading them (Connection::run).
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Whether two texts are the same: the same text object as a rule, else compared.
inline bool sameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

inline bool sameTexts(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameText(a[i], b[i])) return false;
    return true;
}

// The texts made for the shapes met so far (Shape: what decides the text, with ==), at most
// a few dozen: a kind's statements take few shapes. Keep one per thread (thread_local).
template <class Shape>
class SqlTextMemo {
public:
    // The text of shape, made by make(shape) the first time.
    template <class Make>
    QString text(const Shape& shape, Make make)
    {
        for (const auto& [s, t] : made_)
            if (s == shape) return t;
        if (made_.size() >= kLimit) made_.clear();
        made_.emplace_back(shape, make(shape));
        return made_.back().second;
    }

private:
    static constexpr size_t kLimit = 64;
    std::vector<std::pair<Shape, QString>> made_;
};
