#pragma once
// Installs the bookkeeping forms the main window reaches through its hooks:
// whether bookkeeping is offered, Process Books (client selection, then the
// hub), and the hub's return after an editor of a client file closes.
namespace Bookkeeping {
void InstallUiServices();
}
