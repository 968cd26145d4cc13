#pragma once
// The subject index of a note set. Editors place index markers ("&&&" or
// ">>" lines) in the notes; the builder turns each marker into one index
// entry and then sorts, merges and formats the entries into four text files
// in the set's control folder: "Index.Fmt" (the index ready for an index
// note), "Keys.fmt" (suggested "See" markers for keys of several words),
// "KeyList.fmt" (the keys) and "Alias.Fmt" (the alias groups).
//
// An index entry is one line:
//   reference entry  "<sort key>" // <place>-<line counter> "<description>
//   subject entry    "<sort key>" $$ <place> "<description>
// where the sort key is padded to 20 characters and ends in "%" and two
// digits, and the place is an optional sermon number ("0012.") followed by
// the paragraph number in five digits, or "0" before a note's first
// paragraph number.
#include <QString>
#include <QStringList>

namespace BmFmtNdx {

// ---- index entries

// The tool action: the note set named in the runner's source-path box.
// False when the catalogue does not hold it (nothing is written).
bool BuildIndexForNoteSet();

// What one run needs besides the lines of the set.
struct TIndexRun {
    bool SermonCollection = false;
    QString PublisherMarker;   // one word; empty: publisher markers are not counted
};

// Every line of the set's note text files, file after file.
QStringList MergeNote(const QString &module);
void MakeSingleLineIndexEntries(QStringList &lines);
// The index entries of Lines (already joined), sorted as text; warnings go
// to the tool log.
QStringList CollectIndexEntries(const QStringList &lines, const QStringList &aliasNames, const TIndexRun &run);
// Stores a pending entry into IndexList and empties it.
void DoIndexNote(QString &entry, QStringList &indexList);
QString DoIndexNoteText(const QString &text);
QString DoSortKey(const QString &keyText);
bool IsSermonNo(const QString &line);
QString GetSermonNo(const QString &line);
bool IsInvalidNoteIndexMarker(const QString &line);

// ---- aliases

// Orders the alias lists: letter case ignored, "-" taken as "!" so that
// hyphenated names come first. The searches of those lists use it too.
int CompareAlias(const QString &a, const QString &b);
QStringList CreateAliasList(const QStringList &lines);
QStringList CreateAlias(const QStringList &aliasPairs);
// Removes the next alias mark "=" from Text; Alias is the name it marked
// ("_" as blanks), empty when Text has none.
void ExtractAlias(QString &text, QString &alias);
QString ExtractKey(const QString &text);
// The index of Name in the sorted alias name list, -1 when it is not there.
int FindAliasName(const QStringList &aliasNames, const QString &name);
void MarkAlias(const QStringList &aliasNames, const QString &text, QString &result);

// ---- sorting and formatting

QString ExtractFullDescription(const QString &entry);
QString ExtractFullKey(const QString &entry);
QString ExtractDescriptionDate(const QString &entry);
QString ExtractDescriptionWithoutDate(const QString &entry);
void ExpandCompoundIndices(const QString &entry, QString &result);
void ExpandIndexDuplicates(QStringList &lines);
void SwapFields(const QString &text, bool forward, QString &result);
void SortIndex(QStringList &lines);
void CompressIndices(QStringList &lines);
// Wraps one index line into Output: 40 characters for the first piece, 36
// for later ones, which begin with four blanks.
void FormatIndexNote(QStringList &output, const QString &text);
// Writes Folder + "Index.Fmt", "Keys.fmt" and "KeyList.fmt"; false when one
// of them cannot be saved.
bool FormatIndexNotes(const QStringList &entries, const QString &folder);
bool FormatAliasList(const QStringList &aliasPairs, const QString &folder);

// The steps after the entries are collected, in their order, into Folder.
bool WriteIndexFiles(QStringList entries, const QStringList &aliasPairs, const QString &folder);

void RegisterBuilder();

} // namespace BmFmtNdx
