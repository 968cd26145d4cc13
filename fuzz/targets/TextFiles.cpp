// String-list and line files: the input as a text file read by every loader
// of the file layer (byte-order marks, UTF-8, Windows-1252, lines of mixed
// encodings and their bytes for a save, raw bytes, ASCII, the Unicode
// checks, the damaged lines of a UTF-8 file) and as a line file, in both input modes.
#include "core/StrngLstFiles.h"
#include "core/StrngLstLineFiles.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // ".Lst" takes the conversion of extended ANSI; ".Txt" is read as it stands.
    for (const char *name : {"Fuzz.Lst", "Fuzz.Txt"}) {
        const QString path = Fuzz::Put(Fuzz::Scratch(), QLatin1String(name), data, size);
        FuzzGuard([&] {
            TStringList lines;
            StrngLst::LoadFromFile(lines, path);
            // The bytes a save would write back, unchanged lines as read.
            StrngLst::EncodeLinesFor(lines, path);
            // Damaged lines are lines of the file.
            for (const StrngLst::TDamagedLine &damaged : StrngLst::DamagedLines(path))
                if (damaged.Line < 1 || damaged.Line > lines.Count() + 1)
                    __builtin_trap();
            StrngLst::LoadFromFileExtended(lines, path);
            StrngLst::LoadFromFileCheckForInvalidUnicodeHeader(lines, path);
            StrngLst::LoadFromFileEx(lines, path);
            StrngLst::LoadFromFileCheckForMissingUnicodeHeader(lines, path);
            StrngLst::LoadFromFileCheckForValidUnicodeFormat(lines, path, true);
            StrngLst::LoadFromFileRaw(lines, path);
            StrngLst::LoadFromFileAscii(lines, path);
            StrngLst::ReplaceNonBreakingSpaceWithSpace(lines);
        });
        for (StrngLst::TStringIOType mode : {StrngLst::ioInputText, StrngLst::ioInputTextRaw})
            FuzzGuard([&] {
                StrngLst::TStrngLst *list = nullptr;
                if (!StrngLst::OpenList(path, mode, list, StrngLst::kfPermanent))
                    return;
                QString line;
                while (StrngLst::GetLine(line, list)) {
                }
                StrngLst::CloseList(list);
            });
    }
    Fuzz::EndInput();
    return 0;
}
