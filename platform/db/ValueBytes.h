// A buffer of bytes appended to where there is room, without a call a value, and the room
// asked for not cleared before it is written: a statement's values (Connection), a list of
// rows written as text (SqlRows).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

class ValueBytes {
public:
    ValueBytes() = default;
    ValueBytes(const ValueBytes& o) { append(o.data(), o.size()); }
    ValueBytes& operator=(const ValueBytes& o)
    {
        if (this != &o) {
            size_ = 0;
            append(o.data(), o.size());
        }
        return *this;
    }
    ValueBytes(ValueBytes&& o) noexcept : bytes_(std::move(o.bytes_)), size_(o.size_), room_(o.room_) { o.size_ = o.room_ = 0; }
    ValueBytes& operator=(ValueBytes&& o) noexcept
    {
        bytes_ = std::move(o.bytes_);
        size_ = o.size_;
        room_ = o.room_;
        o.size_ = o.room_ = 0;
        return *this;
    }
    size_t size() const { return size_; }
    char* data() { return bytes_.get(); }
    const char* data() const { return bytes_.get(); }
    void reserve(size_t n)
    {
        if (n > room_) grow(n);
    }
    // n more bytes at the end, to be written by the caller: where they start
    char* extend(size_t n)
    {
        if (n > room_ - size_) grow(std::max({size_ + n, room_ * 2, size_t(256)}));
        char* at = bytes_.get() + size_;
        size_ += n;
        return at;
    }
    // the bytes from n on dropped again (what extend gave beyond what was written)
    void truncate(size_t n) { size_ = std::min(size_, n); }
    void append(const char* data, size_t n)
    {
        if (n) std::memcpy(extend(n), data, n);
    }
    void push_back(char c) { *extend(1) = c; }

private:
    void grow(size_t n)
    {
        std::unique_ptr<char[]> more(new char[n]);
        if (size_) std::memcpy(more.get(), bytes_.get(), size_);
        bytes_ = std::move(more);
        room_ = n;
    }
    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0, room_ = 0;
};

