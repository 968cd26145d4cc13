/*
 * Checks that the links in the notes of the Spanish dictionary lead to existing entries and writes
 * the dead ones to a report. The module is looked up first, then made the default dictionary and
 * its index loaded, and only after that are the notes read one by one. Each note goes through the
 * link scanner, which appends to one shared report and leaves the decision on a word to a
 * callback.
 */
#include "langtools/DictSpa.h"

#include "core/Common.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"

namespace DictSpa {

void CheckForInvalidHyperLinks(const QString &prefix, QStringList &report, const QStringList &lines,
                               const std::function<bool(const QString &)> &isEntry)
{
    // The lines are joined so that a link broken across two lines is still found as one.
    const QString text = lines.join(QStringLiteral("\r\n"));
    const QString code = QStringLiteral("\\%");
    qsizetype open = text.indexOf(code);
    while (open >= 0) {
        const qsizetype close = text.indexOf(code, open + 2);
        // An opening code without a partner ends the scan.
        if (close < 0)
            break;
        QString link = text.mid(open + 2, close - open - 2);
        link.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
        // Only the first word of a link is looked up: "casa blanca" is tested as "casa". Empty
        // links are skipped.
        const QString word = Common::RemoveExcessBlanks(link).trimmed().section(u' ', 0, 0);
        if (!word.isEmpty() && !isEntry(word))
            report << prefix + u' ' + word;
        // Continues behind the closing code, which would otherwise be read as the next opening
        // one.
        open = text.indexOf(code, close + 2);
    }
}

void CheckForInvalidHyperLinks(const QString &prefix, QStringList &report, const QStringList &lines)
{
    CheckForInvalidHyperLinks(prefix, report, lines, [](const QString &word) {
        THT ht;
        return DLLHT::NoteDictionary(ht, word);
    });
}

bool CheckSpanishDictionary()
{
    bool found = false;
    TNoteType noteType = ntUndefined;
    TNotePtr notePtr = TNotePtrNone;
    QString abbreviation;
    int indexNote = 0;
    // The fields are copied out because the entry exists only within this block.
    if (const BibleFil::TModuleLookup entry(QStringLiteral("_DctSpa"), BibleFil::TModuleLookup::AnyEntry); entry) {
        found = true;
        noteType = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
        abbreviation = entry->GetModuleAbr();
        indexNote = entry->GetModuleNoteIndex();
    }
    if (!found) {
        IOLib::SignalContinue(QStringLiteral("DictSpa.CheckHyperlinks Dictionary note found: _DctSpa"));
        return false;
    }
    const QString work = debug::DeveloperWorkPath();
    if (work.isEmpty()) {
        IOLib::SignalContinueInfo(QStringLiteral("DictSpa.CheckHyperlinks: No developer work folder is set"));
        return false;
    }
    BibleFil::BibleCtl->SetDefaultDictionary(notePtr);
    // The dictionary look-up searches only indexes already in the main
    // window's cache; the dictionary need not have been opened before the
    // check, so its index is loaded here. Without it every link would be
    // reported as missing.
    if (Services::SearchQueries.LoadDictionary(abbreviation, indexNote, QString(), false, true) < 0) {
        IOLib::SignalContinue(QStringLiteral("DictSpa.CheckHyperlinks Unable to load the index of ") + abbreviation);
        return false;
    }
    QStringList report;
    for (int number = 1; number <= 2999; ++number) {
        TStringList note;
        // Missing or empty notes are skipped, so gaps in the numbering do not end the check.
        if (!DLLNotes::NoteRead(noteType, notePtr, number, note) || note.Count() == 0)
            continue;
        CheckForInvalidHyperLinks(QString::number(number).rightJustified(4, u'0') + u' ', report, note.ToQStringList());
    }
    TStringList list;
    list.SetLines(report);
    // The result tells whether the report was saved, not whether all links were valid.
    return StrngLst::SaveToFile(list, work + QStringLiteral("Report.Txt"), true);
}

} // namespace DictSpa
