// Synthesis of the game's sounds and writing them as WAV or MP3 files.
#pragma once

#include <filesystem>
#include <vector>

#include "manifest.hpp"

namespace dh::assets {

// Mono samples in [-1, 1] at kSampleRate.
std::vector<float> synthesise(SoundKind kind);

std::vector<float> engineLoop();
std::vector<float> musicLoop();
std::vector<float> skid();
std::vector<float> goSignal();
std::vector<float> crash();
std::vector<float> coinChime();
std::vector<float> countBeep();

// Synthesises the sound and writes it under root; logs and returns false on failure.
bool writeSound(const std::filesystem::path& root, const SoundSpec& spec);

}  // namespace dh::assets
