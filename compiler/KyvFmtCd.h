#pragma once
// The conversion tools' formatting entry. It is switched off: the format it
// produced is no longer read by anything.
namespace KyvFmtCd {

// Reads and writes nothing and reports false.
bool KyvFormat();

} // namespace KyvFmtCd
