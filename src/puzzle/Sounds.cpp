#include "puzzle/Sounds.h"

#include "platform/Sound.h"

namespace qm {

void PlaySoundImage(const SoundBlock* sound) {
    if (!sound) {
        platform::StopSound();
        return;
    }
    platform::PlayWaveImage(*sound, true);  // stops what plays first
}

}  // namespace qm
