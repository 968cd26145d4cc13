#pragma once
// The verse text builder (unit DLLVTxt): one verse of a Bible module, or one
// numbered entry of any compiled module, as the program's marked-up text.
//
// VerseTxt selects the module, decodes the entry's word codes (Getext: the
// codes that the reading options hide are dropped there), expands them into
// word groups (BldToken: one word with the punctuation attached to it, its
// case, Strong's numbers, footnote and variant codes), puts the reference
// prefix in front and converts the result for the chosen output through the
// replacement table (DLLCallsHT.h).
//
// Files: DLLVTxt.cpp (VerseTxt and the prefix), DLLVTxtGetext.cpp (decoding
// and the footnote and variant states), DLLVTxtBuild.cpp (word groups and
// word look-up), DLLVTxtRef.cpp (references and paragraphs), DLLVTxtFixes.cpp
// (the small text fixes).
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/EngineHooks.h"

#include <QList>
#include <QString>

namespace DLLVTxt {

// VerseTxt's results.
enum TVerseTxtResult : int {
    vtBuilt = 0,
    vtInvalidNumber = 1,
    vtNotBuilt = 999,
};

// Builds entry Number of module (NoteType, NotePtr) into Text. Continued: the
// text is one of several versions shown together and not the last;
// AltVersions: the versions shown together (the last one last); CompiledOnly:
// build from the compiled codes even when annotated text has the entry;
// StripCodes: remove formatting codes for plain output. A number the module
// does not have gives vtInvalidNumber and an empty Text.
int VerseTxt(TNoteType noteType, TNotePtr notePtr, int number, TDataBaseOptions options, QString &text,
             TFormatType format, bool continued = false, const QList<TNotePtr> &altVersions = {},
             bool compiledOnly = false, bool stripCodes = false);

// Entry Number as the plain text a reader sees: the same text as
// MarkupCodes::PlainText of VerseTxt(..., fmRawNothing), written from the
// decoded words without building the marked-up text first where the module
// and the entry allow (else through it). Text's room is used again (a caller
// reading verse after verse gives the same string each time). Results as
// VerseTxt's.
int VersePlainText(TNoteType noteType, TNotePtr notePtr, int number, TDataBaseOptions options, QString &text);

// True when the current module has entry N (1..TotalVerses, and TotalVerses+1
// except in verse and note modules).
bool VerseChk(int n);

// Decodes entry N of the current module into the engine's verse arrays,
// keeping only the codes the current options show.
void Getext(TNoteType noteType, TNotePtr notePtr, int n);
// The footnote and variant filters (their state lives in the open module).
bool FootNote(qint32 wordCode);
bool Variants(qint32 wordCode);

// Appends the words of the decoded entry (with Prefix in front) to Text; 0,
// or vtNotBuilt when the entry cannot be built.
int BldVerse(TNoteType noteType, TNotePtr notePtr, int number, QString &text, const QString &prefix,
             bool continued, const QList<TNotePtr> &altVersions, bool compiledOnly);
int BldVerseBinary(QString &text, const QString &prefix, bool continued, const QList<TNotePtr> &altVersions);
// The decoded entry as plain text, as VersePlainText gives it; false (Text
// undefined) when the words of this module or this entry need the marked-up
// text first. Text must be empty.
bool BldVersePlainText(QString &text);
// The next word group from code Index (1-based) on; Index ends past it.
void BldToken(int &index, QString &group);
// The text of a word code (cache first when UseCache).
QString FindTok(qint32 wordCode, bool useCache = true);
QString HotToken(qint32 wordCode);
// Word from a replacement list (sorted by StringCompare); Word itself when
// it has none or an empty one.
QString ReplaceWord(const QString &word, bool markReplaced, const TReplaceList &list);

// The reference of entry N of the current module: format 1 the module's
// book abbreviation, 2 the default abbreviation, 3 the full name, 10 only
// chapter and verse. Fills the engine's CurrentRef; empty for an entry the
// module does not have.
QString Vrs2Ref(int n, int format);
void FmtRef(QString &text, int format);
// The reference of entry N of the current module as a prefix of Format
// shows it: the verse number alone for the text formats, empty for none.
QString ReferenceOf(int n, TFormatType format);
bool IsNewParagraph(TNoteType noteType, int n);
// True only where the paragraph map records a paragraph start: the verse
// prefix shows a pilcrow there. Without a map every verse is a new paragraph
// for paragraph mode, but a source without paragraph marks shows none.
bool IsMarkedParagraph(TNoteType noteType, int n);
QString ConvertToParagraphMode(const QString &text, int n, bool rtf);
// Where an error in entry N lies, for error texts.
QString ErrorLocation(TNoteType noteType, TNotePtr notePtr, int n);
void BldText(QString &text, const QString &part);

// Small fixes of built text.
QString FormatItalics(const QString &text);
QString FormatStrongsNumbersInPsalmTitles(const QString &text);
QString FixNoSpacesInBibleText(const QString &text);
QString FixPoetryVerseDisplay(const QString &text);

} // namespace DLLVTxt
