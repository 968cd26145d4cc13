#pragma once
// The search engine: a search expression over one open module gives the
// verses that satisfy it and, per searched word, the word codes that count as
// a hit (the search painter marks them). Operands are runs of words joined by
// "and"; the operators "&", "|", "~" and "@d" combine them from left to
// right. It works on the module's occurrence lists and reads verse texts only
// to check candidates.
#include <QList>
#include <QString>

class TDataBase;

// One searched word. A wildcard's matching codes are listed in WordIds (the
// word stays one entry, so one position in a phrase); otherwise every code
// from LowWordId to HighWordId counts. LowWordId 0 is the gap "...".
struct TSearchCtl {
    int OperandNumber = 0;
    int LowWordId = 0;
    int HighWordId = 0;
    QList<qint32> WordIds; // ascending
    // The word is a part of a hyphenated word after its first: it must stand
    // right after the part before it, in a word search too.
    bool Joined = false;
    bool Holds(qint32 code) const;
};
// Element 0 is a header: after a search its OperandNumber is the entry count.
using TSearchCtls = QList<TSearchCtl>;

namespace DBSearch {

// The word as searches compare it: "LORD" and "GOD" as typed unless the module
// folds them; in a module without case-sensitive searches lower-cased with
// the first letter upper-cased (a format character stays as it is).
QString LookupTokenSetup(const TDataBase &database, const QString &word);

struct TSearchResult {
    QList<qint32> Verses; // element 0 the count; no elements at all when the search could not run
    TSearchCtls Ctls;     // the engine's own entries, valid until the next search
    int CtlCount = 0;
    int FirstCtl = 1;
    bool Strongs = false; // the search includes Strong's numbers
};

// True when at least one verse was found. Range, when given, restricts every
// word to its verses instead of Low..High. An empty text clears PhraseMode.
bool ExecuteSearch(TDataBase &database, const QString &text, int low, int high, const QList<qint32> *range,
                   bool &phraseMode, TSearchResult &result);

// Clears the marks of Vector (a token vector, element 0 the count), then marks
// (negates) the hits of entries First..Last; the number of hits (words, or
// phrases in phrase mode).
int CheckVerseTextForWordOrPhrase(TDataBase &database, QList<qint32> &vector, const TSearchCtls &ctls, int first,
                                  int last, bool phraseMode);

// The list operations on sorted verse lists (element 0 the count); Target
// becomes the result.
void ListOr(QList<qint32> &target, const QList<qint32> &other);
void ListAnd(QList<qint32> &target, const QList<qint32> &other);
void ListNot(QList<qint32> &target, const QList<qint32> &other);
void ListProximity(QList<qint32> &target, const QList<qint32> &other, int distance);

} // namespace DBSearch
