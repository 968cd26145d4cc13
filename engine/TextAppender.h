#pragma once
// Appending many short pieces of text: a verse is built from a few dozen
// pieces, and QString's own append (which checks for sharing and for pieces
// that lie inside the string itself on every call) costs more than the
// copying. Both buffers here append with a plain copy after one room check.
#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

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
        std::copy_n(s.utf16(), s.size(), chars_.data() + size_);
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
        std::copy_n(s.utf16(), s.size(), data_ + size_);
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
