#pragma once
// The editor-wide state of unit BasicEd, shared by its files: the open
// editors in list order and the current one.
#include <QList>
#include <QPointer>

namespace BasicEd {

class TBasicEditor;

QList<TBasicEditor *> &OpenEditors();
QPointer<TBasicEditor> &Current();
int &CreatedCount();

} // namespace BasicEd
