// The spelling dictionaries: the input cut at "=====" lines into a system
// dictionary "SpellEng.Dct", its key file "SpellEng.Ctl" and a user
// dictionary merged into the first, as dropped into the dictionary folders.
// The rebuild leaves every list in the one order, without duplicates, with
// every word found again and a key line for each.
#include "core/KyvTypes.h"
#include "fuzz/FuzzSupport.h"
#include "notes/Spell.h"
#include "platform/StringList.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    Spell::InitializationSpell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 3);
    const QString folder = KyvTypes::SDPath + QStringLiteral("SpellSys/");
    const QString dct = Fuzz::Put(folder, QStringLiteral("SpellEng.Dct"), parts[0]);
    const QString ctl = Fuzz::Put(folder, QStringLiteral("SpellEng.Ctl"), parts[1]);
    const QString user = Fuzz::Put(Fuzz::Scratch(), QStringLiteral("User.Dct"), parts[2]);
    FuzzGuard([&] {
        TStringList words, keys;
        // A list without a word stays as it was and is not loaded as rebuilt.
        if (!Spell::UpdateSystemSpellingDictionaries())
            return;
        Spell::MergeSpellingDictionary(user, dct);
        Spell::UpdateSystemSpellingDictionaries();
        if (!Spell::LoadDictionary(dct, words, keys))
            return;
        for (int i = 0; i < words.Count(); ++i) {
            if (i > 0 && Spell::CompareWords(words[i - 1], words[i]) >= 0)
                Fail("dictionary out of order or with a duplicate");
            if (Spell::FindWord(words[i], words) != i)
                Fail("a word of the dictionary is not found");
        }
        for (int i = 0; i < keys.Count(); ++i)
            if (keys[i].size() < 5 || keys[i][4] != u' ')
                Fail("a key line without its four-character key");
    });
    for (const QString &path : {dct, ctl, user})
        QFile::remove(path);
    Spell::ClearSystemDictionary();
    Fuzz::EndInput();
    return 0;
}
