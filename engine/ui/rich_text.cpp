/*
 * Turns a tagged label into runs of text that each have one style. The parser scans the text from
 * left to right, gathers characters in a pending buffer and keeps a stack of styles whose top
 * applies to that buffer. An accepted tag first flushes the buffer under the old top and then
 * changes the stack; a rejected one falls through as ordinary characters. Stripping goes through
 * the same parser with placeholder styles and joins the runs, so both agree on what counts as a
 * tag.
 */
#include "engine/ui/rich_text.h"

#include <charconv>
#include <optional>

namespace engine {
namespace {

struct Style {
    glm::vec4 color;
    float fontSize;
    bool bold;
    bool italic;
};

std::optional<glm::vec4> ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2) {
        value = value.substr(1, value.size() - 2);
    }
    if (value.starts_with('#') && (value.size() == 7 || value.size() == 9)) {
        glm::vec4 color(1.0f);
        // Two hex digits make one channel: "#FF8000" gives 1, 128/255 (about 0.5) and 0. With six
        // digits the loop ends after blue, and alpha keeps the 1 set above.
        for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
            unsigned byte = 0;
            const char* first = value.data() + 1 + i;
            const auto [end, error] = std::from_chars(first, first + 2, byte, 16);
            // from_chars stops at the first character that is not a hex digit, so "1G" parses as 1
            // but ends early; the end check turns that into a failure.
            if (error != std::errc() || end != first + 2) return std::nullopt;
            color[static_cast<int>(i / 2)] = static_cast<float>(byte) / 255.0f;
        }
        return color;
    }
    struct Named {
        std::string_view name;
        glm::vec4 color;
    };
    static constexpr Named kNamed[] = {
        {"white", {1, 1, 1, 1}},  {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},  {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},
    };
    for (const Named& named : kNamed) {
        if (named.name == value) return named.color;
    }
    return std::nullopt;
}

std::optional<float> ParseSize(std::string_view value, float base) {
    const bool percent = value.ends_with('%');
    // The sign has to go first, because the rest must parse as a number to its last character.
    // "150%" with a base of 20 gives 30.
    if (percent) value.remove_suffix(1);
    float number = 0.0f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < 0.0f) return std::nullopt;
    return percent ? base * number / 100.0f : number;
}

// Applies the tag to the style stack; false when it is not a tag we know.
bool Apply(std::string_view tag, std::vector<Style>& stack, float baseSize) {
    const Style top = stack.back();
    if (tag == "b" || tag == "i") {
        Style next = top;
        (tag == "b" ? next.bold : next.italic) = true;
        stack.push_back(next);
        return true;
    }
    if (tag == "/b" || tag == "/i" || tag == "/color" || tag == "/size") {
        // The base style at the bottom stays, so back() always has an element; a surplus closing
        // tag is swallowed without effect.
        if (stack.size() > 1) stack.pop_back();
        return true;
    }
    if (tag.starts_with("color=")) {
        const auto color = ParseColor(tag.substr(6));
        if (!color) return false;
        Style next = top;
        next.color = *color;
        stack.push_back(next);
        return true;
    }
    if (tag.starts_with("size=")) {
        const auto size = ParseSize(tag.substr(5), baseSize);
        if (!size) return false;
        Style next = top;
        next.fontSize = *size;
        stack.push_back(next);
        return true;
    }
    return false;
}

}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view text, glm::vec4 baseColor, float baseSize) {
    std::vector<RichTextRun> runs;
    std::vector<Style> stack{{baseColor, baseSize, false, false}};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        const Style& style = stack.back();
        runs.push_back({std::move(pending), style.color, style.fontSize, style.bold, style.italic});
        // A moved-from string holds an unspecified value, so it is emptied before the next run
        // gathers in it.
        pending.clear();
    };
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '<') {
            const std::size_t close = text.find('>', at + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(at + 1, close - at - 1);
                // The tag is tried on a copy because the pending text must still be flushed under
                // the old top once the tag proves valid.
                std::vector<Style> trial = stack;
                if (Apply(tag, trial, baseSize)) {
                    flush();
                    stack = std::move(trial);
                    at = close + 1;
                    continue;
                }
            }
        }
        // Just the '<' of a rejected tag is consumed, so a tag right behind it still counts:
        // "a<<b>c" gives "a<" and a bold "c".
        pending.push_back(text[at]);
        ++at;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    for (const RichTextRun& run : ParseRichText(text, glm::vec4(1.0f), 1.0f)) plain += run.text;
    return plain;
}

}  // namespace engine
