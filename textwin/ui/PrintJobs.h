#pragma once
// The print jobs and their output path (unit Print): a print request turned
// into lines of the program's RTF (or HTML), every line handed to PrtLine,
// which sends it to the printer's renderer, an RTF or HTML file, or the
// clipboard. The print dialog (FormPrint.h) fills in the choices and the
// module lists and runs one job per copy.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class TPrintCanvas;
class TPrintRTF;
class TStringList;

// What a print request covers.
enum TPROpt : uint8_t { prALL = 0, prGRK = 1, prHEB = 2, prTPC = 3, prNTS = 4, prVSN = 5, prXRF = 6 };

namespace PrintJobs {

// The module family a request's range is read against.
TNoteType PrtTypeToNoteType(TPROpt Kind);

// The destination as the user configuration writes it, and back (an unknown
// text is the printer).
QString PrinterOutputToStr(TPrinterOutput Output);
TPrinterOutput StrToPrinterOutput(const QString &Text);

// The name a file run writes: FileName cut at the first point of its own
// name (not of a folder's) with ".html" or ".Rtf" added.
QString OutputFileName(const QString &FileName, bool Html);

// Bold codes around cross references: inside footnotes ("{...}") every
// "\\#/", "\\#" and "\\" goes; in the text "\\#" with its closing "\\" and a
// following "/" goes. A "\\#" without a closing code is left as it is.
void PurgeFootNoteCrossReferenceBolding(QStringList &Lines);
void PurgeTextCrossReferenceBolding(QStringList &Lines);

// Verse numbers above the last verse are not verses: entry 31103 + N of a
// verse list switches the following entries to Bible N.
constexpr int VersionSwitchBase = 31103;
// The length verse text is cut to before it is sent.
constexpr int PrtLineSize = 247;

// The dialog's check boxes and the file box, as the jobs read them.
struct TPrintChoices {
    bool IncludeVerseText = true;
    bool IncludeVerseNotes = false;
    bool IncludeVerseTextWithVerseNotes = false;
    bool Exegesis = false;
    bool IncludeAlternateVersions = false;
    bool IncludeNoteXrefVerses = false;
    bool VerseList = false;
    bool ParagraphMode = false;
    bool HTMLFormat = false;
    bool SplitFile = false;
    bool TwoColumnsUp = false;
    bool Double = false;
    QString File;
};

class TPrintJobs {
public:
    TPrintJobs();
    ~TPrintJobs();

    TPrintChoices Choices;
    TPROpt FormType = prALL;
    TNotePtrs TPC_NotePtrs, GRK_NotePtrs, HEB_NotePtrs, NTS_NotePtrs, VSN_NotePtrs;
    TNotePtr prt_version = 0;
    TVerseListArray prt_VerseList;
    TDataBaseOptions VersionOptions;
    int PrintFromRange = 0;
    int PrintToRange = 0;
    bool ErrorFlg = false;
    QString prt_pagetitle;
    QString ClipBoardText;

    // ---- destinations: one at a time, for one copy ----
    // The printer: a renderer on Canvas; false when the printer is not reached.
    bool OpenPrinter(TPrintCanvas *Canvas);
    TPrintRTF *Renderer() const { return iPrintRTF.get(); }
    // A file: lines are kept and written when the file is closed (through a
    // temporary file renamed over the old one).
    void OpenFile(const QString &FileName);
    bool FileOpen() const { return fileOpen_; }
    // Writes the open file; false (and the name in Error) when it cannot be.
    bool CloseFile(QString &Error);
    // The clipboard: lines are collected in ClipBoardText.
    void OpenClipboard() { clipboard_ = true; }
    // Ends the printer's document and frees the renderer.
    void ClosePrinter();
    // Files written by this run (the split files, then the main file).
    QStringList FilesWritten;

    // ---- the output path ----
    void PrtLine(QString Line);
    void PrtLongLine(const QString &Text);

    // ---- the jobs ----
    void PrintAll(int From, int To, bool Exegesis, bool XrefVerses, bool VerseNotes, TDataBaseOptions Options);
    void PrintPassages(TNotePtrs NotePtrs, int From, int To, bool VerseListStyle, TDataBaseOptions Options);
    void PrintXrefs(TNotePtrs NotePtrs, TVerseListArray List, bool VerseListStyle, TDataBaseOptions Options,
                    bool NoteBook, bool Sort);
    void PrintPassage(TNotePtr &Version, int Previous, int Verse, int VersionIndex, int Versions,
                      bool VerseListStyle);
    void PrintXrefsForNoteBook(TNotePtr &Version, int Verse, int Versions);
    void PrintNotes(const TNotePtrs &NotePtrs, int From, int To, bool XrefVerses, bool TitleWithReference);
    void PrintGreekLexicons(const TNotePtrs &NotePtrs, int From, int To, bool XrefVerses);
    void PrintHebrewLexicons(const TNotePtrs &NotePtrs, int From, int To, bool XrefVerses);
    void PrintTopics(TNotePtr NotePtr, int From, int To, bool XrefVerses);
    void PrintExegesis();
    void PrintNote(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, bool XrefVerses, bool TitleWithReference);
    QString PrtTitle(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, bool WithReference);
    bool GetVerseText(TNotePtr Version, int Verse, QString &Text, bool MoreVersions, TFormatType Format);

    // The markup table for printing a request of kind Kind from Version.
    static void SetupPrinter(TPROpt Kind, TNotePtr Version);

private:
    void SendBuffer();
    void PrintLexicons(TNoteType NoteType, const TNotePtrs &NotePtrs, int From, int To, bool XrefVerses);
    void PrintNoteHTML(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, QStringList &Lines);
    bool IsRightToLeft(TNotePtr Version) const;

    std::unique_ptr<TPrintRTF> iPrintRTF;
    QString prt_buf;
    bool fileOpen_ = false;
    bool clipboard_ = false;
    QString fileName_;
    QStringList fileLines_;
};

// True when one of the notes modules has a note on Verse.
bool IsNoteForVerse(const TNotePtrs &NotePtrs, int Verse);

} // namespace PrintJobs
