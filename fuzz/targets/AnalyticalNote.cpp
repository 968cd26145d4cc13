// An analytical note and its "_TR1995" note (the input cut at a line "====="),
// run through the batch checks' line rules and the literal export's repairs
// as the analytical tools run them on a module's notes.
#include "fuzz/FuzzSupport.h"
#include "langtools/AnalyticalTools.h"
#include "langtools/GreekParsingChecks.h"
#include "langtools/Interlinear.h"
#include "langtools/LiteralExport.h"
#include "search/Analytical.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Both parts exist even when the input has no separator. The second is then empty, and
    // splitting it still gives one empty line, so neither list is ever without elements.
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 2);
    const QStringList note = QString::fromUtf8(parts[0]).split(QStringLiteral("\n"));
    const QStringList tr1995 = QString::fromUtf8(parts[1]).split(QStringLiteral("\n"));
    // A SystemError from one call skips all the calls after it for this input, but EndInput below
    // still runs.
    FuzzGuard([&] {
        const QString reference = QStringLiteral("Mt 1:2");
        AnalyticalTools::CheckFirstLetterOfVerse(note, tr1995, reference);
        AnalyticalTools::CheckVerseForCaps(note);
        for (const QString &line : note) {
            AnalyticalTools::CheckForSplitLine(line);
            AnalyticalTools::CheckForValidGrammarSymbol(line, 23147);
            Interlinear::TR1995Fmt(line);
            Interlinear::IsParsingDone(line);
        }
        for (int k = 0; k < note.size() && k < tr1995.size(); ++k)
            Interlinear::CheckNTAnaltyicalLine(note[k], tr1995[k], k % 2 == 0);
        // A working copy, so that the calls further down still get the lines as the input gave
        // them.
        QStringList analytical = note;
        QString header, message;
        Interlinear::CheckNTAnaltyical(analytical, tr1995, 23147, header, message);
        Interlinear::CheckStrongsForParsing(note);
        QStringList marked = note;
        Interlinear::IsUnaccentedGreek(marked);

        QStringList strongs, verbs;
        GreekParsingChecks::GetStrongsAndVerbParsing(note, strongs, verbs);
        QStringList errors, verses;
        GreekParsingChecks::CheckForParsingErrors(Analytical::GetAllStrongsNumbersForLiteral(note),
                                                  Analytical::GetAllParsingsForLiteral(note), reference,
                                                  note.join(u' '), errors, verses);

        QStringList fixed = note;
        LiteralExport::FixAnalytical(fixed, reference);
        // The second part of the input has another use here, beside a fixed four-line list with an
        // empty entry.
        const LiteralExport::TParsingDescriptions descriptions =
            LiteralExport::MakeParsingDescriptions({tr1995, {QStringLiteral("x"), QStringLiteral("n-nsf"), QString(),
                                                             QStringLiteral("noun")}});
        QStringList notFound;
        LiteralExport::ExpandFootnotes(note.join(QStringLiteral("\r\n")), reference, descriptions, true, notFound);
        QStringList emphasized = note;
        // The list is the one handed to CheckForParsingErrors, so it arrives with whatever that
        // call left in it.
        LiteralExport::EmphasizeText(emphasized, errors, reference);
        for (const QString &line : note)
            LiteralExport::IsValidPoetryLine(line);
    });
    Fuzz::EndInput();
    return 0;
}
