// fuzz_make_seeds FOLDER: writes the small valid files that the targets take
// their seeds and undamaged files from, each through the program's own
// writers (scripts/fuzz seeds copies them into fuzz/corpus/):
//   FOLDER/module/     a module of eight verses with hot tokens, the
//                      frequent-word cache and the Strong's number index,
//                      written through the module layout library;
//   FOLDER/catalogue/  Bible.Ctl, Bible.Ext and Bible.Win of a catalogue of
//                      three modules, written by the catalogue's FileSave.
#include "engine/BibleFil.h"
#include "engine/tests/ModuleFixture.h"
#include "fuzz/FuzzCatalogue.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

bool WriteModule(const QString &folder)
{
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
    if (ModuleFixture::Write(source, folder, written, why))
        return true;
    std::fprintf(stderr, "fuzz_make_seeds: %s\n", qPrintable(why));
    return false;
}

bool WriteCatalogue(const QString &folder)
{
    FuzzCatalogue::SetFolders(folder);
    TBibleCtl catalogue;
    FuzzCatalogue::Fill(catalogue);
    if (catalogue.FileSave(FuzzCatalogue::UserData()))
        return true;
    std::fprintf(stderr, "fuzz_make_seeds: the catalogue cannot be saved in %s\n", qPrintable(folder));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds FOLDER\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    return WriteModule(folder + QStringLiteral("module/")) && WriteCatalogue(folder + QStringLiteral("catalogue/")) ? 0 : 1;
}
