#pragma once
// The content, language and character-set codes that travel with every
// module: the catalogue, the version record and the note control files store
// each of them in one byte, so the numbers are part of the file formats and
// never change. Reserved values keep their numbers and are never produced.
#include <QtGlobal>

enum TModuleCode : quint8 {
    mcBible = 0,
    mcNonStdBible = 1,
    mcGreek = 2,
    mcHebrew = 3,
    mcTopics = 4,
    mcBook = 5,
    mcNotes = 6,
    mcXrefs = 7,
    mcDictionary = 8,
    mcUndefined = 9,
    mcImages = 10,
    mcApocrypha = 11,
    mcControl = 12,
    mcReserved13 = 13,
    mcKoran = 14,
    mcMMPlayer = 15,
    mcSPlayer = 16,
    mcExplorer = 17,
    mcDocument = 18,
    mcLibraryIndex = 19,
    mcBibleText = 20,
    mcThemes = 21,
    mcNonStdBibleText = 22,
    mcApocryphaText = 23,
    mcKoranText = 24,
    mcLatin = 25,
    mcPocketPC = 26,
    mcAudioBible = 27,
    mcReserved28 = 28,
    mcLanguageTranslation = 29,
    mcDailyDevotional = 30,
    mcDailyDevotionalMorningEvening = 31,
    mcQuietTimeDiary = 32,
};
constexpr int ModuleCodeCount = 33;

enum TLanguageCode : quint8 {
    lcEnglish = 0,
    lcDutch = 1,
    lcGerman = 2,
    lcFrench = 3,
    lcItalian = 4,
    lcSpanish = 5,
    lcPortuguese = 6,
    lcRussian = 7,
    lcSpecial = 8,
    lcUkraine = 9,
    lcRomanian = 10,
    lcAfrikaans = 11,
    lcDanish = 12,
    lcSwedish = 13,
    lcPolish = 14,
    lcKYVGreek = 15,
    lcGreek = 16,
    lcHebrew = 17,
    lcArabic = 18,
    lcThai = 19,
    lcChinese = 20,
    lcJapanese = 21,
    lcKorean = 22,
    lcUndefined = 23,
};
constexpr int LanguageCodeCount = 24;

enum TCodePage : quint8 {
    CDPG_English = 0,
    CDPG_Arabic = 1,
    CDPG_Russian_NotUsed = 2,
    CDPG_Chinese = 3,
    CDPG_Greek = 4,
    CDPG_Hebrew = 5,
    CDPG_Viet_NotUsed = 6,
    CDPG_Special = 7,
    CDPG_Apocrypha = 8,
    CDPG_NonStandard = 9,
    CDPG_Korean = 10,
    CDPG_Thai = 11,
    CDPG_Koran = 12,
};
constexpr int CodePageCount = 13;
