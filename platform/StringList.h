#pragma once
// TStringList: the class library's list of text lines, each line with an
// optional object value. The program keeps nearly all of its text in these
// lists; the registry of named lists (core/StrngLst.h) creates and frees them.
//
// Semantics follow the class library the program was written against:
//  - the list is unsorted until Sorted is set; a sorted list keeps its order on
//    Add and looks lines up by binary search;
//  - CaseSensitive is false by default, and then IndexOf, Find and Sort ignore
//    case (CompareText below); case-sensitive comparison is ordinal UTF-16;
//  - Text joins every line followed by CR LF; SetText splits at CR LF, CR or LF.
// Indexes are 0-based, as in the class library.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

// Encodings a list is read or written in when nothing else decides.
enum class TTextEncoding {
    Ansi,          // the system's ANSI code page: Windows-1252
    Ascii,         // 7-bit
    Utf8,          // UTF-8, written with its byte-order mark
    Utf16LE,       // "Unicode" of the class library
    Utf16BE,
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
public:
    using CompareFn = std::function<int(const TStringList &, int, int)>;

    TStringList() = default;
    TStringList(const TStringList &) = delete;
    TStringList &operator=(const TStringList &) = delete;
    virtual ~TStringList() = default;

    // The named case-insensitive order of lists "as the class library sorts
    // them": Unicode case folding, then ordinal comparison. Never the locale.
    static int CompareText(const QString &a, const QString &b);
    // Ordinal UTF-16 order.
    static int CompareStr(const QString &a, const QString &b);
    // The comparison this list uses (CaseSensitive decides).
    int CompareStrings(const QString &a, const QString &b) const;

    int Count() const { return int(lines_.size()); }
    bool IsEmpty() const { return lines_.empty(); }
    int Capacity() const { return capacity_; }
    void SetCapacity(int capacity);

    const QString &operator[](int index) const;
    const QString &Strings(int index) const { return (*this)[index]; }
    void Put(int index, const QString &line);
    qintptr Objects(int index) const;
    void PutObject(int index, qintptr object);

    // Adds at the end, or at the sorted place when Sorted; the index of the
    // line, or -1 when a duplicate was ignored. Throws std::runtime_error for
    // dupError.
    int Add(const QString &line);
    int AddObject(const QString &line, qintptr object);
    void AddStrings(const TStringList &other);
    void AddStrings(const QStringList &other);
    void Append(const QString &line) { Add(line); }
    void Insert(int index, const QString &line);
    void InsertObject(int index, const QString &line, qintptr object);
    void Delete(int index);
    void Clear();
    void Exchange(int a, int b);
    void Move(int from, int to);
    void Assign(const TStringList &other);   // lines, objects and settings

    int IndexOf(const QString &line) const;
    int IndexOfObject(qintptr object) const;
    // Binary search of a sorted list: true when found; Index is the place
    // where the line is or would be inserted.
    bool Find(const QString &line, int &index) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    TTextEncoding DefaultEncoding() const { return defaultEncoding_; }
    void SetDefaultEncoding(TTextEncoding encoding) { defaultEncoding_ = encoding; }

    void Sort();
    // Stable sort by a comparison of two indexes of this list.
    void CustomSort(const CompareFn &compare);

    QString Text() const;                 // every line followed by CR LF
    void SetText(const QString &text);    // replaces the lines
    QStringList ToQStringList() const;
    void SetLines(const QStringList &lines);   // replaces lines, objects 0

    // "Name=Value" lines.
    QString Names(int index) const;
    QString ValueFromIndex(int index) const;
    QString Values(const QString &name) const;
    int IndexOfName(const QString &name) const;

    void BeginUpdate() {}
    void EndUpdate() {}

private:
    struct Item {
        QString line;
        qintptr object = 0;
    };
    void CheckIndex(int index, const char *where) const;
    int InsertSorted(const QString &line, qintptr object);

    std::vector<Item> lines_;
    int capacity_ = 0;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
    TTextEncoding defaultEncoding_ = TTextEncoding::Ansi;
};
