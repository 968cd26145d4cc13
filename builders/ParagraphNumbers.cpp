/*
 * Gives the paragraph markers of a module's note files new running numbers, and reads the number
 * out of a single marker. CreateParagraphNumbers selects and sorts the files and hands one counter
 * through AddParagraphNumbers, so the numbers go on from file to file. Under the tool runner a
 * failed save becomes a critical error.
 */
#include "builders/ParagraphNumbers.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/Common.h"
#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/ParagraphMarker.h"

#include <QFileInfo>

namespace ParagraphNumbers {

namespace {

const QString kOpen = QStringLiteral("\\!\\@");
const QString kClose = QStringLiteral(".\\@\\!");

} // namespace

QString GetParagraphNumber(const QString &text)
{
    if (!Common::IsParagraphNumber(text))
        return QString();
    const QString trimmed = text.trimmed();
    if (DllMisc::Token(trimmed, 1) == QLatin1String("$$"))
        return QStringLiteral("9999");
    // Cuts by length alone and so relies on the check above: 4 characters in front and 5 behind
    // leave "12" of "\!\@12.\@\!".
    return trimmed.mid(kOpen.size(), trimmed.size() - kOpen.size() - kClose.size());
}

bool AddParagraphNumbers(QStringList &lines, int &number, bool indent)
{
    bool numbered = false;
    for (QString &line : lines) {
        const QString first = DllMisc::Token(line, 1);
        if (first.isEmpty() || !Common::IsParagraphNumber(first))
            continue;
        QString rest = line.trimmed();
        // The trim has put the first token at position 0, so its size is where the rest begins.
        rest = rest.mid(first.size()).trimmed();
        ++number;
        line = (indent ? QStringLiteral(" ") : QString()) + kOpen + QString::number(number) + kClose + u' ' + rest;
        numbered = true;
    }
    return numbered;
}

bool CreateParagraphNumbers()
{
    const QString module = SystemTools ? SystemTools->SourcePathText.trimmed() : QString();
    TNoteType noteType = TPC;
    Common::TNoteSetModule entry;
    if (Common::NoteSetCatalogue().FindModule && Common::NoteSetCatalogue().FindModule(module, entry))
        noteType = entry.NoteType;
    QStringList files = Common::GetNoteFileNames(module);
    if (!files.isEmpty())
        files.removeFirst(); // the control file
    // Sorting must wait until the control file is gone, because it is removed by its place at the
    // front.
    Common::SortFileNames(files);
    int number = 0;
    bool saved = true;
    for (const QString &file : std::as_const(files)) {
        if (!Common::IsNoteTextFile(QFileInfo(file).fileName(), noteType))
            continue;
        if (SystemTools && SystemTools->CancelFlg)
            break;
        SysTool::SysStatus("Numbering " + QFileInfo(file).fileName());
        QStringList lines;
        if (!BuildServices::LoadFromFile(lines, file))
            continue;
        // The numbering runs first, so a file without markers is not written. A failed save does
        // not stop the run, and the counter keeps the numbers used.
        if (AddParagraphNumbers(lines, number, true) && !BuildServices::SaveToFile(lines, file)) {
            SysTool::SysLog("Unable to save " + file, miError);
            saved = false;
        }
    }
    SysTool::SysLog("Paragraphs numbered: " + QString::number(number), miStatus);
    return saved;
}

void RegisterBuilder()
{
    SysTool::RegisterBuilder(TProgram::pgNumberParagraphs, [](TSystemTools &t) {
        if (!CreateParagraphNumbers())
            t.CriticalError = true;
    });
}

} // namespace ParagraphNumbers
