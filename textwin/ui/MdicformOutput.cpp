#include "textwin/ui/MdicformOutput.h"

#include "core/Common.h"
#include "core/HelpIds.h"
#include "core/Msgs.h"
#include "core/SafeSave.h"
#include "core/UniCodeMarkup.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLCallsSearch.h"
#include "engine/DLLNotes.h"
#include "engine/DLLNotesRTF.h"
#include "engine/DLLVTxt.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/DispImg.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/FormPrint.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MwpCntrlBox.h"
#include "textwin/ui/RichBox.h"

namespace MdicformOutput {


namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString ParagraphEnd = QStringLiteral("\\par ");

bool HasSelection(TMdiChild *child) { return child->MWPBox && child->MWPBox->GetSelLength() > 0; }

bool ReversedText(const TMdiChild *child) { return Common::ReverseTextFlg(child->NoteType, child->NotePtr); }

TFormatType MenuBookNames()
{
    return Common::ModuleQueryHooks().MenuBookNames();
}

bool IsBibleKind(const TMdiChild *child)
{
    return child->FormId == ctXRF || child->FormId == ctSCH || child->FormId == ctVSN;
}

// The document header for the clipboard: the printer font, size and style
// of the options, the window's version and Alternates.
QString RtfHeader(TMdiChild *child, const TAltVersion &alternates)
{
    const TOpt &opt = KyvTypes::Opt;
    return MwpCntrl::MWPBox_BuildRTFHeader(child, true, opt.PrinterFontName, opt.FixedFontName,
                                           opt.GetPrinterFontSize(), opt.PrinterFontStyle, child->GetVersionId(),
                                           alternates, child->WindowType);
}

// The markup table prepared for the clipboard: the notes editor takes its
// own markup, a search window over a module that is not a Bible version
// the search form, everything else the clipboard's.
void PrepareTable(TMdiChild *child, TTextBox box)
{
    const TOpt &opt = KyvTypes::Opt;
    Common::HTXTBOX(child->NoteType, child->NotePtr, box, opt.GetPrinterFontSize(), opt.PrinterFixedFontSize, true,
                    false);
}

// One version's verse as a paragraph of its own. The verse builder places
// the breaks between versions as a window's document wants them (inside the
// formatting that opens a version, none after a version that more follow);
// on the clipboard each version ends its own paragraph instead, as the
// verse export does with its verses.
QString Paragraph(QString part, bool rtf)
{
    part.remove(ParagraphEnd);
    part = part.trimmed();
    return rtf ? part + ParagraphEnd + CRLF : part + CRLF;
}

// The current verse of a Bible-kind window in every version it shows, each
// a paragraph that names its version after the reference when there are
// several (as the window does).
QString CurrentVerseText(TMdiChild *child, bool rtf)
{
    const int verse = child->CurrentVerse();
    const TFormatType format = DispTxt::VersionLabelled(MenuBookNames(), !child->AltVersionID.isEmpty());
    QString text;
    QString part;
    try {
        if (child->FormId == ctSCH)
            DLLCallsSearch::VerseSch(child->NoteType, child->NotePtr, verse, child->Options, part, child->VerseList,
                                     format, true, true, child->AltVersionID);
        else
            DLLVTxt::VerseTxt(child->NoteType, child->NotePtr, verse, child->Options, part, format, true,
                              child->AltVersionID, false, false);
        text += Paragraph(part, rtf);
        for (TNotePtr alternate : child->AltVersionID) {
            part.clear();
            DLLVTxt::VerseTxt(VSN, alternate, verse, child->Options, part, format, false, child->AltVersionID,
                              false, false);
            text += Paragraph(part, rtf);
        }
    } catch (const std::exception &) {
        // A module that cannot be read adds what was read before it.
    }
    return text;
}

void AppendBibleVerse(TMdiChild *child)
{
    const bool editor = Clpbrd::IsEditorTarget();
    const DLLCalls::TStringTypes previous = DLLCalls::HTSelect(0);
    DLLCalls::HTSelect(previous);
    TTextBox box = tbClipBoard;
    if (editor)
        box = tbEditor;
    else if (child->FormId == ctSCH && child->NoteType != VSN)
        box = tbNoteSearch;
    PrepareTable(child, box);
    QString text = editor ? QString() : RtfHeader(child, child->AltVersionID);
    text += CurrentVerseText(child, !editor);
    DLLCalls::HTSelect(previous);
    if (editor) {
        Clpbrd::ClipAppend(text, true);
        Clpbrd::ClipPasteIntoWordProcessor();
        return;
    }
    Clpbrd::ClipAppendRTF(Clpbrd::TDataText{text + QLatin1Char('}'), QString()}, ReversedText(child));
}

void AppendNote(TMdiChild *child)
{
    const bool editor = Clpbrd::IsEditorTarget();
    if (HasSelection(child)) {
        Clpbrd::ClipAppend(child->MWPBox->GetSelText(), true);
        if (editor)
            Clpbrd::ClipPasteIntoWordProcessor();
        return;
    }
    TStringList lines;
    if (!DLLNotes::NoteRead(child->NoteType, child->NotePtr, child->GetNoteNmbr(), lines))
        return;
    GrkHeb::ConvertKYVGreekHebrewToUnicode(lines, false);
    const DLLCalls::TStringTypes previous = DLLCalls::HTSelect(0);
    DLLCalls::HTSelect(previous);
    PrepareTable(child, tbClipBoard);
    if (editor) {
        Clpbrd::ClipAppend(lines.Text(), true);
        Clpbrd::ClipPasteIntoWordProcessor();
    } else {
        QString text = RtfHeader(child, {});
        DLLNotes::NoteConvertToRTF(lines, child->WordWrapFlg, child->NoteType, child->NotePtr, child->GetNoteNmbr());
        for (int i = 0; i < lines.Count(); ++i)
            text += lines[i];
        Clpbrd::ClipAppendRTF(Clpbrd::TDataText{text + QLatin1Char('}'), QString()}, false);
    }
    DLLCalls::HTSelect(previous);
}

TPROpt PrintKind(const TMdiChild *child)
{
    switch (child->FormId) {
    case ctXRF:
    case ctSCH:
        return prXRF;
    case ctVSN:
        return prVSN;
    default:
        break;
    }
    switch (child->NoteType) {
    case GRK:
        return prGRK;
    case HEB:
        return prHEB;
    case TPC:
        return prTPC;
    default:
        return prNTS;
    }
}

// Splits a line the system's wrapping left longer than Width: before a
// backslash where one lies within the width (a break inside a control word
// would change it; one before it is ignored by readers), else at the width.
QStringList HardBreak(const QString &line, int width)
{
    QStringList pieces;
    QString rest = line;
    while (rest.size() > width) {
        qsizetype at = rest.lastIndexOf(u'\\', width);
        if (at <= 0)
            at = width;
        pieces << rest.left(at);
        rest = rest.mid(at);
    }
    pieces << rest;
    return pieces;
}

} // namespace

void PopMenuCopyRTFClick(TMdiChild *Child, QObject *Sender)
{
    Clpbrd::ClipClr();
    if (HasSelection(Child))
        Child->MWPBox->CopyToClipboardRTF(ReversedText(Child), false);
    else
        PopMenuCopyAppendRTFClick(Child, Sender);
    if (!Clpbrd::IsEditorTarget())
        Clpbrd::ClipPasteIntoWordProcessor();
}

void PopMenuCopyAppendRTFClick(TMdiChild *Child, QObject *)
{
    if (Child->FormId != ctNTS && HasSelection(Child)) {
        Child->MWPBox->CopyToClipboardRTF(ReversedText(Child), true);
        if (!Clpbrd::IsEditorTarget())
            Clpbrd::ClipPasteIntoWordProcessor();
        return;
    }
    if (IsBibleKind(Child))
        AppendBibleVerse(Child);
    else if (Child->FormId == ctNTS)
        AppendNote(Child);
}

void PopMenuCopyWindowClick(TMdiChild *, QObject *) {}

void PopMenuPasteClick(TMdiChild *, QObject *) {}

void PrintForm(TMdiChild *Child)
{
    if (Child && Child->FormId == ctIMG)
        DispImg::DispImg_Print(Child);
}

TPrintRequest PrintRequest(TMdiChild *Child)
{
    TPrintRequest request;
    request.FormType = PrintKind(Child);
    request.NoteType = Child->NoteType;
    request.NotePtr = Child->NotePtr;
    if (Child->NoteType == NTS || Child->NoteType == VSN)
        request.Range = DispTxt::VrsToRef(VSN, Child->GetVersionId(), Child->GetNoteNmbr());
    else
        request.Range = (Child->NoteType == HEB ? QStringLiteral("0") : QString()) + QString::number(Child->GetNoteNmbr());
    if (request.FormType == prXRF)
        request.Range.clear();
    request.PageTitle = Child->FormCaption;
    request.VerseList = Child->VerseList;
    request.Options = Child->Options;
    if (Child->FormId != ctNTS)
        request.AltVersions = Child->AltVersionID;
    return request;
}

void PopMenuPrintWindowClick(TMdiChild *Child, QObject *)
{
    if (!Child->MWPBox) {
        PrintForm(Child);
        return;
    }
    FormPrint::ShowPrintDialog(Child, PrintRequest(Child));
}

QStringList WindowRtfLines(const QStringList &MemoLines, int Width)
{
    QStringList lines;
    for (const QString &memoLine : MemoLines) {
        const QString wrapped = Common::WrapLine(UniCode::ConvertStringToUniCodeRTF(memoLine), Width);
        for (const QString &piece : wrapped.split(CRLF))
            lines << HardBreak(piece, Width);
    }
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].endsWith(ParagraphEnd))
            lines[i] += CRLF;
    return lines;
}

void PopMenuSaveRTFTextClick(TMdiChild *Child, QObject *)
{
    const QStringList lines = WindowRtfLines(Child->MwpCntrl.MemoLines);
    QString text;
    for (const QString &line : lines)
        text += line + CRLF;
    SafeSave::ReplaceFile(KyvTypes::UDPath + QStringLiteral("Window.Rtf"), text.toLatin1());
}

void PopImgCopyClick(TMdiChild *Child, QObject *) { DispImg::DispImg_Copy(Child); }

void PopImgPrintClick(TMdiChild *Child, QObject *) { DispImg::DispImg_Print(Child); }

void PopImgPrintAsIsClick(TMdiChild *Child, QObject *) { DispImg::DispImg_PrintAsIS(Child); }

void PopImgHelpClick(TMdiChild *, QObject *) { Msgs::TB_Help(Msgs::HelpChildImage); }

} // namespace MdicformOutput
