#include "textwin/tests/MediaNullOutput.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace MediaTestOutput {

namespace {

// The few calls of the GStreamer library used here, found at run time: the
// tests build without its development headers. The types are the library's
// own (GList is three pointers; GType an unsigned long).
struct TGList {
    void *Data;
    TGList *Next;
    TGList *Prev;
};
using TGType = unsigned long;
using TInitCheck = int (*)(int *, char ***, void **);
using TRegistryGet = void *(*)();
using TFeatureList = TGList *(*)(void *, TGType);
using TGetType = TGType (*)();
using TGetMetadata = const char *(*)(void *, const char *);
using TSetRank = void (*)(void *, unsigned);
using TListFree = void (*)(TGList *);

template <typename T> T Find(void *library, const char *name) { return reinterpret_cast<T>(::dlsym(library, name)); }

bool Contains(const char *text, const char *part) { return text && std::strstr(text, part); }

// Every feature of the list whose class names all of Needed gets rank 0:
// below what automatic choosing and device listing take.
void Demote(TGList *features, TGetMetadata metadata, TSetRank setRank, std::initializer_list<const char *> needed)
{
    for (TGList *item = features; item; item = item->Next) {
        const char *klass = metadata(item->Data, "klass");
        if (std::all_of(needed.begin(), needed.end(), [klass](const char *part) { return Contains(klass, part); }))
            setRank(item->Data, 0);
    }
}

bool Apply()
{
    // Qt lists the sound outputs through the sound server's client and
    // plays on the one it lists: the tests' process reaches no sound server
    // (a server address that does not exist; no server is started for it),
    // and uses the GStreamer back end whose choice is narrowed below.
    ::setenv("PULSE_SERVER", "unix:/nonexistent/kyv-media-tests-use-no-sound-server", 1);
    ::setenv("QT_MEDIA_BACKEND", "gstreamer", 1);
    void *library = ::dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!library)
        return false;
    const auto initCheck = Find<TInitCheck>(library, "gst_init_check");
    const auto registryGet = Find<TRegistryGet>(library, "gst_registry_get");
    const auto featureList = Find<TFeatureList>(library, "gst_registry_get_feature_list");
    const auto elementType = Find<TGetType>(library, "gst_element_factory_get_type");
    const auto providerType = Find<TGetType>(library, "gst_device_provider_factory_get_type");
    const auto elementMetadata = Find<TGetMetadata>(library, "gst_element_factory_get_metadata");
    const auto providerMetadata = Find<TGetMetadata>(library, "gst_device_provider_factory_get_metadata");
    const auto setRank = Find<TSetRank>(library, "gst_plugin_feature_set_rank");
    const auto listFree = Find<TListFree>(library, "gst_plugin_feature_list_free");
    if (!initCheck || !registryGet || !featureList || !elementType || !providerType || !elementMetadata ||
        !providerMetadata || !setRank || !listFree)
        return false;
    if (!initCheck(nullptr, nullptr, nullptr))
        return false;
    void *registry = registryGet();
    // The ranks live in the registry held in memory; a plugin is loaded
    // only when one of its features is chosen, so a demoted sink's plugin
    // never loads and never takes its own rank back.
    TGList *sinks = featureList(registry, elementType());
    Demote(sinks, elementMetadata, setRank, {"Sink", "Audio"});
    listFree(sinks);
    // No device is listed either (sound outputs, cameras): the device list
    // would load every device plugin of the machine.
    TGList *providers = featureList(registry, providerType());
    Demote(providers, providerMetadata, setRank, {});
    listFree(providers);
    return true;
}

} // namespace

bool UseNullAudioOutput()
{
    static const bool applied = Apply();
    return applied;
}

// Before main: before any test (of any folder of this binary) lists the
// devices or makes a player.
[[maybe_unused]] const bool appliedAtStart = UseNullAudioOutput();

} // namespace MediaTestOutput
