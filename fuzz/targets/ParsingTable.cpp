// "Parsing.New", the Hebrew parsing table: read, a few entries looked up,
// an analytical note's Hebrew lines taught to it, and written back; a line
// that is no entry must come back byte for byte.
#include "fuzz/FuzzSupport.h"
#include "langtools/CCAT.h"

#include <QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = Fuzz::Scratch() + QStringLiteral("Parsing/");
    const QString path = Fuzz::Put(folder, QStringLiteral("Parsing.New"), data, size);
    FuzzGuard([&] {
        CCAT::InitializationCCat();
        if (!CCAT::LoadParsingTable(path))
            return;
        for (const CCAT::TParsingEntry &entry : CCAT::ParsingTable())
            if (entry.StrongsNo >= 0)
                CCAT::FindParsing(entry.StrongsNo, entry.VerbParsing, entry.HebrewWord, 1, entry.HebrewWord);
        QStringList note = {QStringLiteral("\\^arAB\\^ created 1254 8804 {qal-pf-3ms}"),
                            QStringLiteral("+\\^MyIhlOa\\^ God 430 {nmp-cnst}"), QStringLiteral("In the beginning")};
        CCAT::UpdateParsings(note);
        const QString copy = folder + QStringLiteral("Parsing.Out");
        CCAT::SaveParsingTable(copy);
        // Read back, the table keeps every line it kept.
        const qsizetype kept = CCAT::ParsingTable().size();
        CCAT::ResetParsingTable();
        if (CCAT::LoadParsingTable(copy) && CCAT::ParsingTable().size() != kept)
            abort();
        QFile::remove(copy);
    });
    CCAT::FinalizationCCat();
    Fuzz::EndInput();
    return 0;
}
