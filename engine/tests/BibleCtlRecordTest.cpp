/*
 * Checks the parts of the catalogue code that need no catalogue: the byte layout of one record,
 * the tables of names and codes, and the rules for abbreviations, aliases and sorting. The record
 * tests pass a filled record through EncodeBibleControl and DecodeBibleControl, first against
 * fixed offsets and then as a round trip, and feed the decoder short or damaged bytes. The
 * remaining tests call free functions with literal values. No fixture is used and no state is
 * shared, so the tests can run in any order.
 */
#include "engine/BibleFil.h"

#include <gtest/gtest.h>

using namespace BibleFil;

namespace {

// Gives the fields values that differ from an empty record, so that a field lost in encoding shows
// up. The radix has four different bytes to expose the byte order, and the note index is negative
// to test the sign.
TBibleControl SampleRecord()
{
    TBibleControl r;
    r.ModuleHeader = mhInactiveHeader;
    r.ModuleCode = mcXrefs;
    r.ModuleCodePage = CDPG_Greek;
    r.ModuleLanguageCode = lcGerman;
    r.ModuleDBCode = dbVirtual;
    r.ModuleIndex = 3;
    r._ModuleFontTranslate = 0xA5;
    r.ModuleFontStyle = 0x0B;
    r.ModuleReverseText = true;
    r.ModuleRadix = 0x01020304;
    r.ModuleExtension = true;
    r.ModuleNoteIndex = -2;
    r.ModuleUserCompiled = true;
    r.ModuleErrorCount = 12;
    r.ModuleDate = "2024/01/31";
    r.ModuleSmartScrolling = true;
    r.ModuleUnicode = true;
    r.ModuleUseSpecialFont = true;
    r.ModuleBibleSquareBracketsAsBrackets = true;
    r.Pad = {0x11, 0x22};
    return r;
}

TEST(BibleCtlRecord, Holds43BytesFieldByFieldLittleEndian)
{
    const QByteArray bytes = EncodeBibleControl(SampleRecord());
    ASSERT_EQ(bytes.size(), 43);
    // Numbers take four bytes with the lowest first: index 3 fills offsets 5 to 8, and note index
    // -2 fills 17 to 20 as FE FF FF FF. The date is a length byte at 26 followed by ten bytes of
    // text, which puts the next flag at 37.
    struct {
        int offset;
        quint8 value;
    } const expected[] = {
        {0, 2},    {1, 7},    {2, 4},    {3, 2},    {4, 3},              // header, code, code page, language, storage
        {5, 3},    {6, 0},    {8, 0},    {9, 0xA5}, {10, 0x0B}, {11, 1}, // index, font translate, style, reverse
        {12, 4},   {13, 3},   {14, 2},   {15, 1},                        // radix, little-endian
        {16, 1},   {17, 0xFE}, {20, 0xFF}, {21, 1},                      // extension, note index -2, user compiled
        {22, 12},  {26, 10},  {27, '2'}, {36, '1'},                      // error count, date length and text
        {37, 1},   {38, 1},   {39, 1},   {40, 1},   {41, 0x11}, {42, 0x22},
    };
    for (const auto &e : expected)
        EXPECT_EQ(quint8(bytes[e.offset]), e.value) << "offset " << e.offset;
}

TEST(BibleCtlRecord, DecodesWhatItEncodes)
{
    const TBibleControl record = SampleRecord();
    EXPECT_EQ(DecodeBibleControl(EncodeBibleControl(record)), record);
    // An empty record must survive as well, since it is what missing bytes are read as.
    EXPECT_EQ(DecodeBibleControl(EncodeBibleControl(TBibleControl())), TBibleControl());
}

TEST(BibleCtlRecord, ShortInputReadsAsZeroBytes)
{
    // The length is given explicitly so that the array holds just these two bytes. They fill the
    // header and the code, and the other fields read as zero.
    const TBibleControl record = DecodeBibleControl(QByteArray("\x01\x05", 2));
    EXPECT_EQ(record.ModuleHeader, mhActiveHeader);
    EXPECT_EQ(record.ModuleCode, mcBook);
    EXPECT_EQ(record.ModuleRadix, 0);
    EXPECT_TRUE(record.ModuleDate.isEmpty());
    // A record read at an offset past the end of the buffer is all zero.
    EXPECT_EQ(DecodeBibleControl(QByteArray(43, '\x01'), 43), TBibleControl());
}

TEST(BibleCtlRecord, DateLengthIsCappedAtTenBytes)
{
    QByteArray bytes = EncodeBibleControl(TBibleControl());
    // The length byte claims 200 characters, but the field has room for ten. Without the cap, the
    // date would run on into the flags after offset 36.
    bytes[26] = char(200);
    for (int i = 27; i < 37; ++i)
        bytes[i] = 'x';
    EXPECT_EQ(DecodeBibleControl(bytes).ModuleDate, QByteArray(10, 'x'));
    TBibleControl longDate;
    longDate.ModuleDate = "123456789012";
    // Encoding cuts too: of twelve characters ten are counted, so the record keeps its size.
    EXPECT_EQ(quint8(EncodeBibleControl(longDate)[26]), 10);
}

TEST(BibleCtlNames, EnumerationNamesByOrdinal)
{
    EXPECT_EQ(ConvertFromModuleHeader(mhUndefined), "??");
    EXPECT_EQ(ConvertFromModuleHeader(mhActiveHeader), "&&");
    EXPECT_EQ(ConvertFromModuleHeader(mhInactiveHeader), "**");
    EXPECT_EQ(ConvertFromModuleDBCode(dbBinary), "Binary");
    EXPECT_EQ(ConvertFromModuleDBCode(dbUndefined), "*");
    EXPECT_EQ(ConvertFromCodePage(CDPG_Koran), "*Koran");
    EXPECT_EQ(ConvertFromModuleCode(mcControl), "&Control");
    EXPECT_EQ(ConvertFromModuleCode(mcAudioBible), "Audio");
    EXPECT_EQ(ConvertFromModuleCode(mcQuietTimeDiary), "QuietTimeDiary");
    EXPECT_EQ(LanguageName(lcKYVGreek), "KYVGreek");
    EXPECT_EQ(LanguageAbr(lcEnglish), "Eng");
    EXPECT_EQ(LanguageAbr(lcUndefined), "");
    // A damaged value gets a name instead of a read outside the table.
    EXPECT_EQ(ConvertFromModuleCode(TModuleCode(200)), "?200");
}

TEST(BibleCtlNames, TextsBackToCodes)
{
    // Names do not lead back to one code each: "Topics" gives mcBook, the code that
    // ConvertTextModuleCodeToModuleCode also gives for mcTopics.
    EXPECT_EQ(ConvertToModuleCode("Topics"), mcBook);
    EXPECT_EQ(ConvertToModuleCode("Xrefs"), mcXrefs);
    // Module code names must match in case, unlike the language names below, where "dut" and
    // "Dutch" both find lcDutch.
    EXPECT_EQ(ConvertToModuleCode("xrefs"), mcUndefined);
    EXPECT_EQ(ConvertToCodePage("*"), CDPG_Russian_NotUsed);
    EXPECT_EQ(ConvertToCodePage("Greek"), CDPG_Greek);
    EXPECT_EQ(IsLanguageAbr("dut"), lcDutch);
    EXPECT_EQ(IsLanguageAbr("Dutch"), lcDutch);
    EXPECT_EQ(IsLanguageAbr("klingon"), lcUndefined);
}

TEST(BibleCtlNames, BooleansAndFontStyles)
{
    EXPECT_EQ(BoolToStr(true), "1");
    EXPECT_EQ(BoolToStr(false), "0");
    for (const char *yes : {"1", "T", "true"})
        EXPECT_TRUE(StrToBool(yes)) << yes;
    // An empty text, a blank, a zero and F in either case all count as false.
    for (const char *no : {"", " ", "0", "F", "f"})
        EXPECT_FALSE(StrToBool(no)) << no;
    EXPECT_FALSE(StrToBoolEx(""));
    EXPECT_EQ(FontStyleToStr(0), "N");
    EXPECT_EQ(FontStyleToStr(0x0F), "BIUS");
    // Each letter stands for one bit and their order in the text does not matter: S and B together
    // make 0x09, and all four make 0x0F. A small letter sets no bit.
    EXPECT_EQ(StrToFontStyle("SB"), 0x09);
    EXPECT_EQ(StrToFontStyle("b"), 0);
}

TEST(BibleCtlAbbreviations, ValidAbbreviations)
{
    // A blank becomes an underscore and the straight apostrophe becomes the typographic one, so
    // the length does not change.
    EXPECT_EQ(CreateValidModuleAbr("St John's"), QStringLiteral("St_John\u2019s"));
    EXPECT_EQ(CreateValidModuleAbr("A-B").size(), 3);
    EXPECT_EQ(CreateValidModuleAbr("&a.b_c~"), "&a.b_c~");
    EXPECT_FALSE(ValidateModuleAbr(""));
    EXPECT_FALSE(ValidateModuleAbr("K JV"));
    EXPECT_TRUE(ValidateModuleAbr("KJV"));
    EXPECT_TRUE(ValidateModuleAbr(QStringLiteral("\u00C9glise")));
    EXPECT_TRUE(IsInstallationModule("&CD"));
    // An empty abbreviation has no first character to compare with the ampersand, so it must
    // simply answer false.
    EXPECT_FALSE(IsInstallationModule(""));
}

TEST(BibleCtlAbbreviations, Aliases)
{
    EXPECT_TRUE(IsValidAlias("KJV", "KingJames"));
    // An alias that differs from the abbreviation only in case would add nothing to a search
    // without case, so it is refused.
    EXPECT_FALSE(IsValidAlias("KJV", "kjv"));
    EXPECT_FALSE(IsValidAlias("KJV", "*"));
    EXPECT_FALSE(IsValidAlias("KJV", ""));
    // Here the abbreviation decides: these three get no alias, even with a folder name that would
    // do for another module.
    EXPECT_FALSE(IsValidAlias("latin", "Folder"));
    EXPECT_FALSE(IsValidAlias("_DUMMY_", "Folder"));
    EXPECT_FALSE(IsValidAlias("&HD", "Folder"));
    EXPECT_EQ(AliasModuleAbr("sound"), "SPLAYER");
    EXPECT_EQ(AliasModuleAbr("Video"), "MMPLAYER");
    EXPECT_EQ(AliasModuleAbr("Movie"), "MMPLAYER");
    EXPECT_EQ(AliasModuleAbr("KJV"), "KJV");
}

TEST(BibleCtlAbbreviations, NoteTypesOfModuleCodes)
{
    // Several codes share one note type. Control and reserved codes, and a number outside the
    // enumeration such as 99, give ntUndefined.
    const struct {
        TModuleCode code;
        TNoteType type;
    } table[] = {
        {mcBible, VSN},   {mcKoran, VSN},        {mcGreek, GRK},      {mcHebrew, HEB},
        {mcTopics, TPC},  {mcDailyDevotional, TPC}, {mcNotes, NTS},   {mcQuietTimeDiary, NTS},
        {mcImages, IMG},  {mcMMPlayer, MMP},     {mcSPlayer, SMP},    {mcExplorer, WE},
        {mcDocument, DOC}, {mcLatin, LAT},       {mcPocketPC, PPC},   {mcAudioBible, ADB},
        {mcUndefined, ntUndefined}, {mcControl, ntUndefined}, {mcReserved13, ntUndefined},
        {TModuleCode(99), ntUndefined},
    };
    for (const auto &row : table)
        EXPECT_EQ(ModuleCodeToNoteType(row.code), row.type) << int(row.code);
    // Codes of text modules are turned into their compiled counterparts, while a code without one,
    // such as mcNotes, comes back unchanged.
    EXPECT_EQ(ConvertTextModuleCodeToModuleCode(mcTopics), mcBook);
    EXPECT_EQ(ConvertTextModuleCodeToModuleCode(mcKoranText), mcKoran);
    EXPECT_EQ(ConvertTextModuleCodeToModuleCode(mcNotes), mcNotes);
}

TEST(BibleCtlOrder, SortCompareFillsTheShorterKeyWithBlanks)
{
    EXPECT_EQ(SortCompare("AB", "AB "), 0);
    // The missing third character counts as a blank, which sorts before the exclamation mark. That
    // is also why "AB" equals "AB " above.
    EXPECT_LT(SortCompare("AB", "AB!"), 0);
    // The result is the difference of the first unequal characters, here -2, so callers should
    // test its sign and not expect -1 or 1.
    EXPECT_EQ(SortCompare("A", "C"), 'A' - 'C');
    // The ampersand sorts before letters, which puts control entries ahead of modules with the
    // same header.
    EXPECT_LT(SortCompare("&& &CONTROL", "&& BIBLE"), 0);
}

} // namespace
