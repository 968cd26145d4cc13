/*
 * Decides which Bible versions may be shown together and which module a caption names, both from
 * the shared catalogue. A version is reduced to a few facts, the facts to a class number, and two
 * classes to yes or no through a table built at compile time. The catalogue's getters are read
 * only after a successful search and before EndAccess. With no catalogue, versions count as not
 * found and captions name no module.
 */
#include "textwin/poprtns.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"

#include <array>

namespace poprtns {

namespace {

// What the catalogue says of one version for the class and selection checks.
struct TVersionFacts {
    // These defaults stand for a version that is not found: its class is 0, but it is not
    // selected, so PopCheckVersion refuses it.
    bool Found = false;
    bool Selected = false;
    TCodePage CodePage = CDPG_English;
    TModuleCode Code = mcBible;
};

TVersionFacts VersionFacts(TNotePtr version)
{
    TVersionFacts facts;
    if (!BibleFil::BibleCtl || version < 0)
        return facts;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // The values are copied out so that access can end before another version is looked up.
    if (catalogue.FindModuleType(VSN, version)) {
        facts.Found = true;
        facts.Selected = catalogue.GetModuleSelected();
        facts.CodePage = catalogue.GetModuleCodePage();
        facts.Code = catalogue.GetModuleCode();
    }
    // Ends the access whether or not the search succeeded.
    catalogue.EndAccess();
    return facts;
}

int ClassOf(const TVersionFacts &facts)
{
    if (!facts.Found)
        return 0;
    // Only the English code page looks at the content code; for the others it has no effect.
    switch (facts.CodePage) {
    case CDPG_English:
        if (facts.Code == mcNonStdBible)
            return CDPG_NonStandard;
        if (facts.Code == mcApocrypha)
            return CDPG_Apocrypha;
        if (facts.Code == mcKoran)
            return CDPG_Koran;
        return 0;
    case CDPG_Chinese:
    case CDPG_Greek:
    case CDPG_Special:
    case CDPG_Korean:
        return 0;
    // A code page beyond the table's size becomes class 0, so the result can index the table.
    default:
        return facts.CodePage < VersionClassCount ? int(facts.CodePage) : 0;
    }
}

// The constant compatibility table, row and column by version class.
using TCompatibility = std::array<std::array<bool, VersionClassCount>, VersionClassCount>;

// Classes 0 and 10 are both general, so they match. Class 8 matches 8 through the second condition
// but not 0, and 9 meets neither condition, not even with itself.
constexpr TCompatibility MakeCompatibility()
{
    TCompatibility table{};
    auto general = [](int c) { return c <= 7 || c == 10 || c == 11; };
    for (int a = 0; a < VersionClassCount; ++a)
        for (int b = 0; b < VersionClassCount; ++b)
            table[a][b] = (general(a) && general(b)) || (a == b && (a == CDPG_Apocrypha || a == CDPG_Koran));
    return table;
}
constexpr TCompatibility Compatibility = MakeCompatibility();
static_assert(!Compatibility[CDPG_NonStandard][CDPG_NonStandard], "a non-standard Bible goes with none");

// The abbreviation when an active module has it, else empty.
QString ActiveAbbreviation(const QString &name)
{
    // The result is the name as it was passed in, not a spelling read back from the catalogue.
    if (!BibleFil::BibleCtl || name.isEmpty())
        return QString();
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const bool found = catalogue.FindActiveModule(name);
    catalogue.EndAccess();
    return found ? name : QString();
}

} // namespace

int PopVrsnType(TNotePtr Version) { return ClassOf(VersionFacts(Version)); }

bool PopVrsnClassesCompatible(int Class, int OtherClass)
{
    // Keeps both numbers inside the table before they are used as indexes.
    if (Class < 0 || OtherClass < 0 || Class >= VersionClassCount || OtherClass >= VersionClassCount)
        return false;
    return Compatibility[Class][OtherClass];
}

bool PopCheckVersion(TNotePtr Version, TNotePtr OtherVersion)
{
    // Equal versions are refused here, because the table would accept most classes paired with
    // themselves.
    if (Version == OtherVersion || Version == -1 || OtherVersion == -1)
        return false;
    const TVersionFacts one = VersionFacts(Version);
    const TVersionFacts other = VersionFacts(OtherVersion);
    // This also refuses versions the catalogue lacks, which would otherwise pass as class 0.
    if (!one.Selected || !other.Selected)
        return false;
    return PopVrsnClassesCompatible(ClassOf(one), ClassOf(other));
}

bool PopVrsnCheck(TNotePtr Version, TNotePtr OtherVersion) { return PopCheckVersion(Version, OtherVersion); }

bool PopAltVrsnCheck(TNotePtr MainVersion, TNotePtr AltVersion)
{
    // The reading direction is compared only for a pair that has already passed the version check.
    return PopCheckVersion(AltVersion, MainVersion) &&
           Common::ReverseTextFlg(VSN, MainVersion) == Common::ReverseTextFlg(VSN, AltVersion);
}

QString PopNoteName(const QString &Caption)
{
    // The word is tried unchanged first, so an abbreviation that really contains "&" is found.
    // Otherwise "A&BC" is tried again as "ABC".
    const QString first = DllMisc::Token(Caption, 1);
    if (!ActiveAbbreviation(first).isEmpty())
        return first;
    const QString reduced = QString(first).remove(QLatin1Char('&'));
    if (!ActiveAbbreviation(reduced).isEmpty())
        return reduced;
    IOLib::SignalContinue(QStringLiteral("Poprtns:PopNoteName - Module Abbreviation Invalid: <") + Caption +
                          QStringLiteral("> <") + reduced + QLatin1Char('>'));
    return QString();
}

TNotePtr PopNotePtr(const QString &Caption)
{
    // PopNoteName gives back only a name and has ended its access, so the module is searched for
    // again to read its pointer.
    const QString name = PopNoteName(Caption);
    // PopCheckVersion refuses -1, so a failed lookup can be passed on to it.
    if (name.isEmpty() || !BibleFil::BibleCtl)
        return -1;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    TNotePtr notePtr = -1;
    if (catalogue.FindActiveModule(name))
        notePtr = catalogue.GetModuleNotePtr();
    catalogue.EndAccess();
    return notePtr;
}

} // namespace poprtns
