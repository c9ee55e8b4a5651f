#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace game {

// The reserve: rewards that could not go onto the board at once, as tokens
// ("NBox", "PBox" or a unit level in decimal) that survive restarts. One
// instance, on the hub's host object.
class TempItemManager : public engine::Component {
public:
    static bool IsToken(const std::string& token);

    // Empties the list and reads it back from the store.
    void GetTempItemData();
    void AddTempItem(const std::string& token);
    // Adds each token as AddTempItem does, writing the list without a
    // flush: the caller's flush stores them with what paid for them.
    void AddTempItems(const std::vector<std::string>& tokens);
    // Removes the first token.
    void UseTempItem();
    // Stores the list as it stands, then sorts it in memory.
    void SaveData();

    // The token placed next; callers ask only while the list is not empty,
    // and get "" (no token) if one asks too early.
    const std::string& GetTempItemInfo() const;
    bool IsEmptyTempItem() const { return _tempItemList.empty(); }
    std::string GetTempItemCount() const { return std::to_string(_tempItemList.size()); }
    const std::vector<std::string>& Tokens() const { return _tempItemList; }

    // Shows the display-only preview of a unit token at its level: the
    // LevelLook component of "TempItemUnit".
    void SetTempItemUnit(int level);
    void OffUnit();
    engine::Component* PreviewUnit() const { return _tempItemUnit.Get(); }

protected:
    void Awake() override;

private:
    // SaveData without the flush.
    void WriteData();

    std::vector<std::string> _tempItemList;
    engine::Ref<engine::Component> _tempItemUnit;
};

}  // namespace game
