/*
 * Gives a message number its header name, and a header its message class. The names lie in a table
 * whose row number is the message number, so a row inserted or removed in the middle would
 * renumber the messages after it. The class is not stored beside the name but read off its
 * beginning: MessageClassOfName fetches the name, puts an underscore before it and hands it to the
 * same prefix test that takes complete headers. Both tables are constant and nothing is remembered
 * between calls, so the functions can be called in any order.
 */
#include "core/MsgIds.h"

#include <array>

namespace Msgs {

namespace {

// Names in place rather than pointers to them: a table of pointers is
// written by the loader at every start of every program.
const char HeaderNames[MessageCount + 1][48] = {
    "", // 0: mgNextMessage has no header
    "Control", // 1
    "ControlAstroCities", // 2
    "ControlAstroCitiesLongitudes", // 3
    "ControlAstroCountry", // 4
    "ControlAstroEpochBeginning", // 5
    "ControlAstroEpochName", // 6
    "ControlAstroGreg", // 7
    "ControlAstroSolarEclipseZone", // 8
    "ControlCheckForProgramUpdates", // 9
    "ControlCmdButtons", // 10
    "ControlDaysOfWeek", // 11
    "ControlDefaultBibleRanges", // 12
    "ControlDesktops", // 13
    "ControlEdit", // 14
    "ControlErrorReportWebsite", // 15
    "ControlFontObjects", // 16
    "ControlGreekParsingCodes", // 17
    "ControlInitialization", // 18
    "ControlLibraryCategories", // 19
    "ControlMailDonationTaxReceipts", // 20
    "ControlMailReportTypes", // 21
    "ControlMailSearch", // 22
    "ControlMonthsOfYear", // 23
    "ControlPrimaryVersionDirectories", // 24
    "ControlPrinterMessages", // 25
    "ControlProtocolErrorMessages", // 26
    "ControlShowFormOptions", // 27
    "ControlSystemDictionary", // 28
    "ControlSystemLibraryByAuthor", // 29
    "ControlSystemLibraryByContent", // 30
    "ControlTextStyles", // 31
    "ControlToolNames", // 32
    "ControlUserMaterialTypes", // 33
    "ControlVisualImpairedOptionActive", // 34
    "ControlWindowNames", // 35
    "ErrorAssociatedBibleNotFound", // 36
    "ErrorAssociatedBibleNotSpecified", // 37
    "ErrorAuthorNotSpecified", // 38
    "ErrorBackupCompressionOverflow", // 39
    "ErrorBackupDirectoryNotExist", // 40
    "ErrorBackupSetNotSpecified", // 41
    "ErrorBlankLineInNumberedParagraph", // 42
    "ErrorBookMarkName", // 43
    "ErrorBookMarkNoEntries", // 44
    "ErrorCategoriesNotSpecified", // 45
    "ErrorCdRomNotInDrive", // 46
    "ErrorCopyingAudioBible", // 47
    "ErrorCopyingAudioBibleError", // 48
    "ErrorCopyingBibleStories", // 49
    "ErrorCopyingBibleVersion", // 50
    "ErrorCopyingFile", // 51
    "ErrorCopyingImages", // 52
    "ErrorCopyingLexicon", // 53
    "ErrorCopyingNoteSet", // 54
    "ErrorCopyingTopicsBooks", // 55
    "ErrorCreateDirectory", // 56
    "ErrorCreateGreekLexiconDirectories", // 57
    "ErrorCreateHebrewLexiconDirectories", // 58
    "ErrorCreateNoteIndex", // 59
    "ErrorCreateNotesDirectories", // 60
    "ErrorCreateTopicsBooksDirectories", // 61
    "ErrorCrossReferences", // 62
    "ErrorDamagedBackupArchive", // 63
    "ErrorDamagedNoteSet", // 64
    "ErrorDeleteDirectory", // 65
    "ErrorDeleteFile", // 66
    "ErrorDesktopLocked", // 67
    "ErrorDesktopNameAlreadyExists", // 68
    "ErrorDuplicateBooks", // 69
    "ErrorDuplicateFootnote", // 70
    "ErrorDuplicateNoteName", // 71
    "ErrorEmptyVerseList", // 72
    "ErrorFontInstallFailure", // 73
    "ErrorImbeddedPunctuation", // 74
    "ErrorInsertCDRestartProgram", // 75
    "ErrorInsufficientFileHandles", // 76
    "ErrorReserved77", // 77
    "ErrorInvalidAnAUsage", // 78
    "ErrorInvalidBackupCRC", // 79
    "ErrorInvalidCommand", // 80
    "ErrorInvalidDate", // 81
    "ErrorInvalidDefinitionNumber", // 82
    "ErrorInvalidDefinitionRange", // 83
    "ErrorInvalidDirectory", // 84
    "ErrorInvalidGrammar", // 85
    "ErrorInvalidGreekHebrewCharacters", // 86
    "ErrorInvalidModuleCode", // 87
    "ErrorInvalidModuleRange", // 88
    "ErrorInvalidNoteControlRecord", // 89
    "ErrorInvalidNoteHeader", // 90
    "ErrorInvalidNoteHeaderSequence", // 91
    "ErrorInvalidNoteName", // 92
    "ErrorInvalidNoteReference", // 93
    "ErrorInvalidPrintFileName", // 94
    "ErrorInvalidPrintRange", // 95
    "ErrorInvalidSearchRange", // 96
    "ErrorInvalidTopicNumber", // 97
    "ErrorInvalidTopicRange", // 98
    "ErrorInvalidVerseCrossReference", // 99
    "ErrorInvalidVerseReference", // 100
    "ErrorReserved101", // 101
    "ErrorMailAddressNotSpecified", // 102
    "ErrorMailCityNotSpecified", // 103
    "ErrorMailCountryNotSpecified", // 104
    "ErrorMailDuplicateIndexRecords", // 105
    "ErrorMailDuplicateInventoryEntry", // 106
    "ErrorMailInvalidAmount", // 107
    "ErrorMailInvalidDateFormat", // 108
    "ErrorMailInvalidDollarAmount", // 109
    "ErrorMailInvalidPhoneOrFaxNumber", // 110
    "ErrorMailInvalidPostalCode", // 111
    "ErrorMailInvalidQuanity", // 112
    "ErrorMailInvalidRecordSource", // 113
    "ErrorMailInvalidZipCode", // 114
    "ErrorMailMissingDonorLinkEntry", // 115
    "ErrorMailMissingInventoryInformation", // 116
    "ErrorMailNoDonations", // 117
    "ErrorMailNoPaymentMethod", // 118
    "ErrorMailProvinceNotSpecified", // 119
    "ErrorMissingBatchSeparatorBeginningDestination", // 120
    "ErrorMissingBatchSeparatorEndingDestination", // 121
    "ErrorMissingClosingCurlyBrace", // 122
    "ErrorMissingFootnote", // 123
    "ErrorMissingItemInBatchImport", // 124
    "ErrorMissingNoteControlFile", // 125
    "ErrorMissingNoteMapFile", // 126
    "ErrorMissingOpeningCurlyBrace", // 127
    "ErrorNoteSaveFailed", // 128
    "ErrorNoteSequenceError", // 129
    "ErrorObsoleteHelpSystem", // 130
    "ErrorObsoleteModule", // 131
    "ErrorObsoleteToolBar", // 132
    "ErrorReserved133", // 133
    "ErrorOddNumberOfDashes", // 134
    "ErrorOptionNotAvailableInBasicMode", // 135
    "ErrorOutOfDiskSpace", // 136
    "ErrorPDACommunicationFailure", // 137
    "ErrorPDACopyError", // 138
    "ErrorPDADeleteError", // 139
    "ErrorPDADirectoryError", // 140
    "ErrorPDANetCFError", // 141
    "ErrorPDANoBiblesSelected", // 142
    "ErrorPDAProgramShutdown", // 143
    "ErrorPrintExegesis", // 144
    "ErrorPrintNotes", // 145
    "ErrorPrintOpenError", // 146
    "ErrorPrintPassage", // 147
    "ErrorReserved148", // 148
    "ErrorReadonlyFile", // 149
    "ErrorRestoreCompressionNotSupported", // 150
    "ErrorRestoreCompressionOverflow", // 151
    "ErrorSendToRecycleBin", // 152
    "ErrorShutDownEditor", // 153
    "ErrorTextOverFlow", // 154
    "ErrorUnableToAccessDefinition", // 155
    "ErrorUnableToAccessNotes", // 156
    "ErrorUnableToAccessTopics", // 157
    "ErrorUnableToRestoreBackup", // 158
    "ErrorUnmatchedFormattingCodes", // 159
    "ErrorVersesNotFoundInSearch", // 160
    "ErrorVistaStandardAccountControl", // 161
    "FormAboutBox", // 162
    "FormAddSupplementaryCD", // 163
    "FormAnnotateText", // 164
    "FormAstroCalendar", // 165
    "FormBackupModule", // 166
    "FormBackupRestore", // 167
    "FormBasicEditor", // 168
    "FormBibleLandStories", // 169
    "FormBibleStories", // 170
    "FormBookMarks", // 171
    "FormBooksPrintCheques", // 172
    "FormBooksProcess", // 173
    "FormBooksSelect", // 174
    "FormCalendar", // 175
    "FormCompileModule", // 176
    "FormConfigureFunctionKey", // 177
    "FormConfigureUserSystem", // 178
    "FormConversionTools", // 179
    "FormCopyCDToHardDrive", // 180
    "FormCreateNewDeskTop", // 181
    "FormCreateUserMaterial", // 182
    "FormCustom", // 183
    "FormCustomEditor", // 184
    "FormCustomFonts", // 185
    "FormCustomPrinterOptions", // 186
    "FormCustomSetColours", // 187
    "FormCustomToolBar", // 188
    "FormCustomUserPreferences", // 189
    "FormDefineDailyDeskTop", // 190
    "FormDeleteDeskTop", // 191
    "FormDeleteModulesFromHardDrive", // 192
    "FormDirectoryBackup", // 193
    "FormEdit", // 194
    "FormEditFile", // 195
    "FormEditNotes", // 196
    "FormEditNotesSaveAs", // 197
    "FormEditTopicBookLexicon", // 198
    "FormEditTopicBookLexiconSaveAs", // 199
    "FormExportModule", // 200
    "FormExportVerseList", // 201
    "FormGenerationControlFile", // 202
    "FormHelpTest", // 203
    "FormImportModule", // 204
    "FormImportVerseList", // 205
    "FormLoadDeskTop", // 206
    "FormLockDeskTop", // 207
    "FormMailClientMemo", // 208
    "FormMailCombineDuplicateRecords", // 209
    "FormMailConfiguration", // 210
    "FormMailCustomItem", // 211
    "FormMailCustomMailSystem", // 212
    "FormMailGenerateReports", // 213
    "FormMailInventoryMaintenance", // 214
    "FormMailNameAndAddress", // 215
    "FormMailOrderDetail", // 216
    "FormMailOrderSummary", // 217
    "FormMailOrderSystem", // 218
    "FormMailPrintDonationReceipt", // 219
    "FormMailSearchForClient", // 220
    "FormMailShippingInfo", // 221
    "FormMergeDeskTops", // 222
    "FormModuleEditCheck", // 223
    "FormModuleStatus", // 224
    "FormValdruneParentForm", // 225
    "FormOpeningMenu", // 226
    "FormPDASync", // 227
    "FormPreselectionMenu", // 228
    "FormPrint", // 229
    "FormPrintGreek", // 230
    "FormPrintHebrew", // 231
    "FormPrintNotes", // 232
    "FormPrintPassage", // 233
    "FormPrintSelectGreek", // 234
    "FormPrintSelectHebrew", // 235
    "FormPrintSelectNotes", // 236
    "FormPrintSelectVersions", // 237
    "FormPrintVerseList", // 238
    "FormReconfigureValdrune", // 239
    "FormReserved240", // 240
    "FormRenameDeskTop", // 241
    "FormResources", // 242
    "FormRestoreBackups", // 243
    "FormSaveDeskTopAs", // 244
    "FormSearch", // 245
    "FormSelectAlternateVersions", // 246
    "FormSelectAlternateVersionsSubMenu", // 247
    "FormSelectDevotionals", // 248
    "FormSelectDictionaries", // 249
    "FormSelectDictionariesSubMenu", // 250
    "FormSelectGreekLexicon", // 251
    "FormSelectGreekLexiconSubMenu", // 252
    "FormSelectHebrewLexicon", // 253
    "FormSelectHebrewLexiconSubMenu", // 254
    "FormSelectLibrary", // 255
    "FormSelectLibrarySubMenu", // 256
    "FormSelectNotes", // 257
    "FormSelectNotesSubMenu", // 258
    "FormSelectSearchItems", // 259
    "FormSelectShowTabs", // 260
    "FormSelectShowTabsSubMenu", // 261
    "FormSelectTopicsBooks", // 262
    "FormSelectTopicsBooksSubMenu", // 263
    "FormSelectVersions", // 264
    "FormSelectVersionsSubMenu", // 265
    "FormSelectWordProcessor", // 266
    "FormSendVersesToClipBoard", // 267
    "FormSetSearchPattern", // 268
    "FormSetSearchReplacePattern", // 269
    "FormSetStartingAndEndingRange", // 270
    "FormSpellCheck", // 271
    "FormTestCD", // 272
    "FormTestMouse", // 273
    "FormTestPrinter", // 274
    "FormTestSound", // 275
    "FormTestVideoAdapter", // 276
    "FormTutorial", // 277
    "FormReserved278", // 278
    "FormUserVerseList", // 279
    "FormVersionLanguageSelection", // 280
    "FormViewDefinitions", // 281
    "FormViewDictionary", // 282
    "FormViewNotes", // 283
    "FormViewPassage", // 284
    "FormViewTopicsBook", // 285
    "FormVisuallyImpairedDocumentation", // 286
    "FormWindowsResources", // 287
    "FormWordCount", // 288
    "FormWordWheel", // 289
    "HintAstroControls", // 290
    "HintBasicEditor", // 291
    "HintDisplayFonts", // 292
    "HintFloatingWindow", // 293
    "HintFunctionButton", // 294
    "HintShowTextWindow", // 295
    "HintWindowRightMouseButton", // 296
    "HintWindowToolBar", // 297
    "ListMailAbbreviations", // 298
    "ListMailCities", // 299
    "ListMailCountries", // 300
    "ListMailCouriers", // 301
    "ListMailDegrees", // 302
    "ListMailPaymentMethods", // 303
    "ListMailProvinces", // 304
    "ListMailRecordSource", // 305
    "ListMailRecordTypes", // 306
    "ListMailServiceTypes", // 307
    "ListMailTitles", // 308
    "ListMailVendors", // 309
    "ListPDAExcludeModules", // 310
    "ListReserved311", // 311
    "PopMenuBasicEditor", // 312
    "PopMenuEditor", // 313
    "PopMenuFloatingWindow", // 314
    "PopMenuForChildWindow", // 315
    "PopMenuImages", // 316
    "QueryAddModuleToShowTabsList", // 317
    "QueryAddSupplementaryMaterial", // 318
    "QueryClearData", // 319
    "QueryCorrectNextNoteTopic", // 320
    "QueryCreateNewDesktop", // 321
    "QueryDeskTopLocked", // 322
    "QueryEditDataChanged", // 323
    "QueryEmbeddedFootnotes", // 324
    "QueryFileAlreadyExists", // 325
    "QueryImportAppend", // 326
    "QueryInsertBlankDisk", // 327
    "QueryInsertNextBackupDisk", // 328
    "QueryMailDeleteInvoice", // 329
    "QueryMailDeleteRecord", // 330
    "QueryMailRecordChanged", // 331
    "QueryPDAInstallError", // 332
    "QueryPDAModuleLimit", // 333
    "QueryPDARemoteLink", // 334
    "QueryRedefineFunctionKey", // 335
    "QueryResetProgram", // 336
    "QueryRestoreValdruneCD", // 337
    "QuerySupplementaryMaterialDetected", // 338
    "QueryUpdateLockedWindow", // 339
    "QueryUseSecondaryMonitor", // 340
    "QueryUseWebBasedHelp", // 341
    "StatusConsumerLicence", // 342
    "StatusCopyingMessage", // 343
    "StatusMailThankYouNote", // 344
    "StatusModulesAddedToValdrune", // 345
    "StatusPatternCountTotal", // 346
    "StatusSoundDiagnostic", // 347
    "WarningActiveSyncInstallError", // 348
    "WarningAddNewModules", // 349
    "WarningAutoFormatApocrypha", // 350
    "WarningCopyright", // 351
    "WarningDeleteItemsFromHardDrive", // 352
    "WarningFakeNotRespondingMessage", // 353
    "WarningMailItemOutOfStock", // 354
    "WarningMailPitneyBowes", // 355
    "WarningNewFontsAddedToSystem", // 356
    "WarningNoAudioFilesFound", // 357
    "WarningNoItemsExported", // 358
    "WarningNoItemsImported", // 359
    "WarningObsoleteDosCombinedModule", // 360
    "WarningObsoleteInstallProgram", // 361
    "WarningObsoleteNonUnicodeVersions", // 362
    "WarningObsoleteProgram", // 363
    "WarningScreenResolution", // 364
    "WarningUndefinedModules", // 365
    "WarningUnsupportedWindowsVersion", // 366
    "WarningReserved367", // 367
    "ZEnd", // 368
};

// Class prefixes in class order; index + 1 is the class number.
const std::array<const char *, 10> ClassPrefixes = {
    "_Control", "_Error", "_Form", "_Hint", "_List", "_PopMenu", "_Query", "_Status", "_Warning", "_ZEnd",
};

} // namespace

// The name comes back without the leading underscore that the class prefixes carry. It therefore
// cannot go straight into MessageClassFromHeader: number 81 gives "ErrorInvalidDate", which
// matches no prefix, while "_ErrorInvalidDate" is found under "_Error". MessageClassOfName adds
// the underscore for callers that start from a number. Rows with Reserved in their name, such as
// 77 with "ErrorReserved77", hold their place in the numbering and are returned like the others,
// so a non-empty result says only that the number has a row.
QString MessageName(int id)
{
    // Number 0 has a row, but an empty one, so it is turned away together with the negative
    // numbers, which would read before the table. The upper test is ">" and not ">=" because the
    // table has MessageCount + 1 rows: MessageCount itself is a valid number and the last row. A
    // number out of range is no error here; the caller gets a null string and can test it with
    // isEmpty.
    if (id <= 0 || id > MessageCount)
        return QString();
    // A row is a fixed 48 bytes, the rest of it filled with zeros, and the conversion stops at the
    // first zero, so the padding does not get into the result. A new name may have at most 47
    // characters, as the closing zero needs a place too; a longer one does not compile. The
    // longest now, number 120, has 46. The names are plain ASCII, so reading them as Latin-1
    // changes nothing, and the string returned has its own copy of the text.
    return QString::fromLatin1(HeaderNames[id]);
}

// Looks only at the beginning of the header, so whatever follows the prefix, be it the rest of the
// name or further text on the line, makes no difference. The underscore must be the very first
// character: a header with a blank before it, or without the underscore, has no class. The
// comparison is case-sensitive, so "_error" is not taken for "_Error". The header is not checked
// against the name table; an unknown name such as "_FormXyz" still gets the class of "_Form".
TMessageClass MessageClassFromHeader(const QString &header)
{
    // None of the prefixes is the beginning of another, so at most one can match and the order of
    // the search does not affect which one is found. The order does fix the number returned,
    // though, so it has to agree with the values of TMessageClass. A new prefix that begins like
    // an existing one, say "_FormList" beside "_Form", would make the order of the search matter
    // as well, since the first match wins.
    for (size_t i = 0; i < ClassPrefixes.size(); ++i) {
        // For "_FormEdit" the prefixes at 0 and 1, "_Control" and "_Error", fail and "_Form" at 2
        // matches, which gives class 3. "_ZEnd" at 9 gives class 10, the highest the loop can
        // return.
        if (header.startsWith(QLatin1String(ClassPrefixes[i])))
            return TMessageClass(i + 1);
    }
    // Reached by an empty header, by ordinary text and by a header with an unlisted prefix alike;
    // the result does not tell these cases apart.
    return TMessageClass::None;
}

// Works from the name alone, so the class follows the spelling in the table: renaming a row from
// Error to Warning moves the message to another class without a change here. Number 36,
// "ErrorAssociatedBibleNotFound", becomes "_ErrorAssociatedBibleNotFound", matches the prefix at
// index 1 and gives class 2. The classes also happen to lie in unbroken runs of numbers, Control
// from 1 to 35 and Error from 36 to 161, but nothing here relies on that.
TMessageClass MessageClassOfName(int id)
{
    // The same limits as in MessageName, so the two functions agree on which numbers exist. A
    // number outside them would end as None even without this test, because the empty name would
    // leave a bare "_", which is shorter than every prefix; returning here saves building that
    // string and searching for it.
    if (id <= 0 || id > MessageCount)
        return TMessageClass::None;
    // The table leaves out the underscore and the prefixes include it, so it has to be put back
    // before the search; without it every number would come out as None.
    return MessageClassFromHeader(QLatin1Char('_') + MessageName(id));
}

} // namespace Msgs
