/*
 * Loads the SDL module from the folder of the host's own executable and opens an audio device
 * through the module's table of functions. The library stays loaded for as long as its
 * LoadedSdlModule lives, so the device returned carries that object with it. Failures come back as
 * null.
 */
#include "sdl_module_loader.h"

#include <dlfcn.h>

#include "real_platform.h"

namespace zel {
namespace {

// An audio device with the module it came from, unloaded after it.
class ModuleAudioDevice : public AudioDevice {
public:
    ModuleAudioDevice(std::unique_ptr<LoadedSdlModule> module, std::unique_ptr<AudioDevice> device)
        : module_(std::move(module)), device_(std::move(device)) {}
    void start() override { device_->start(); }

private:
    std::unique_ptr<LoadedSdlModule> module_;  // declared first: goes last
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace

std::unique_ptr<LoadedSdlModule> LoadedSdlModule::load(std::string& whyNot) {
    std::string path = ownExecutablePath();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        whyNot = "cannot find the console host's folder";
        return nullptr;
    }
    // Keeps the slash, so "/a/b/host" becomes "/a/b/" before the file name is added.
    path.resize(slash + 1);
    path += kSdlModuleFile;
    // RTLD_NOW makes a missing symbol fail here, where it can be reported, and not at a later
    // call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        whyNot = error != nullptr ? error : "cannot load " + path;
        return nullptr;
    }
    auto entry = reinterpret_cast<const SdlModule* (*)()>(dlsym(handle, kSdlModuleEntry));
    if (entry == nullptr) {
        dlclose(handle);
        whyNot = path + " is not the console host's SDL module";
        return nullptr;
    }
    return std::unique_ptr<LoadedSdlModule>(new LoadedSdlModule(handle, entry()));
}

LoadedSdlModule::~LoadedSdlModule() {
    // The function called here lies in the library, so it has to run before dlclose.
    api_->shutDown();
    dlclose(handle_);
}

std::unique_ptr<AudioDevice> openAudioDeviceThroughModule(SoundShared& shared,
                                                          const std::atomic<std::uint32_t>* bells) {
    std::string whyNot;
    auto module = LoadedSdlModule::load(whyNot);
    if (!module) return nullptr;
    module->api().prepareAudio();
    auto device = module->api().openAudioDevice(shared, bells);
    if (!device) return nullptr;
    return std::make_unique<ModuleAudioDevice>(std::move(module), std::move(device));
}

}  // namespace zel
