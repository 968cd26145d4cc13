#pragma once
// Types shared by the tool runner and the module compiler's stages.
#include "engine/VersionStd.h"

// Kinds of tool log lines: which of "Tools.Log" and "Tools.Err" a line goes to.
enum TToolsMessageType { miStatus = 0, miBoth = 1, miWarning = 2, miError = 3 };

// The actions of the tool runner. The numbers are fixed (batch files and the
// compile dialog name them); 6, 8 and 28 are unused.
enum class TProgram : int {
    pgDoNothing = 0,
    pgBuildModule = 1,
    pgBuildNotes = 2,
    pgCreateConfigurationSummary = 3,
    pgCompileNotes = 4,
    pgCompressImages = 5,
    pgReserved6 = 6,
    pgExpandImages = 7,
    pgReserved8 = 8,
    pgCheckModule = 9,
    pgCheckNotes = 10,
    pgConvertText = 11,
    pgConvertHtml2Kyv = 12,
    pgConvertBibleText = 13,
    pgUniqueWordList = 14,
    pgConvertToUniocde = 15,
    pgBuildDictionaryIndex = 16,
    pgAutoFormatNoteSet = 17,
    pgCreateAudioControlFile = 18,
    pgRevertBibleText = 19,
    pgNumberParagraphs = 20,
    pgCreateIndexEntriesFromList = 21,
    pgBuildIndexForNoteset = 22,
    pgExtractFootnotesFromNoteset = 23,
    pgPrepareUnicodeMessageFile = 24,
    pgCreateStrongsNoteset = 25,
    pgCreateSpellingDictionary = 26,
    pgExtractStrongsNoteSet = 27,
    pgReserved28 = 28,
    pgCreateMacNoteset = 29,
    pgOrganizePictures = 30,
    pgCheckStrongsInBible = 31,
    pgVirusProofFile = 32,
};
constexpr int kProgramCount = 33;

// Note check options that a module definition switches on (bits TNoteEditFlg).
struct TNoteEditFlgs {
    quint8 Bits = 0;
    bool Has(TNoteEditFlg flag) const { return Bits & SetBit(flag); }
    void Add(TNoteEditFlg flag) { Bits = quint8(Bits | SetBit(flag)); }
    void Remove(TNoteEditFlg flag) { Bits = quint8(Bits & ~SetBit(flag)); }
    bool operator==(const TNoteEditFlgs &) const = default;
};

// Kinds of token records (the first character of a record).
enum TTokenType : int { tkSpecial = 1, tkToken = 2, tkStrongs = 3, tkEndOfFile = 4 };

// Modifier bits of a word record; tmNotUsed keeps the character above 15.
enum TTokenModifier : int {
    tmUpperCase = 1,
    tmFootNote = 2,
    tmVariant1 = 4,
    tmVariant2 = 8,
    tmNotUsed = 16,
};

using TNotePtr = int;
