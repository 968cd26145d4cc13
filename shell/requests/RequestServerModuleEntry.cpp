// The request server module's entries (see RequestServerModule.h). Only these
// two names are exported from libkyvrequests.so; the rest of it is hidden.
#include "shell/requests/RequestServerModule.h"
#include "shell/requests/RequestSockets.h"

#include <type_traits>

#define KYV_REQUESTS_EXPORT __attribute__((visibility("default")))

extern "C" {

KYV_REQUESTS_EXPORT int KyvRequestsInterfaceVersion() { return RequestServerModule::kInterfaceVersion; }

KYV_REQUESTS_EXPORT RequestServerModule::TServer *KyvRequestsCreateServer(RequestServerModule::THost *host)
{
    return host ? new RequestServerModule::TSocketServer(*host) : nullptr;
}

} // extern "C"

// The loader's pointer types and these definitions must agree.
static_assert(std::is_same_v<decltype(&KyvRequestsInterfaceVersion), RequestServerModule::TVersionFn>);
static_assert(std::is_same_v<decltype(&KyvRequestsCreateServer), RequestServerModule::TServerFn>);
