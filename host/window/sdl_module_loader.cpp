#include "host/window/sdl_module_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/sound/sound_shared.h"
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

private:
    std::unique_ptr<LoadedSdlModule> module_;  // declared first: goes last
    std::unique_ptr<AudioDevice> device_;
};

// Starts the host's executable again to look for an audio device, with
// nothing of this process's: /dev/null for its standard descriptors, no
// other descriptor, every signal as a new process has it.
bool audioDeviceThere() {
    const std::string self = ownExecutablePath();
    if (self.empty()) return false;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&files, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files, STDIN_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const std::string name = "zelconsole";
    char* const argv[] = {const_cast<char*>(name.c_str()), const_cast<char*>(kLookForAudioArgument), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, self.c_str(), &files, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool lookForAudioDevice() {
    auto loaded = LoadedSdlModule::load();
    if (!loaded) return false;
    const auto module = std::move(*loaded);
    module->api().prepareAudio();
    SoundShared scratch;
    return module->api().openAudioDevice(scratch, nullptr) != nullptr;
}

Expected<std::unique_ptr<LoadedSdlModule>> LoadedSdlModule::load() {
    std::string path = ownExecutablePath();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return Failure{"cannot find the console host's folder"};
    path.resize(slash + 1);
    path += kSdlModuleFile;
    // A module cut short would be a SIGBUS inside the loader.
    if (auto whole = moduleFileWhole(path); !whole) return std::move(whole).failure();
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
    api_->shutDown();
    dlclose(handle_);
}

std::unique_ptr<AudioDevice> openAudioDeviceThroughModule(SoundShared& shared,
                                                          const std::atomic<std::uint32_t>* bells) {
    if (!audioDeviceThere()) return nullptr;
    auto loaded = LoadedSdlModule::load();
    if (!loaded) return nullptr;
    auto module = std::move(*loaded);
    module->api().prepareAudio();
    auto device = module->api().openAudioDevice(shared, bells);
    if (!device) return nullptr;
    return std::make_unique<ModuleAudioDevice>(std::move(module), std::move(device));
}

}  // namespace zel
