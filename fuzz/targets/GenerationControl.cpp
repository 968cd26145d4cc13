// A generation root's "GenerationControl.Txt": loaded, listed, pruned, a new
// generation chosen and recorded, on a scratch root with a fixed clock and a
// small free space. Nothing outside the root may change, and a folder of the
// root that is no generation ("2023 Taxes") is never deleted.
#include "fuzz/FuzzSupport.h"
#include "core/IOLibDrives.h"
#include "install/DirBkup.h"
#include "install/GenerationControl.h"
#include "platform/StringList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// Aborting, not returning, is what makes the fuzzer stop and keep the input.
void Fail(const char *what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

// Both folders are siblings in the scratch folder, and both paths end in a slash, so names can be
// appended directly.
QString Root() { return Fuzz::Scratch() + QStringLiteral("Generations/"); }
QString Outside() { return Fuzz::Scratch() + QStringLiteral("Outside/"); }

// The parent folder is made first, since opening a QFile for writing does not create it.
void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("kept");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    // With a fixed clock the same input leads to the same new generation on every run.
    GenerationControl::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 30)); });
    IOLib::SetFreeSpaceProbe([](const QString &) -> qint64 { return 1500; });
    Touch(Outside() + QStringLiteral("keep.txt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The root is built anew for each input, because pruning may have deleted folders; otherwise a
    // result would depend on the inputs before it.
    QDir(Root()).removeRecursively();
    for (const char *name : {"2024-05-14_10.00", "2024-05-15_10.00", "2024-05-16_10.00.Bak"})
        Touch(Root() + QString::fromLatin1(name) + QStringLiteral("/file.txt"));
    Touch(Root() + QStringLiteral("2023 Taxes/return.pdf"));
    Fuzz::Put(Root(), DirBkup::GenerationControlFileName, data, size);
    FuzzGuard([&] {
        TStringList list;
        if (GenerationControl::GenerationEnable(list, Root())) {
            GenerationControl::GenerationLoad(list);
            bool useLatest = false;
            int index = -1;
            const QString folder = GenerationControl::GetGenerationBackupPath(list, Root(), useLatest, index);
            // cleanPath resolves ".." and drops the trailing slash, so the slash is added again: a
            // sibling such as "Generations2", or the root itself, does not pass as a folder inside
            // the root.
            if (!folder.isEmpty() && !QDir::cleanPath(folder).startsWith(QDir::cleanPath(Root()) + u'/'))
                Fail("a generation folder outside the root");
            GenerationControl::GenerationDel(list, Root(), {});
            // Only a folder chosen with index still at -1 is recorded, and only after the pruning.
            if (!folder.isEmpty() && index == -1)
                GenerationControl::GenerationUpdate(list, Root(), 1000);
        }
    });
    // This and the checks below run even if GenerationEnable refused the list.
    if (!QFileInfo::exists(Root() + QStringLiteral("2023 Taxes/return.pdf")))
        Fail("a folder that is no generation was deleted");
    if (QDir(Outside()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) != QStringList{QStringLiteral("keep.txt")})
        Fail("something outside the root changed");
    // The filter keeps names with "20" anywhere in them. Neither "Generations" nor "Outside" has
    // it, so a generation folder made one level too high stands out.
    if (QDir(Fuzz::Scratch()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(QStringLiteral("20")).size() > 0)
        Fail("a generation folder beside the root");
    Fuzz::EndInput();
    return 0;
}
