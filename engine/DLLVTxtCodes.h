#pragma once
// The word codes the verse builder treats apart, shared by its decoding
// (DLLVTxtGetext.cpp) and its word groups (DLLVTxtBuild.cpp).
#include "engine/DLLVrsn.h"

#include <QtGlobal>

namespace DLLVTxt {

// The control code that opens and closes a variant reading.
constexpr qint32 VariantCode = 4;

// The first code of the current module that reads as a Strong's number; past
// every code when the module has none (a base at or below the words' first
// code means none).
inline qint64 FirstStrongsCode()
{
    const TDBControl &v = *DLLVrsn::MdsPtr->Version;
    return v.StrongsNumbersFlg() && v.StrongsBase() > 256 ? qint64(v.StrongsBase()) : qint64(1) << 40;
}

inline bool IsStrongsCode(qint32 code) { return code >= FirstStrongsCode(); }

} // namespace DLLVTxt
