// A line's few own fields by name (a sales line's list price and discount, a transfer's in
// state and in price): a short list kept in the order the fields were first given, one value
// a name (the same name given again replaces its value). A line has two or three of them and
// is typed one at a time, so a list read from the front does what a hash did at a fraction
// of the work.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <QVarLengthArray>
#include <initializer_list>
#include <utility>

namespace stock {

class LineFields {
public:
    using Entry = std::pair<QString, QVariant>;

    // An entry as a hash's iterator shows it.
    class const_iterator {
    public:
        explicit const_iterator(const Entry* at) : at_(at) {}
        const QString& key() const { return at_->first; }
        const QVariant& value() const { return at_->second; }
        const_iterator& operator++()
        {
            ++at_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }
        bool operator!=(const const_iterator& o) const { return at_ != o.at_; }

    private:
        const Entry* at_;
    };

    LineFields() = default;
    LineFields(std::initializer_list<Entry> entries)
    {
        for (const Entry& e : entries) insert(e.first, e.second);
    }
    // from a hash, in the hash's order
    LineFields(const QVariantHash& hash)   // NOLINT: taken where a hash was given before
    {
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) insert(it.key(), it.value());
    }

    void insert(const QString& name, const QVariant& value)
    {
        for (Entry& e : entries_)
            if (e.first == name) {
                e.second = value;
                return;
            }
        entries_.push_back({name, value});
    }
    bool contains(const QString& name) const { return find(name) != nullptr; }
    QVariant value(const QString& name) const
    {
        const Entry* e = find(name);
        return e ? e->second : QVariant();
    }
    bool isEmpty() const { return entries_.isEmpty(); }
    qsizetype size() const { return entries_.size(); }

    const_iterator begin() const { return const_iterator(entries_.cbegin()); }
    const_iterator end() const { return const_iterator(entries_.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    const Entry* find(const QString& name) const
    {
        for (const Entry& e : entries_)
            if (e.first == name) return &e;
        return nullptr;
    }

    QVarLengthArray<Entry, 4> entries_;
};

} // namespace stock
