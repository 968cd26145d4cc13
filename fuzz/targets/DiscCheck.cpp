// A disc's "filechk.lst" and "filechk.crc" (the input cut at a line "=====")
// on a scratch disc with a small program folder, verified as the Test CD-ROM
// form verifies it. The check never counts more than 101 errors, and every
// file it tries to open lies on the disc.
#include "fuzz/FuzzSupport.h"
#include "install/TestCD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char *what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

QString Disc() { return Fuzz::Scratch() + QStringLiteral("Disc/"); }

void Touch(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    Touch(Disc() + QStringLiteral("Kyv/Bible/KJV/Text.Dat"), "In the beginning God created the heaven and the earth.");
    Touch(Disc() + QStringLiteral("Kyv/Notes/Sermons00/n00001"), "A sermon");
    Touch(Fuzz::Scratch() + QStringLiteral("Secret.txt"), "outside the disc");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 2);
    Fuzz::Put(Disc() + QStringLiteral("Kyv/"), TestCD::ListFileName, parts.value(0));
    Fuzz::Put(Disc() + QStringLiteral("Kyv/"), TestCD::CrcFileName, parts.value(1));
    FuzzGuard([&] {
        TestCD::TDiscCheck check;
        check.Pump = [] {};
        if (!check.SetDiscFolder(Disc() + QStringLiteral("Kyv/")))
            Fail("the disc folder was not taken");
        check.Verify();
        if (check.Errors > 101)
            Fail("the check went on after 101 errors");
        // Every file the check tried to open lies on the disc.
        for (const QString &line : check.ErrorList)
            if (line.startsWith(check.Open_FileName + u' ') &&
                !QDir::cleanPath(line.mid(check.Open_FileName.size() + 1)).startsWith(Disc()))
                Fail("a file outside the disc was opened");
    });
    Fuzz::EndInput();
    return 0;
}
