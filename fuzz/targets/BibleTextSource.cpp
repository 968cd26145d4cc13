// Convert Bible Text's input (compiler/BibleTextSource): the input as the
// plain Bible text ("Book Chapter" headings, one numbered verse a line) made
// into a module source in a scratch folder. A text that converts gives a
// definition; one refused says why.
#include "compiler/BibleTextSource.h"
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = Fuzz::Put(Fuzz::Scratch(), QStringLiteral("Bible.txt"), data, size);
    const QString out = Fuzz::Scratch() + QStringLiteral("source/");
    QDir().mkpath(out);
    QFile::remove(out + QStringLiteral("FZT.Def"));
    FuzzGuard([&] {
        const BibleTextSource::TResult result = BibleTextSource::WriteModuleSource(text, QStringLiteral("FZT"), out);
        if (!result.Ok) {
            if (result.Error.isEmpty())
                Fuzz::Fail("a refusal that does not say why", text);
            return;
        }
        if (result.Books < 0 || result.Verses < 0 || !QFileInfo(out + QStringLiteral("FZT.Def")).isFile())
            Fuzz::Fail("a conversion without its definition", result.Error);
    });
    Fuzz::EndInput();
    return 0;
}
