/*
 * Passes the master volume and pause straight to the runtime's AudioMixer; listeners keep no copy,
 * so they all share one setting, and the mixer clamps the volume.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"

namespace engine {

DD_REGISTER_COMPONENT(AudioListener)
void AudioListener::Describe(TypeBuilder<AudioListener>&) {}

float AudioListener::Volume() { return Runtime::Get().System<AudioMixer>().MasterVolume(); }
void AudioListener::SetVolume(float volume) { Runtime::Get().System<AudioMixer>().SetMasterVolume(volume); }
bool AudioListener::Paused() { return Runtime::Get().System<AudioMixer>().MasterPaused(); }
void AudioListener::SetPaused(bool paused) { Runtime::Get().System<AudioMixer>().SetMasterPaused(paused); }

}  // namespace engine
