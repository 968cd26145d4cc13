#pragma once
// The GK cross-check of the analytical Old Testament (converter CheckGK):
// every GK link of a verse of "_Analytical.Exp" must name an entry of the GK
// lexicon export "_GK.Exp", and that entry must list the verse. Inputs and
// outputs ("Errors.Txt", "_Analytical.Exp.Err") are in the developer work folder.
#include <QList>
#include <QString>
#include <QStringList>

namespace CheckGK {

constexpr int FirstGKEntry = 8;
constexpr int LastGKEntry = 2689;
constexpr int AnalyticalVerses = 23146;

struct TAIndex {
    QString Verse;
    QStringList Entries;
    QStringList Messages;
};
struct TGIndex {
    QString NoteNmbr;
    QString Entry;
    QList<int> Verses;
    QStringList GKLinks;
    QStringList Messages;
};
using TAIndexes = QList<TAIndex>; // index = verse number
using TGIndexes = QList<TGIndex>; // index = entry number - 8

// False, with one message naming the file and nothing removed or written,
// when no work folder is set or an input is missing, empty, has no first
// entry or ends before the last entry (cut short).
bool VerifyAnalyticalProperSubsetOfGK();

void RemoveGKEntriesByKTZ(QStringList &lines);
void LoadAnalyticalValues(const QStringList &lines, QStringList &errors, TAIndexes &verses);
bool LoadGKValues(const QStringList &lines, QStringList &errors, TGIndexes &entries);
int FindFirstIndexEntry(const QStringList &lines);
QStringList GetGKLinks(const QString &text);
int IsValidGKEntry(const QString &link, const TGIndexes &entries);
bool CheckAnalyticalWithGK(TAIndexes &verses, TGIndexes &entries, QStringList &errors);
void AddAnaMessage(const QString &message, TAIndexes &verses, int verse, QStringList &errors);
QStringList CreateAnalyticalErrorIndicatorFile(const TAIndexes &verses);
// The verse numbers of the references of a text ("Ge 1:1; 2:3").
QList<int> GetVersesFromNote(const QString &text);

} // namespace CheckGK
