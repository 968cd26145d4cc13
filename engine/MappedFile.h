#pragma once
// A module's index files read through a read-only mapping instead of a copy:
// a process touches only the pages of the file that it reads, and the pages
// come from the file cache without a copy into fresh memory.
//
// Another program may shorten a file while it is mapped; a read of a page past
// the file's new end would then stop the program (SIGBUS). A guard catches
// that fault for every mapping made here: the whole mapping is replaced by
// zero pages, which the reader sees as a damaged file, and the mapping is
// marked cut so that the reader can say so.
#include <QByteArrayView>

#include <cstddef>

class TMappedFile {
public:
    TMappedFile() = default;
    ~TMappedFile();
    TMappedFile(TMappedFile &&other) noexcept;
    TMappedFile &operator=(TMappedFile &&other) noexcept;
    TMappedFile(const TMappedFile &) = delete;
    TMappedFile &operator=(const TMappedFile &) = delete;

    // Maps the first Size bytes of the open file Fd. False (nothing mapped)
    // when the file cannot be mapped or the guard has no room for another
    // mapping: the caller then reads the file as before.
    bool Map(int fd, std::size_t size);
    void Unmap();

    const char *Data() const { return data_; }
    std::size_t Size() const { return size_; }
    QByteArrayView Bytes() const { return {data_, qsizetype(size_)}; }
    bool IsMapped() const { return data_ != nullptr; }
    // True once a read met the end of a file shortened under the mapping;
    // the mapping then reads as zeros.
    bool Cut() const;

    // How many mappings the guard holds at most.
    static int GuardRoom();

private:
    const char *data_ = nullptr;
    std::size_t size_ = 0;
    int slot_ = -1;
};
