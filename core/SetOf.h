#pragma once
// A small set of enumeration values, the way the program's options and
// records hold them: each member is one bit, numbered by the value's ordinal.
// Files store such sets as their raw bits, so ToBits/FromBits are exact.
#include <cstdint>
#include <initializer_list>

template <typename E, int Count>
class TSetOf {
    static_assert(Count > 0 && Count <= 64, "a set holds at most 64 members");

public:
    constexpr TSetOf() = default;
    constexpr TSetOf(std::initializer_list<E> members)
    {
        for (E m : members)
            Include(m);
    }

    static constexpr TSetOf FromBits(uint64_t bits)
    {
        TSetOf s;
        s.bits_ = bits & AllBits();
        return s;
    }
    constexpr uint64_t ToBits() const { return bits_; }

    constexpr bool Contains(E m) const { return (bits_ >> Ordinal(m)) & 1u; }
    constexpr TSetOf &Include(E m)
    {
        bits_ |= uint64_t(1) << Ordinal(m);
        return *this;
    }
    constexpr TSetOf &Exclude(E m)
    {
        bits_ &= ~(uint64_t(1) << Ordinal(m));
        return *this;
    }
    constexpr TSetOf &Set(E m, bool on) { return on ? Include(m) : Exclude(m); }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr void Clear() { bits_ = 0; }

    constexpr TSetOf operator|(TSetOf o) const { return FromBits(bits_ | o.bits_); }
    constexpr TSetOf operator&(TSetOf o) const { return FromBits(bits_ & o.bits_); }
    constexpr TSetOf operator-(TSetOf o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr bool operator==(const TSetOf &) const = default;

private:
    static constexpr int Ordinal(E m) { return static_cast<int>(m); }
    static constexpr uint64_t AllBits() { return Count == 64 ? ~uint64_t(0) : (uint64_t(1) << Count) - 1; }

    uint64_t bits_ = 0;
};
