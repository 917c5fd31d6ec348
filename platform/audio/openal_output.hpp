#pragma once
// The sound device through OpenAL Soft: one source per channel, one buffer per sound.
#include <AL/alc.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio_output.hpp"

namespace dh {

// nullptr with `problem` set when no device or context can be opened.
std::unique_ptr<AudioOutput> openDeviceOutput(std::string& problem);

// Called on each advance of the game clock with the device and the milliseconds that passed:
// a loopback device is mixed by it instead of by its own clock.
using MixByGameClock = std::function<void(ALCdevice* device, double elapsedMs)>;

// The channels on an opened device, with a context made with `attributes` (may be null); the
// output closes the device. nullptr with `problem` set (and the device closed) when it fails.
std::unique_ptr<AudioOutput> openOutputOn(ALCdevice* device, const ALCint* attributes, MixByGameClock mix,
                                          std::string& problem);

}  // namespace dh
