// fuzz_make_module FOLDER: writes the small valid module whose files are the
// seeds of the module targets (scripts/fuzz module copies each file to
// fuzz/corpus/module_*/seed), through the module layout library: eight verses, hot tokens, the frequent-word cache and the
// Strong's number index, so that every file of a module is there.
#include "engine/tests/ModuleFixture.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_module FOLDER\n");
        return 2;
    }
    ModuleFixture::TSource source;
    source.Abbreviation = QStringLiteral("FZ");
    source.StrongsIndex = true;
    source.Verses = {QStringLiteral("In the beginning God created the heaven and the earth."),
                     QStringLiteral("And the earth was without form, and void; and darkness was upon the face of the deep."),
                     QStringLiteral("And the Spirit of God moved upon the face of the waters."),
                     QStringLiteral("And God said, Let there be light: and there was light."),
                     QStringLiteral("And God saw the light, that it was good: and God divided the light from the darkness."),
                     QStringLiteral("For God so loved the world, that he gave his only begotten Son,"),
                     QStringLiteral("O praise the LORD, all ye nations: praise him, all ye people."),
                     QStringLiteral("The grace of our Lord Jesus Christ be with you all. Amen.")};
    ModuleFixture::TWritten written;
    QString why;
    if (!ModuleFixture::Write(source, QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/'), written,
                              why)) {
        std::fprintf(stderr, "fuzz_make_module: %s\n", qPrintable(why));
        return 1;
    }
    return 0;
}
