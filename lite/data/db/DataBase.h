#pragma once
// One open compiled module: its version record, its three block indexes, its
// word list and word cache, and its verse text, read as the reader's internal
// text. Opened by path (names found whatever their letter case).
#include "lite/data/db/Unicode.h"
#include "lite/data/db/DBIndexRead.h"
#include "lite/data/db/DBTextOpt.h"
#include "lite/data/db/DBVersion.h"
#include "lite/data/core/Global.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>

// A module's text file found damaged as it is read (a verse that lies past
// the file's end, a code beyond the module's word list): the module's fault,
// not the reader's. It carries no box of its own; the catalogue reports it
// once and leaves the module out. Cause names the file and what is wrong.
class TModuleDamaged : public SystemError {
public:
    TModuleDamaged(const QString &module, const QString &cause)
        : SystemError(QStringLiteral("KyvLite Module Damaged"), cause), Module(module)
    {
    }
    QString Module;
};

class TDataBase {
public:
    // Every database is in the reader's list from construction to destruction.
    TDataBase();
    ~TDataBase();
    TDataBase(const TDataBase &) = delete;
    TDataBase &operator=(const TDataBase &) = delete;

    // False with a message naming the file when a needed file is damaged. A
    // text note set (its record says so) opens with its record and its note
    // map only. A missing file, or a text file that its index reaches past,
    // is refused without a box: Damage names the file and what is wrong.
    bool Open(const QString &path);
    QString Damage;

    // The token vector of verse N (element 0 the count), hidden tokens removed.
    QList<qint32> GetBinaryTextVectorForVerse(int n);
    QString GetTextForVerseFromBinaryVector(const QList<qint32> &vector, int n);
    QString GetVerseText(int n);
    QString ReadToken(int token, int n);
    // Note or entry N (-1 counts as 0) as internal text: a fast-index file
    // when there is one, else the compiled entry or the text note. The last
    // note read is kept.
    QString GetTextForNote(int n);
    // The module's folder and a line end: the value of error texts.
    QString ToString() const;

    // The word-code classes: hot slots below FirstNormalHotToken are
    // punctuation (those with a leading blank are converted in place);
    // codes of Tokens.Dat from FirstNormalToken to LastNormalToken are words.
    void SetLimitsForNormalTokens();

    // Occurrence lists (element 0 the count, numbers ascending) cut to the
    // selected range. A Strong's number keeps its Old Testament occurrences
    // for Hebrew, its New Testament ones for Greek. A list that is damaged or
    // lies outside Xref.Dat is an error naming the file.
    QList<qint32> GetVersesForWord(int word);
    QList<qint32> GetVersesForStrongsNumber(int number, bool hebrew);
    // The search key of a word code (the word as LookupTokenSetup makes it),
    // kept by code from the first search on.
    const QString &SearchKey(int code);
    // A normal word's text as Tokens.Dat keeps it, its first letter raised
    // unless a capital stands after it, kept by code: the word list is sorted
    // by these texts (ordinal order), not by the search keys.
    const QString &StoredWord(int code);

    // Verse arithmetic: books count from 0, chapters and verses from 1.
    enum TPassageFormat { pfVerse, pfChapterVerse, pfStandardAbbreviation, pfVersionAbbreviation,
                          pfStandardBookname, pfVersionBookname };
    int BookChapterVerseToVerseNumber(int book, int chapter, int verse, bool singleChapterRule) const;
    bool VerseNumberToBookChapterVerse(int n, int &book, int &chapter, int &verse) const;
    QString VerseNumberToPassage(int n, TPassageFormat format, bool highlight) const;
    int PassageToVerseNumber(const QString &text) const;
    int GetBookId(const QString &name) const;
    int LastChapterInBook(int book) const;
    int LastVerseInChapter(int book, int chapter) const;
    bool IsSingleChapterBook(int book) const;
    bool IsValidVerseNumber(int n) const;

    QString Path;
    // Given by the catalogue that opened it (0 and empty when opened by path).
    qint32 FDBHandle = 0;
    QString FDBModuleAbr;
    DBVersion::TDBVersion Version;
    // The note map: one bit per note, most significant bit first; empty when none.
    QByteArray IndexMap;
    TDBIndexRead TextNdx, XrefNdx, XrefNdxs;
    TDBTextOpt TextOpt;
    QByteArray Text, Tokens, Xref;
    // The verses searches and occurrence lists are cut to.
    int FSelectLowVerseRange = 1;
    int FSelectHighVerseRange = 31102;
    bool FIncludeStrongsNumbers = true;
    bool FIncludeFootnotes = true;
    bool FIncludeAlternateReadings = true;
    // True when a Bible text's view, as last set, differs from the reader-wide
    // view in something this module has (footnotes, Strong's numbers,
    // alternate readings): its text would read differently now.
    bool TestDBAttributes() const;
    int FirstNormalHotToken = 0;
    int FirstNormalToken = 0;
    int LastNormalToken = 0;

private:
    // The codes of verse N into Vector (element 0 the count), hidden codes removed.
    void ReadVerseCodes(int n, QList<qint32> &vector);
    void Expand(const QByteArray &bytes, int entry, QList<qint32> &vector);
    void PurgeText(QList<qint32> &vector) const;
    [[noreturn]] void TextDamaged(const QString &cause) const;
    QString ReadWordFromTokensFile(int word);
    QString FormatStrongsNumber(int s, int n) const;
    QString SetTokenCase(const QString &text) const;
    int BuildToken(const QList<qint32> &vector, int start, std::u16string &word, int n);
    QString PrepareToken(const QString &text, bool &trailingBlank) const;
    bool IsNoteTypeVersion() const;

    void LoadIndexMap();
    QList<qint32> ReadOccurrences(qint64 offset, int length);
    QList<QString> searchKeys_;
    QList<QString> storedWords_;
    // A word code's display text, decoded (ReadToken) and prepared
    // (PrepareToken) once per module and kept by code; Strong's codes, which
    // depend on the verse, are made afresh each time.
    struct TPreparedToken {
        QString decoded;
        QString text;
        QString rest; // a punctuation token's text after its two class characters, U+001B as a blank
        bool trailingBlank = false;
        bool needsWork = false; // a word with "#" or a leading U+001B
        bool plain = false;     // letters and digits only: the finishing leaves it as it is
        bool ready = false;
    };
    inline const TPreparedToken &PreparedToken(int token, int n);
    const TPreparedToken &PrepareNewToken(int token, int n);
    // The typographic conversion and markup codes of a finished word: the
    // word itself, or the text kept for it (good while the database lives).
    Unicode::TSequenceRows SequenceRows() const;
    std::u16string_view FinishWord(std::u16string_view word);

    QList<TPreparedToken> prepared_;
    TPreparedToken preparedStrongs_;
    std::u16string verseBuffer_;
    std::u16string wordBuffer_;
    QList<qint32> verseCodes_;
    // The word BuildToken made joins plain prepared texts only.
    bool wordPlain_ = false;
    bool strongsFlag_ = false;
    qint64 strongsBase_ = 0;
    // Finished words by the word BuildToken made, looked up by view.
    struct TWordHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view word) const noexcept { return std::hash<std::u16string_view>{}(word); }
    };
    std::unordered_map<std::u16string, std::u16string, TWordHash, std::equal_to<>> finishedWords_;

    int tokenIndex_ = -1;
    QString previousToken_;
    int previousNoteNmbr_ = -2;
    QString previousNoteText_;
};

namespace DB {

TDataBase *DatabaseCreate();
// Frees Database and clears the pointer.
void DatabaseClose(TDataBase *&database);
// Closes every database of the list, the last first.
void DatabaseCloseAll();
// At the end of the run: each database still open is reported ("DB object not
// freed: " and its folder) and closed, the last first. True when any was.
bool DBMemoryLeakCheck();
// The databases in the list now.
int DatabaseCount();
// Unit start: the version tables. The list of open databases and the
// readers' buffers are made when first used.
void Initialize();
// Unit end: the leak check, then the file layer's end.
void Finalize();

} // namespace DB

namespace DBRead {

// One stored occurrence list: steps of 1 to 127 from the number before, and
// absolute numbers whose first byte has bit 7 set (two bytes long, three when
// the module has more than 32767 verses). Every number must lie in
// 1..TotalVerses. Errors name File.
void ExpandList(const QByteArray &bytes, int totalVerses, const QString &file, QList<qint32> &list);
// Only the entries before FirstNT (Hebrew) or from FirstNT on (Greek).
void PurgeVerses(QList<qint32> &list, int firstNT, bool hebrew);
// Only the entries from Low to High, unless the range covers everything.
void PurgeVersesInXrefList(QList<qint32> &list, int low, int high);
// Only the entries from Low to High.
void KeepVersesBetween(QList<qint32> &list, int low, int high);

} // namespace DBRead

namespace DBSearch {

// The text as a number; -1 when it is none.
int ToStrongsNumber(const QString &text);
// Greek: a number not beginning with "0"; Hebrew: a number beginning with "0" or of 6000 or more.
bool IsValidStrongsGreekNumber(const QString &text);
bool IsValidStrongsHebrewNumber(const QString &text);
bool ValidateStrongsNumber(const QString &text);
bool ValidateStrongsNumber(int number, bool hebrew);
// Hebrew when verse N lies before the module's New Testament; false for a module without Strong's numbers.
bool ValidateStrongsNumber(const TDataBase &database, int number, int n);

} // namespace DBSearch
