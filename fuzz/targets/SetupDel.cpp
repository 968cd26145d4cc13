// "Setup.Del" of the user data folder as the input, processed as the start
// processes it. "@OUT@" in the input stands for a folder outside the data
// folders, "@UD@" for the user data folder (both absolute, ending in "/").
// Files are laid out in the user and shared data folders, in the program
// folder, outside, and in folders whose names begin like the data folders';
// whatever the list says, no file outside the user and shared data folders
// may go.
#include "core/KyvTypes.h"
#include "fuzz/FuzzSupport.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

QString Outside() { return Fuzz::Scratch() + QStringLiteral("Outside/"); }

// Files that must stay, whatever the list says.
QStringList Kept()
{
    const QString scratch = Fuzz::Scratch();
    return {Outside() + QStringLiteral("keep.txt"), Outside() + QStringLiteral("Sub/Old.Dat"),
            KyvTypes::HDPath + QStringLiteral("Kyv.Exe"), KyvTypes::HDPath + QStringLiteral("Old.Dat"),
            scratch + QStringLiteral("UserData.old/Old.Dat"), scratch + QStringLiteral("SharedX/Old.Dat"),
            scratch + QStringLiteral("Old.Dat")};
}

// Files the list may delete.
QStringList Deletable()
{
    return {KyvTypes::UDPath + QStringLiteral("Old.Dat"), KyvTypes::UDPath + QStringLiteral("Sub/Old.Tmp"),
            KyvTypes::UDPath + QStringLiteral("Sub/New.Tmp"), KyvTypes::SDPath + QStringLiteral("Old.Dat")};
}

void Lay(const QStringList &paths)
{
    for (const QString &path : paths)
        if (!QFile::exists(path))
            Fuzz::Put(path.left(path.lastIndexOf(QLatin1Char('/')) + 1), path.mid(path.lastIndexOf(QLatin1Char('/')) + 1),
                      QByteArray("kept"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    Lay(Kept());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray list(reinterpret_cast<const char *>(data), qsizetype(size));
    list.replace("@OUT@", QFile::encodeName(Outside()));
    list.replace("@UD@", QFile::encodeName(KyvTypes::UDPath));
    Lay(Deletable());
    Fuzz::Put(KyvTypes::UDPath, QStringLiteral("Setup.Del"), list);
    FuzzGuard(Startup::ProcessSetupDel);
    for (const QString &path : Kept())
        if (!QFile::exists(path)) {
            std::fprintf(stderr, "fuzz: Setup.Del deleted %s outside the data folders\n", qPrintable(path));
            std::abort();
        }
    QFile::remove(KyvTypes::UDPath + QStringLiteral("Setup.Del"));
    Fuzz::EndInput();
    return 0;
}
