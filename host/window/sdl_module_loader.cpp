/*
 * Loads the SDL module from the executable's own folder and ties its lifetime to what it makes.
 * load checks the file, opens it and fetches its table of functions; openAudioDeviceThroughModule
 * first has another process look for a device, then loads the module and hands it and the device
 * to one wrapper. The device's code lives in the module, so the device must be destroyed first.
 */
#include "host/window/sdl_module_loader.h"

#include <dlfcn.h>

#include "host/window/audio_look.h"
#include "host/window/module_file_check.h"
#include "link/own_executable.h"

namespace zel {
namespace {

// An audio device with the module it came from, unloaded after it.
class ModuleAudioDevice : public AudioDevice {
public:
    ModuleAudioDevice(std::unique_ptr<LoadedSdlModule> module, std::unique_ptr<AudioDevice> device)
        : module_(std::move(module)), device_(std::move(device)) {}
    void start() override { device_->start(); }
    std::int64_t lastAskedNs() const override { return device_->lastAskedNs(); }
    void detach() override { device_->detach(); }

private:
    std::unique_ptr<LoadedSdlModule> module_;  // declared first: goes last
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace

Expected<std::unique_ptr<LoadedSdlModule>> LoadedSdlModule::load() {
    std::string path = ownExecutablePath();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return Failure{"cannot find the console host's folder"};
    // Keeps the slash, so /a/b/host becomes /a/b/ before the module's name is added.
    path.resize(slash + 1);
    path += kSdlModuleFile;
    // A module cut short would be a SIGBUS inside the loader.
    if (auto whole = moduleFileWhole(path); !whole) return std::move(whole).failure();
    // RTLD_NOW makes an unresolved function fail here, not at its first call later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        return Failure{error != nullptr ? error : "cannot load " + path};
    }
    auto entry = reinterpret_cast<const SdlModule* (*)()>(dlsym(handle, kSdlModuleEntry));
    if (entry == nullptr) {
        dlclose(handle);
        return Failure{path + " is not the console host's SDL module"};
    }
    return std::unique_ptr<LoadedSdlModule>(new LoadedSdlModule(handle, entry()));
}

LoadedSdlModule::~LoadedSdlModule() {
    // shutDown is the module's own code, so it must run before dlclose.
    api_->shutDown();
    dlclose(handle_);
}

std::unique_ptr<AudioDevice> openAudioDeviceThroughModule(SoundShared& shared, const std::atomic<std::uint32_t>* bells,
                                                          const AudioDeviceLinks& links) {
    if (!audioDeviceThere(links.stopFd)) return nullptr;
    auto loaded = LoadedSdlModule::load();
    if (!loaded) return nullptr;
    auto module = std::move(*loaded);
    module->api().prepareAudio();
    auto device = module->api().openAudioDevice(shared, bells, links.lostFd);
    // With no device, module goes out of scope here, which shuts SDL down and closes the handle.
    if (!device) return nullptr;
    return std::make_unique<ModuleAudioDevice>(std::move(module), std::move(device));
}

}  // namespace zel
