#pragma once
// Appending many short pieces of text: a verse is built from a few dozen
// pieces, and QString's own append (which checks for sharing and for pieces
// that lie inside the string itself on every call) costs more than the
// copying. Both buffers here append with a plain copy after one room check.
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <vector>

namespace TextAppender {

// Copies N characters. Most pieces are a few characters long: they are moved
// as two overlapping blocks of a fixed size, which needs no call to the
// library's general copy.
inline void CopyChars(char16_t *to, const char16_t *from, qsizetype n)
{
    auto blocks = [to, from, n](auto block) {
        constexpr qsizetype width = qsizetype(sizeof(block) / sizeof(char16_t));
        decltype(block) head, tail;
        std::memcpy(&head, from, sizeof(block));
        std::memcpy(&tail, from + n - width, sizeof(block));
        std::memcpy(to, &head, sizeof(block));
        std::memcpy(to + n - width, &tail, sizeof(block));
    };
    if (n >= 4 && n <= 8)
        blocks(quint64());
    else if (n >= 2 && n < 4)
        blocks(quint32());
    else if (n == 1)
        *to = *from;
    else if (n > 8)
        std::memcpy(to, from, size_t(n) * sizeof(char16_t));
}

// N in decimal, as QString::number writes it, at the end of a small buffer.
class TDecimal {
public:
    explicit TDecimal(int n)
    {
        qint64 value = n;
        const bool negative = value < 0;
        if (negative)
            value = -value;
        do {
            digits_[--first_] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value > 0);
        if (negative)
            digits_[--first_] = u'-';
    }
    const char16_t *begin() const { return digits_ + first_; }
    const char16_t *end() const { return digits_ + Capacity; }
    qsizetype size() const { return Capacity - first_; }

private:
    static constexpr int Capacity = 12;
    char16_t digits_[Capacity];
    int first_ = Capacity;
};

} // namespace TextAppender

// A reusable piece of text (one word group): kept between uses so that it
// needs no new memory once it has grown to the longest group.
class TTextPiece {
public:
    void Clear() { size_ = 0; }
    bool IsEmpty() const { return size_ == 0; }
    qsizetype Size() const { return size_; }
    QChar At(qsizetype i) const { return QChar(chars_[size_t(i)]); }
    QStringView View() const { return QStringView(chars_.data(), size_); }
    // The characters, for changing in place.
    char16_t *Begin() { return chars_.data(); }
    char16_t *End() { return chars_.data() + size_; }

    void Append(QStringView s)
    {
        Room(s.size());
        TextAppender::CopyChars(chars_.data() + size_, s.utf16(), s.size());
        size_ += s.size();
    }
    void Append(QChar c)
    {
        Room(1);
        chars_[size_t(size_++)] = c.unicode();
    }
    void Assign(QStringView s)
    {
        size_ = 0;
        Append(s);
    }

private:
    void Room(qsizetype more)
    {
        if (size_ + more > capacity_) [[unlikely]] {
            capacity_ = std::max(size_ + more, 2 * capacity_ + 64);
            chars_.resize(size_t(capacity_));
        }
    }

    std::vector<char16_t> chars_;
    qsizetype capacity_ = 0;   // chars_.size()
    qsizetype size_ = 0;
};

// Appends to a QString through a pointer of its own: the string is given room
// first and cut to the length written when the appender goes.
class TTextAppender {
public:
    TTextAppender(QString &text, qsizetype room) : text_(text), size_(text.size()) { Grow(room); }
    ~TTextAppender() { text_.resize(size_); }
    TTextAppender(const TTextAppender &) = delete;
    TTextAppender &operator=(const TTextAppender &) = delete;

    bool IsEmpty() const { return size_ == 0; }
    QChar Back() const { return QChar(data_[size_ - 1]); }

    void Append(QStringView s)
    {
        if (s.size() > capacity_ - size_)
            Grow(s.size());
        TextAppender::CopyChars(data_ + size_, s.utf16(), s.size());
        size_ += s.size();
    }
    void Append(QChar c)
    {
        if (size_ == capacity_)
            Grow(1);
        data_[size_++] = c.unicode();
    }

private:
    void Grow(qsizetype more)
    {
        capacity_ = std::max(size_ + more, 2 * capacity_);
        text_.resize(capacity_);
        data_ = reinterpret_cast<char16_t *>(text_.data());
    }

    QString &text_;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
    char16_t *data_ = nullptr;
};
