#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include "engine/core/Capabilities.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

// The sound library's own error printer takes variadic arguments; ours drops every message.
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card the sound library prints a handful of lines of its own
// before the device fails to open; the one line we write says all a player needs. The library
// is the one SDL already loaded, so nothing is loaded here that was not in use.
void quietSoundLibraries() {
  SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_LOG_PRIORITY_CRITICAL);
  if constexpr (!kSharedLibrariesAvailable) return;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto* setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
    setHandler(&dropAlsaMessage);
  dlclose(alsa);
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() { close(); }

bool SdlAudioDevice::open() {
  if (device_) return true;
  if (!subsystemStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Debug::LogWarning(std::string("Audio: no audio system (") + SDL_GetError() + "); sounds are silent");
      return false;
    }
    subsystemStarted_ = true;
    quietSoundLibraries();
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (!device_) {
    Debug::LogWarning(std::string("Audio: no output device (") + SDL_GetError() + "); sounds are silent");
    return false;
  }
  rate_ = have.freq;
  channels_ = have.channels;
  setAudioOutput(this);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::close() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (&audioOutput() == this) setAudioOutput(nullptr);
  }
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
  }
}

void SdlAudioDevice::callback(void* self, uint8_t* stream, int bytes) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  int frames = bytes / static_cast<int>(sizeof(float)) / d->channels_;
  d->mixer_.mix(reinterpret_cast<float*>(stream), frames, d->channels_, d->rate_);
}

void SdlAudioDevice::start(uint64_t id, AudioClipPtr clip, float volume, bool loop) {
  mixer_.start(id, std::move(clip), volume, loop);
}
void SdlAudioDevice::stop(uint64_t id) { mixer_.stop(id); }
void SdlAudioDevice::setVolume(uint64_t id, float volume) { mixer_.setVolume(id, volume); }

}  // namespace engine
