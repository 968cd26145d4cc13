#pragma once
// The RTF-subset document a window builds for its text box: header (colour
// and font tables, paragraph defaults), one paragraph per verse, note or hit,
// and the trailer. This part needs no widgets; handing the document to a box
// and measuring fonts are in ui/MwpCntrlBox.h.
#include "textwin/TextWinServices.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct TMwpCntrl {
    QPointer<QObject> MemoForm;     // the window; its canvas measures fonts
    QStringList MemoLines;          // header + CR LF, paragraphs, trailer "}"
    bool MemoLinesExist = true;
    int MemoLoadLimit = 0;
    int MemoThreshHold = 0;
    bool MemoUpdtFlg = false;
    bool MemoLoadedFlg = false;
    int MemoSelStart = 0;
    int MemoSelLength = 0;
    QString MemoRTFHeader;
    int MemoMaxParaNo = -1;
};

namespace MwpCntrl {

// The standard colours 1..16 of every document (made at start-up).
void InitialMwpCntrl();
const QString &StandardColours();

// Fonts whose metrics could not be read, reported once each per run.
void InitializationMwpControl();
void FinalizationMwpControl();
QStringList &IncorrectlyInstalledFonts();

QString MWPBox_Colour(TColor colour);
QString MWPBox_BuildRTFTrailer();
QString FormatFootNoteBolding(const QString &s);

// Load limits a new document starts with, by window kind.
int InitialLoadLimit(TWindowTypes windowType);
constexpr int InitialThreshHold = 0x4000;

// Paragraph 0 gets CR LF appended; a paragraph past the last is appended.
void MWPBox_ParaInsert(TMwpCntrl &cntrl, int paraNo, QString &text);
// Never the header or the trailer: those give the "Delete Range Error" box.
void MWPBox_ParaDelete(TMwpCntrl &cntrl, int paraNo);

// One font entry of the font table for a face ("\fswiss\fprq2 DejaVu Sans").
using TFontEntry = std::function<QString(const QString &fontName)>;

// The header text; FontEntry gives each font's family and pitch part.
QString BuildRTFHeaderText(bool full, const QString &fontName, const QString &fixedFontName, int fontSize,
                           TFontStyles fontStyle, int versionNotePtr, const QVector<int> &altVersions,
                           TWindowTypes windowType, const TFontEntry &fontEntry);

} // namespace MwpCntrl
