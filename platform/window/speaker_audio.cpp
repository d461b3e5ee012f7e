#include "platform/window/speaker_audio.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>

namespace platform::window {
namespace {

// How long the device stays open after the last sound: the end of a sound is still in the
// device's buffers for a while, and bells often come in short succession.
constexpr std::uint64_t kQuietCloseMs = 1000;
constexpr int kBellPollMs = 20;
constexpr Uint16 kBufferSamples = 512;  // about 12 ms

// Whether the host may have an audio device: SDL's driver chosen by name, a sound server's
// socket, or a sound card's devices.
bool AudioDeviceLikely() {
  if (std::getenv("SDL_AUDIODRIVER") != nullptr || std::getenv("PULSE_SERVER") != nullptr) {
    return true;
  }
  std::error_code error;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    const std::filesystem::path dir(runtime);
    for (const char* socket : {"pulse/native", "pipewire-0"}) {
      if (std::filesystem::exists(dir / socket, error)) return true;
    }
  }
  return std::filesystem::exists("/dev/snd", error);
}

}  // namespace

SpeakerAudio::SpeakerAudio() : unavailable_(!AudioDeviceLikely()) {}

SpeakerAudio::~SpeakerAudio() {
  Close();
}

void SpeakerAudio::SetTone(int hertz) {
  sound_.SetTone(hertz);
  if (hertz > 0) EnsureOpen();
}

void SpeakerAudio::PlaySweep(const ToneSweep& sweep) {
  // The callback is not running while the device is locked.
  if (device_ != 0) SDL_LockAudioDevice(device_);
  sound_.StartSweep(sweep);
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
  EnsureOpen();
}

void SpeakerAudio::RingBell() {
  sound_.RingBell();
  EnsureOpen();
}

int SpeakerAudio::CloseWhenQuiet() {
  if (device_ == 0 || sound_.ToneOn()) return -1;
  if (sound_.BellRinging()) {
    quietSinceMs_ = 0;
    return kBellPollMs;
  }
  const std::uint64_t now = SDL_GetTicks64();
  if (quietSinceMs_ == 0) quietSinceMs_ = now;
  const std::uint64_t quietFor = now - quietSinceMs_;
  if (quietFor < kQuietCloseMs) return static_cast<int>(kQuietCloseMs - quietFor);
  Close();
  return -1;
}

void SpeakerAudio::Callback(void* self, Uint8* stream, int length) {
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  static_cast<SpeakerAudio*>(self)->sound_.Fill(
      std::span<std::int16_t>(samples, static_cast<std::size_t>(length) / sizeof(std::int16_t)));
}

void SpeakerAudio::EnsureOpen() {
  quietSinceMs_ = 0;
  if (unavailable_) SayUnavailable("");
  if (device_ != 0 || unavailable_) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = Callback;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the device plays.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (device_ == 0) {
    unavailable_ = true;
    SayUnavailable(SDL_GetError());
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

void SpeakerAudio::SayUnavailable(const char* reason) {
  if (told_) return;
  told_ = true;
  const std::string detail = *reason != '\0' ? std::string(" (") + reason + ")" : std::string();
  std::cerr << "window: kein Audiogerät, der Lautsprecher bleibt stumm / no audio device, the "
               "speaker stays silent"
            << detail << '\n';
}

// The audio subsystem goes with the device: its backends keep threads of their own.
void SpeakerAudio::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

}  // namespace platform::window
