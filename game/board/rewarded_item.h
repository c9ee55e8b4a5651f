#pragma once

#include "engine/render/text_mesh.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace game {

// A box placed now and then at the start of a merge phase: it counts down
// from 5 and vanishes unless the player taps it and a rewarded video pays
// out, which turns it into a unit of the highest levels reached.
class RewardedItem : public engine::Component {
public:
    enum class RVType { Box, RandomBox, Unit };

    static constexpr int kCountFrom = 5;
    // Its rewarded views in the analytics.
    static constexpr const char* kPlacement = "RewardBox";

    RVType MyType = RVType::Box;
    int GridIndex = 0;

    // Asks for a rewarded video; the countdown goes on meanwhile, and a
    // video that does not pay out leaves the item as it was.
    void Open();
    // The reward, when the video pays out; safe to run after the item is
    // gone (see RewardLater).
    void OnReward();
    void OnCountDown();
    // Stops the countdown and releases the item, once.
    void ResetItem();

    bool IsCounting() const { return static_cast<bool>(_countCo); }
    const engine::TextMesh* LevelText() const { return _levelText.Get(); }

    // The reward of an item given back to its video after the item may have
    // expired: its cell is used only while it still holds this item, else
    // the unit goes to a free cell, else to the reserve.
    static void RewardLater(engine::Ref<RewardedItem> item, int gridIndex);

protected:
    void Awake() override;

private:
    engine::Routine CountDown();

    engine::Ref<engine::TextMesh> _levelText;
    engine::RoutineHandle _countCo;
};

}  // namespace game
