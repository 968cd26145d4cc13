/*
 * Maps files read-only and keeps one table of these mappings, so that a SIGBUS inside one can be
 * answered instead of ending the program. Map enters a block's address and length in a free slot
 * under the lock. The signal handler searches the table without the lock, lays zero pages over the
 * block it finds and sets the slot's cut flag, which Cut reports. A fault elsewhere goes to the
 * action installed before the guard.
 */
#include "engine/MappedFile.h"

#include <sys/mman.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <utility>

namespace MappedFileGuard {

// The mappings the guard knows: a start of 0 marks a free slot. Read by the
// signal handler, so only atomics; written under the lock.
struct TGuardSlot {
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::size_t> length{0};
    std::atomic<bool> cut{false};
};

constexpr int GuardSlots = 256;
TGuardSlot Guard[GuardSlots];
std::mutex GuardLock;
struct sigaction Previous;
bool Installed = false;

void PassOn(int sig, siginfo_t *info, void *context)
{
    if ((Previous.sa_flags & SA_SIGINFO) != 0 && Previous.sa_sigaction) {
        Previous.sa_sigaction(sig, info, context);
        return;
    }
    // An ignored SIGBUS takes the default path too: merely returning would repeat the faulting
    // read endlessly.
    if ((Previous.sa_flags & SA_SIGINFO) == 0 && Previous.sa_handler != SIG_DFL && Previous.sa_handler != SIG_IGN) {
        Previous.sa_handler(sig);
        return;
    }
    // The default action: the faulting read runs again and stops the
    // program, as it would have without the guard.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGBUS, &fallback, nullptr);
}

extern "C" void OnBusError(int sig, siginfo_t *info, void *context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (TGuardSlot &slot : Guard) {
        const std::uintptr_t start = slot.start.load(std::memory_order_acquire);
        const std::size_t length = slot.length.load(std::memory_order_acquire);
        // The difference cannot wrap once address >= start. With start 0x1000 and length 0x2000,
        // 0x2FFF belongs to the slot and 0x3000 does not.
        if (start == 0 || address < start || address - start >= length)
            continue;
        // Zero pages in the file's place: the read goes on and finds a
        // damaged file instead of stopping the program.
        void *zero = ::mmap(reinterpret_cast<void *>(start), length, PROT_READ,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zero != MAP_FAILED) {
            slot.cut.store(true, std::memory_order_release);
            return;
        }
        break;
    }
    PassOn(sig, info, context);
}

bool InstallGuard()
{
    // Called with GuardLock held. A second installation would store OnBusError itself in Previous,
    // and PassOn would then call it without end.
    if (Installed)
        return true;
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    if (::sigaction(SIGBUS, &action, &Previous) != 0)
        return false;
    Installed = true;
    return true;
}

} // namespace MappedFileGuard

TMappedFile::~TMappedFile() { Unmap(); }

// The block keeps its address, so its slot stays valid and only the index moves; the emptied
// source unmaps nothing.
TMappedFile::TMappedFile(TMappedFile &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      slot_(std::exchange(other.slot_, -1))
{
}

TMappedFile &TMappedFile::operator=(TMappedFile &&other) noexcept
{
    if (this != &other) {
        Unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

bool TMappedFile::Map(int fd, std::size_t size)
{
    // Comes before the lock, because Unmap takes the same non-recursive mutex. The old mapping is
    // gone even when the new one fails.
    Unmap();
    if (fd < 0 || size == 0)
        return false;
    const std::lock_guard<std::mutex> lock(MappedFileGuard::GuardLock);
    if (!MappedFileGuard::InstallGuard())
        return false;
    int free = -1;
    for (int i = 0; i < MappedFileGuard::GuardSlots && free < 0; ++i)
        if (MappedFileGuard::Guard[i].start.load(std::memory_order_relaxed) == 0)
            free = i;
    if (free < 0)
        return false;
    void *block = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (block == MAP_FAILED)
        return false;
    MappedFileGuard::TGuardSlot &slot = MappedFileGuard::Guard[free];
    slot.cut.store(false, std::memory_order_relaxed);
    slot.length.store(size, std::memory_order_release);
    // Start is stored last: a handler that sees it non-zero also sees the length and the cleared
    // cut flag.
    slot.start.store(reinterpret_cast<std::uintptr_t>(block), std::memory_order_release);
    data_ = static_cast<const char *>(block);
    size_ = size;
    slot_ = free;
    return true;
}

void TMappedFile::Unmap()
{
    if (!data_)
        return;
    {
        const std::lock_guard<std::mutex> lock(MappedFileGuard::GuardLock);
        // The slot is freed before munmap; otherwise a new mapping at the same address could be
        // matched by the stale entry and overwritten with zeros.
        MappedFileGuard::Guard[slot_].start.store(0, std::memory_order_release);
        MappedFileGuard::Guard[slot_].length.store(0, std::memory_order_release);
        MappedFileGuard::Guard[slot_].cut.store(false, std::memory_order_release);
    }
    ::munmap(const_cast<char *>(data_), size_);
    data_ = nullptr;
    size_ = 0;
    slot_ = -1;
}

bool TMappedFile::Cut() const { return slot_ >= 0 && MappedFileGuard::Guard[slot_].cut.load(std::memory_order_acquire); }

int TMappedFile::GuardRoom() { return MappedFileGuard::GuardSlots; }
