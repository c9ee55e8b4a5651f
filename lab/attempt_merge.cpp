/*
 * Merges files that are each sorted by player into blocks of one player's rows. Each source has a
 * Head with its reader and one row read ahead; the loop picks the head with the lowest player,
 * drains that player's rows, sorts them by play time and passes them to the visitor. When a merge
 * stops with an error, earlier blocks have already been visited, but the one being gathered has
 * not.
 */
#include "lab/attempt_merge.h"

#include <algorithm>
#include <climits>
#include <optional>

#include <fmt/format.h>

#include "lab/attempt_table.h"

namespace lab {
namespace {

struct Head {
    AttemptReader reader;
    std::string prefix;
    std::optional<AttemptRow> row;  // the next row, until the source ends
    int lastPlayer = INT_MIN;
};

}  // namespace

MergeResult MergeByPlayer(const std::vector<AttemptSource>& sources, bool forgiveDamage,
                          const std::function<void(std::span<const AttemptRow>)>& visit) {
    MergeResult result;
    std::vector<Head> heads;
    heads.reserve(sources.size());
    // Reads the source's next row; false when the merge must stop.
    const auto advance = [&](Head& head) {
        AttemptRow row;
        if (head.reader.Next(row)) {
            // lastPlayer is set when a block begins, so an equal number passes and a lower one is
            // refused. Picking the lowest head would give wrong blocks if a source could step
            // back.
            if (row.player < head.lastPlayer) {
                result.error = fmt::format("{} line {}: player {} comes after player {}; the rows must be in player order",
                                           head.reader.File().string(), head.reader.Line(), row.player, head.lastPlayer);
                return false;
            }
            row.policy = head.prefix + row.policy;
            head.row = std::move(row);
            return true;
        }
        head.row.reset();
        if (head.reader.Error().empty()) return true;
        if (!forgiveDamage) {
            result.error = head.reader.Error();
            return false;
        }
        result.warnings.push_back(head.reader.Error() + "; the rows after it are left out");
        return true;
    };
    for (const AttemptSource& source : sources) {
        heads.push_back({.reader = AttemptReader(source.file), .prefix = source.policyPrefix});
        if (!advance(heads.back())) return result;
    }

    std::vector<AttemptRow> block;
    // The sources the current player has come from: one per prefix.
    std::vector<const Head*> playerFrom;
    int currentPlayer = INT_MIN;
    for (;;) {
        Head* next = nullptr;
        for (Head& head : heads) {
            // On a tie the earlier source wins. With prefixes a/ and b/ both holding player 3, the
            // visitor gets two blocks for player 3, a/ first.
            if (head.row && (next == nullptr || head.row->player < next->row->player)) next = &head;
        }
        if (next == nullptr) break;
        const int player = next->row->player;
        if (player != currentPlayer) playerFrom.clear();
        currentPlayer = player;
        for (const Head* other : playerFrom) {
            if (other->prefix != next->prefix) continue;
            result.error = fmt::format("player {} is in both {} and {}", player, other->reader.File().string(),
                                       next->reader.File().string());
            return result;
        }
        playerFrom.push_back(next);
        block.clear();
        next->lastPlayer = player;
        while (next->row && next->row->player == player) {
            block.push_back(std::move(*next->row));
            if (!advance(*next)) return result;
        }
        // A stable sort keeps rows with equal play time in file order.
        std::stable_sort(block.begin(), block.end(),
                         [](const AttemptRow& a, const AttemptRow& b) { return a.playSeconds < b.playSeconds; });
        visit(block);
    }
    return result;
}

}  // namespace lab
