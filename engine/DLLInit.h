#pragma once
// The engine's work areas (unit DLLInit): one program-wide set shared by every
// reader: the reference state, the word last looked up, the note and search
// states, the verse code and mark arrays with the token work area, the list
// area shared by the search engine and the crush coder, the work buffer, the
// Strong's flag table, the paragraph map, the search-hit text and the word
// wheel. InitialDLLInit sets them up once at start-up, KyvInit loads the
// paragraph map and KyvEnd frees them.
#include "core/KyvTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Zeroed memory for the work areas: a block of a few pages or more is mapped
// fresh from the system (its pages are zero and stay untouched until written;
// the C library's calloc clears a block it carves from its heap, touching
// every page), a smaller one comes from calloc.
namespace ZeroedMemory {
void *Take(std::size_t bytes);
// BYTES is the size Take was given.
void Give(void *block, std::size_t bytes) noexcept;
}

// Memory that comes zeroed from the allocator: elements made without a value
// keep that zero, so the pages of an area that nothing writes are never
// touched.
template <class T>
struct TZeroedAllocator {
    using value_type = T;
    TZeroedAllocator() = default;
    template <class U>
    TZeroedAllocator(const TZeroedAllocator<U> &) noexcept {}
    T *allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T *>(ZeroedMemory::Take(n * sizeof(T)));
    }
    void deallocate(T *p, std::size_t n) noexcept { ZeroedMemory::Give(p, n * sizeof(T)); }
    template <class U>
    void construct(U *) noexcept {}
    template <class U, class... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const TZeroedAllocator<U> &) const noexcept { return true; }
};

// The list area's values.
using TListArea = std::vector<qint32, TZeroedAllocator<qint32>>;

// An array of values that starts at zero without touching its pages: made at
// a size, its values are calloc's zero; grown, the new values are zero too
// (written only where the room was already there and may hold old values).
// Sizes and positions are signed, as in the rest of the engine.
template <class T>
class TZeroedArray : private std::vector<T, TZeroedAllocator<T>> {
    using Base = std::vector<T, TZeroedAllocator<T>>;

public:
    TZeroedArray() = default;
    explicit TZeroedArray(qsizetype size) : Base(std::size_t(size)) {}

    qsizetype size() const noexcept { return qsizetype(Base::size()); }
    bool isEmpty() const noexcept { return Base::empty(); }
    T *data() noexcept { return Base::data(); }
    const T *data() const noexcept { return Base::data(); }
    const T *constData() const noexcept { return Base::data(); }
    T &operator[](qsizetype i) { return Base::operator[](std::size_t(i)); }
    const T &operator[](qsizetype i) const { return Base::operator[](std::size_t(i)); }
    // The value at I, or zero outside the array.
    const T &at(qsizetype i) const { return (*this)[i]; }
    T value(qsizetype i) const { return i >= 0 && i < size() ? (*this)[i] : T(); }
    void clear() noexcept { Base::clear(); }
    // A copy of LENGTH values from POS (all to the end when LENGTH is
    // negative), kept inside the array.
    QList<T> mid(qsizetype pos, qsizetype length = -1) const
    {
        const qsizetype n = size();
        if (pos > n)
            return {};
        if (pos < 0) {
            if (length >= 0 && length + pos <= 0)
                return {};
            length = length < 0 || length + pos >= n ? n : length + pos;
            pos = 0;
        } else if (length < 0 || length > n - pos) {
            length = n - pos;
        }
        return QList<T>(constData() + pos, constData() + pos + length);
    }

    // New values are zero.
    void resize(qsizetype size)
    {
        const std::size_t old = Base::size();
        const std::size_t wanted = std::size_t(qMax<qsizetype>(size, 0));
        if (wanted > old && wanted <= Base::capacity())
            Base::resize(wanted, T());   // room already there: written
        else
            Base::resize(wanted);        // fresh room from calloc, or a shrink
    }
    // New values are VALUE.
    void resize(qsizetype size, const T &value) { Base::resize(std::size_t(qMax<qsizetype>(size, 0)), value); }
    void fill(const T &value) { std::fill(Base::begin(), Base::end(), value); }
};

// The engine's one decoded reference.
struct TRef {
    qint32 verse_no = 0;
    qint32 book = 0;      // 0-based book index
    qint32 chapter = 0;
    qint32 verse = 0;
    QString title;
};

struct TNoteMap;
using TNoteMapPtr = TNoteMap *;

// The engine's note-file record.
struct TNotes {
    qint32 NoteLow = 0;
    qint32 NoteHigh = 0;
    QString notekey;
    QString notefile;
    QList<TNoteMapPtr> notemap;
    QString exec_path;
};

enum TOperator : quint8 { SearchNil, SearchAnd, SearchOr, SearchNot, SearchProximity };
enum TSearchStrong : quint8 { sxNo, sxYes, sxImplied };

struct TWords;
using TWordsPtr = TWords *;

// The state of the one search.
struct TSearch {
    qint32 maxlist = 0;
    TOperator operator_ = SearchNil;
    std::array<qint32, 2> range{};     // lowest and highest verse
    bool SearchForPhrase = false;
    bool searchopt = false;
    qint32 span = 0;
    qint32 srchposn = 0;
    TWordsPtr head = nullptr;
    TWordsPtr q = nullptr;
    TListArea *listptr = nullptr;
    bool markflg = false;              // some verse mark is set
    qint32 listcnt = 0;
    TSearchStrong searchstrongs = sxNo;
    QString search_word;
    QString searchString;
};

// The word-wheel state (10 bytes).
struct TWordWheel {
    std::array<quint8, 10> Bytes{};
};

constexpr int VerseArraySize = 32768;

// The codes of the verse being decoded (element 0 the count).
using TVerseCodes = TZeroedArray<qint32>;
constexpr int TokenWorkSize = 2048;

// The verse being decoded: its word codes (element 0 the count), one mark per
// position, and the block of Tokens.Dat last read.
struct TTextArea {
    TVerseCodes verse_data;
    TZeroedArray<char> Markers;
    std::array<char, TokenWorkSize> TokenWork{};
};

constexpr int WorkBufferSize = 44001;
constexpr int ParagraphMapSize = 3888;
constexpr int StrongsFlagTableSize = 15010;

// The Strong's flag table: the last number given of each language, then one
// flag a number.
using TStrongsFlags = TZeroedArray<char>;

namespace DLLInit {

extern TRef CurrentRef;
extern TNotes Notes;
extern TSearch Search;
extern TWordWheel WordWheel;
extern TTextArea TextArea;
extern QString SearchHitText;
// The list area: 32-bit values, at least 62205 of them (ListInit makes room
// for the current module's words); null before start-up and after the end.
extern std::unique_ptr<TListArea> ListArea;
extern QByteArray WorkBuffer;       // 44001 bytes
extern QByteArray ParagraphMap;     // 3888 bytes, or empty when none was loaded
extern TStrongsFlags StrongsFlags;  // 15010 bytes

// Sets up the work areas and an open-module record for catalogue handle 0,
// which becomes the current module.
void InitialDLLInit();
void Initial();
// Frees the areas (engine end): the list area, the work buffer, the
// paragraph map, the Strong's flag table and the verse arrays.
void FreeWorkAreas();

// Resets the list area and the search state; the area holds at least
// MinimumSize values (never fewer than TVerseListSize).
void ListInit(int minimumSize = TVerseListSize);

void MarkSet(int position);
// A position outside the array raises SystemError (range error).
bool MarkTst(int position);
void MarkRst();

// Loads the program folder's "Paragrap.Map"; without it the map stays empty
// and every verse starts a paragraph.
void ParaMInt();
// True when verse N (commentary numbering, from 1) starts a paragraph.
bool IsParagraphStart(int n);

} // namespace DLLInit
