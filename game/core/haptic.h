#pragma once

namespace game {

// Haptic pulses of the gameplay, each only while the player has haptics on
// at that moment.
class Haptic {
public:
    static void Light();
    static void Medium();
};

}  // namespace game
