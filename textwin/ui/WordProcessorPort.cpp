#include "textwin/ui/WordProcessorPort.h"

namespace WordProcessorPort {

namespace {

TPort *Installed = nullptr;

} // namespace

TPort::~TPort() = default;

TPort &Port()
{
    static TNullPort null;
    return Installed ? *Installed : null;
}

void SetPort(TPort *port) { Installed = port; }

} // namespace WordProcessorPort
