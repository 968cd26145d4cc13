#pragma once
// An allocator for the large tables of a text box (the token table of a long
// slice holds megabytes). Large blocks are aligned to 2 MiB and offered to the
// kernel as huge pages, so the first layout of a new box does not pay a page
// fault for every 4 KiB it writes.
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

template <typename T>
struct TLargeTableAllocator {
    using value_type = T;
    static constexpr std::size_t HugePage = std::size_t(2) << 20;

    TLargeTableAllocator() = default;
    template <typename U>
    TLargeTableAllocator(const TLargeTableAllocator<U> &) {}

    T *allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < HugePage) {
            if (void *p = std::malloc(bytes))
                return static_cast<T *>(p);
            throw std::bad_alloc();
        }
        const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
        void *p = std::aligned_alloc(HugePage, rounded);
        if (!p)
            throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(p, rounded, MADV_HUGEPAGE);
#endif
        return static_cast<T *>(p);
    }
    void deallocate(T *p, std::size_t) { std::free(p); }

    template <typename U>
    bool operator==(const TLargeTableAllocator<U> &) const { return true; }
};
