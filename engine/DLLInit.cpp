#include "engine/DLLInit.h"

#include "core/IOLibRecordFiles.h"
#include "core/IOLibSignal.h"
#include "core/WinSysNames.h"
#include "engine/DLLVrsn.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace ZeroedMemory {

namespace {
// From two pages up a block is mapped on its own.
constexpr std::size_t MappedFrom = 8192;
} // namespace

void *Take(std::size_t bytes)
{
    if (bytes >= MappedFrom) {
        void *block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        return block;
    }
    if (void *block = std::calloc(bytes ? bytes : 1, 1))
        return block;
    throw std::bad_alloc();
}

void Give(void *block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes >= MappedFrom)
        ::munmap(block, bytes);
    else
        std::free(block);
}

} // namespace ZeroedMemory

namespace DLLInit {

TRef CurrentRef;
TNotes Notes;
TSearch Search;
TWordWheel WordWheel;
TTextArea TextArea;
QString SearchHitText;
std::unique_ptr<TListArea> ListArea;
QByteArray WorkBuffer;
QByteArray ParagraphMap;
TStrongsFlags StrongsFlags;

namespace {

// One past the highest position marked since the marks were last cleared.
int MarkedEnd = 0;

// The state of a search that has not begun, apart from its area.
void ResetSearch()
{
    Search.operator_ = SearchNil;
    Search.head = nullptr;
    Search.q = nullptr;
    MarkRst();
    Search.listcnt = 0;
    DLLVrsn::CurrentWord = {};
}

} // namespace

void InitialDLLInit() { Initial(); }

void Initial()
{
    DLLVrsn::MdsPtr = DLLVrsn::MDSCreate(0);
    CurrentRef = {};
    DLLVrsn::CurrentWord = {};
    Notes = {};
    Search = {};
    WordWheel = {};
    TextArea = {};
    SearchHitText.clear();
    // Zero without a write: a verse touches only the pages its codes need.
    TextArea.verse_data = TZeroedArray<qint32>(VerseArraySize);
    TextArea.Markers = TZeroedArray<char>(VerseArraySize);
    // The search area (a quarter of a megabyte, more for a large module) is
    // made by the first search, at the size its module needs: a process that
    // only reads verses never touches it.
    ListArea.reset();
    StrongsFlags = TStrongsFlags(StrongsFlagTableSize);
    // Kept at its size for callers that write into it; nothing reads it
    // before writing, so its pages are not touched here.
    WorkBuffer = QByteArray(WorkBufferSize, Qt::Uninitialized);
    ParagraphMap.clear();
    Search.markflg = true;
    ResetSearch();
    Search.search_word.clear();
}

void FreeWorkAreas()
{
    ListArea.reset();
    Search.listptr = nullptr;
    WorkBuffer = QByteArray();
    ParagraphMap = QByteArray();
    StrongsFlags = TStrongsFlags();
    TextArea.verse_data = TZeroedArray<qint32>();
    TextArea.Markers = TZeroedArray<char>();
}

void ListInit(int minimumSize)
{
    const size_t size = size_t(qMax(minimumSize, TVerseListSize));
    // Nothing in the area is read before the search writes it: a list is
    // read up to the count written at its start (the first list, at
    // value 0, begins "not loaded"), and a node is cleared when it is taken or loaded. So the
    // area is not filled here; it comes zeroed from its allocator, and a
    // search touches only the pages of the lists and nodes it uses.
    if (!ListArea)
        ListArea = std::make_unique<TListArea>(size);
    // The area grows for a module with more words and stays grown: a search
    // of a smaller module then simply has more room.
    if (ListArea->size() < size)
        ListArea->resize(size);
    Search.listptr = ListArea.get();
    Search.maxlist = int(ListArea->size()) - 1;
    (*ListArea)[0] = -1;
    ResetSearch();
}

void MarkSet(int position)
{
    if (position < 0 || position >= TextArea.Markers.size())
        IOLib::Signal(QStringLiteral("DLLInit:MarkSet - Range check error ") + QString::number(position));
    TextArea.Markers[position] = 1;
    MarkedEnd = std::max(MarkedEnd, position + 1);
    Search.markflg = true;
}

bool MarkTst(int position)
{
    if (position < 0 || position >= TextArea.Markers.size())
        IOLib::Signal(QStringLiteral("DLLInit:MarkTst - Range check error ") + QString::number(position));
    return TextArea.Markers[position] != 0;
}

void MarkRst()
{
    // Only the part that holds marks is cleared: a search clears them for
    // every verse it checks, and the area is far longer than a verse.
    if (Search.markflg) {
        const qsizetype end = qMin<qsizetype>(MarkedEnd, TextArea.Markers.size());
        if (end > 0)
            std::fill(TextArea.Markers.data(), TextArea.Markers.data() + end, '\0');
    }
    MarkedEnd = 0;
    Search.markflg = false;
}

void ParaMInt()
{
    ParagraphMap.clear();
    const QString path = WinSys::ResolveFileName(KyvTypes::HDPath + QStringLiteral("Paragrap.Map"));
    IOLib::TFileCB file = nullptr;
    if (!IOLib::VBOpen(path, IOLib::TIOType::Read, file))
        return;
    QByteArray map(ParagraphMapSize, '\0');
    int count = ParagraphMapSize;
    // A short map keeps zeros past its end: those verses start no paragraph.
    IOLib::GetRec(map.data(), count, file);
    IOLib::VBClose(file);
    ParagraphMap = map;
}

bool IsParagraphStart(int n)
{
    if (ParagraphMap.isEmpty())
        return true;
    if (n < 1 || n > ParagraphMapSize * 8)
        return false;
    const int bit = n - 1;
    return (quint8(ParagraphMap[bit / 8]) & (0x80 >> (bit % 8))) != 0;
}

} // namespace DLLInit
