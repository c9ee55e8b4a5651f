/*
 * Keeps a queue of reward tokens in memory and mirrors it as one blank-separated string in the
 * preference store. Loading splits that string and drops the pieces that are no token; adding and
 * using change the list and rewrite the whole string. The front token is the next one to be
 * placed, but a write also sorts the list, so an add can change which token that is. The preview
 * object only displays a unit token and plays no part in the stored data.
 */
#include "game/data/temp_item_manager.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/define.h"
#include "game/core/game_flow.h"
#include "game/core/game_screen.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/data/board_access.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"

namespace game {

bool TempItemManager::IsToken(const std::string& token) {
    if (token == "NBox" || token == "PBox") return true;
    // A unit level in plain decimal digits, up to the highest a save holds.
    if (token.empty() || !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    int level = 0;
    // A number too large for int comes back as an error instead of a wrapped level, so 99999999999
    // is refused here.
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), level);
    return error == std::errc() && end == token.data() + token.size() && level <= Define::MaxUnitLevel;
}

void TempItemManager::Awake() {
    GetTempItemData();
    engine::GameObject* preview = Managers::Resource().Instantiate("TempItemUnit", nullptr);
    LevelLook* look = preview != nullptr ? preview->GetComponentInChildren<LevelLook>(true) : nullptr;
    _tempItemUnit = dynamic_cast<engine::Component*>(look);
}

void TempItemManager::GetTempItemData() {
    _tempItemList.clear();
    const std::string stored = ReadStoredString(PrefKeys::TempItemData, "");
    std::vector<std::string> dropped;
    // Blanks alone separate tokens: any other character makes a piece no token.
    for (std::size_t from = 0; from <= stored.size();) {
        // With no blank left this clamps to the end, and the next start lies past it, which ends
        // the loop. In "NBox 3 " the trailing blank gives one last empty piece, which is skipped.
        const std::size_t blank = std::min(stored.find(' ', from), stored.size());
        std::string token = stored.substr(from, blank - from);
        from = blank + 1;
        if (token.empty()) continue;
        if (!IsToken(token)) {
            dropped.push_back(std::move(token));
            continue;
        }
        _tempItemList.push_back(std::move(token));
    }
    if (dropped.empty()) return;
    engine::Log::Warning(fmt::format("Stored \"TempItemData\" holds {} unknown token(s) {}; kept {} token(s)",
                                     dropped.size(), engine::Quote(fmt::format("{}", fmt::join(dropped, " "))),
                                     _tempItemList.size()));
}

void TempItemManager::AddTempItem(const std::string& token) {
    AddTempItems({token});
    engine::Prefs::Save();
}

void TempItemManager::AddTempItems(const std::vector<std::string>& tokens) {
    for (const std::string& token : tokens) {
        _tempItemList.push_back(token);
        WriteData();
    }
    const GameFlow* flow = Managers::Flow();
    if (flow == nullptr || flow->IsPlaying() || flow->IsLobby()) return;
    if (GameScreen* screen = flow->Screen()) screen->TempItemSetting();
}

// The reference points into the list: copy the token before an add or UseTempItem, which can
// invalidate it.
const std::string& TempItemManager::GetTempItemInfo() const {
    static const std::string none;
    return _tempItemList.empty() ? none : _tempItemList.front();
}

void TempItemManager::UseTempItem() {
    if (_tempItemList.empty()) return;
    _tempItemList.erase(_tempItemList.begin());
    SaveData();
}

void TempItemManager::SaveData() {
    WriteData();
    engine::Prefs::Save();
}

void TempItemManager::WriteData() {
    std::string stored;
    // The order is that of text, not of numbers: "10" sorts before "2", and unit levels before
    // "NBox" and "PBox".
    for (const std::string& token : _tempItemList) stored += token + ' ';
    std::sort(_tempItemList.begin(), _tempItemList.end());
    engine::Prefs::SetString(PrefKeys::TempItemData, stored);
}

void TempItemManager::SetTempItemUnit(int level) {
    engine::Component* preview = _tempItemUnit.Get();
    if (preview == nullptr) return;
    preview->GetGameObject().SetActive(true);
    dynamic_cast<LevelLook&>(*preview).Setting(level);
}

void TempItemManager::OffUnit() {
    if (engine::Component* preview = _tempItemUnit.Get()) preview->GetGameObject().SetActive(false);
}

}  // namespace game
