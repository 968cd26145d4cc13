// "Affixes.Tbl", the affix table of the Hebrew pop-up glosses: read, its
// groups built, and the glosses of a few coded words looked up as the
// floating window looks them up.
#include "fuzz/FuzzSupport.h"
#include "langtools/CnvtInt.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::Put(Fuzz::Scratch() + QStringLiteral("Affix/"), QStringLiteral("Affixes.Tbl"), data, size);
    FuzzGuard([&] {
        CnvtInt::SetAffixTableFile(path);
        CnvtInt::Setup();
        for (const QString &word : {QStringLiteral("w:rbd:h:b"), QStringLiteral("\\^hnAh:rAbAd:h?\\^"),
                                    QStringLiteral(":"), QStringLiteral("::")})
            CnvtInt::GetEnglishForAffixes(word);
        const QStringList parts{QStringLiteral("h?"), QStringLiteral("w")};
        CnvtInt::IsPrefix(parts, 0);
        CnvtInt::IsSuffix(parts, 1);
    });
    CnvtInt::SetAffixTableFile(QString());
    Fuzz::EndInput();
    return 0;
}
