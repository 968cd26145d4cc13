// Module definitions: the input is a ".Def" file and the book it lists, as
// a writer of a module source hands them to the tool runner. Up to a line
// "=====" it is "Fuzz.Def"; the rest is the book "Ge" (Books.Inp names it).
// The runner's check action reads the definition, checks every verse and
// tokenizes the book, writing nothing but its logs.
#include "compiler/KjvModule.h"
#include "fuzz/FuzzSupport.h"

#include <QByteArray>
#include <QDir>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray separator("\n=====\n");
    const qsizetype at = input.indexOf(separator);
    const QByteArray def = at < 0 ? input : input.left(at + 1);
    const QByteArray book = at < 0 ? QByteArray() : input.mid(at + separator.size());

    const QString source = Fuzz::Scratch() + QStringLiteral("source/");
    QDir(source).removeRecursively();
    Fuzz::Put(source, QStringLiteral("Fuzz.Def"), def);
    Fuzz::Put(source, QStringLiteral("Ge"), book);
    Fuzz::Put(source, QStringLiteral("Books.Inp"), source.toLocal8Bit() + "Ge\r\n");
    Fuzz::Put(source, QStringLiteral("Copyrite.Dat"), QByteArray("Fuzz text\r\n"));
    KjvModule::TCompileOptions options;
    options.CheckOnly = true;
    options.WorkFolder = Fuzz::Scratch() + QStringLiteral("work/");
    FuzzGuard([&] { KjvModule::CompileDef(source + QStringLiteral("Fuzz.Def"), Fuzz::Scratch() + QStringLiteral("module/"), options); });
    Fuzz::EndInput();
    return 0;
}
