#pragma once
// The single-instance check (unit multinst). Two copies of the program with
// the same user data folder would overwrite each other's files, so a second
// copy asks whether to shut itself down; on Yes it asks the first copy to
// come to the front and ends.
#include <QString>

namespace multinst {

// The question a second copy asks, and its caption.
extern const QString QuestionText;
extern const QString QuestionCaption;

// True when this copy is to end because another copy runs; false for the
// first copy and for a second copy the user chose to keep running.
bool InitialMultInst();
// Stops answering the bring-to-front request. The instance name stays held
// until the process ends.
void FinalizeMultInst();

// Application title + user data folder with every "/" replaced by "_".
QString InstanceName();
// The instance name as built by InitialMultInst; empty before it ran.
QString CurrentInstanceName();
// Whether this copy holds the instance name, and whether taking it failed.
bool HoldsInstanceName();
bool ClaimFailed();

// Gives the instance name up at once (tests, and the very end of the process).
void ReleaseInstance();

} // namespace multinst
