#pragma once
// The editor's Custom command (developer's computer only): for a verse of an
// analytical module, the same verse of the comparison module with the symbol
// differences and its punctuation marked, shown in a text viewer. The edited
// note is left as it is.
class QWidget;

namespace BasicEd {

class TBasicEditor;

// The viewer shown (not modal, freed on close), or null when the note is not
// analytical or the comparison verse cannot be read.
QWidget *BasicEdCustomRtn(TBasicEditor *Editor);

} // namespace BasicEd
