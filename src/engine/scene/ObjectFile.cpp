/*
 * Turns file text into a JSON object, or a discarded value with the reason in why. The bracket
 * scan is a flat loop, so its own stack use does not grow with the depth it measures.
 */
#include "engine/scene/ObjectFile.h"

namespace dg {

std::size_t JsonNesting(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i; // the escaped character, a quote included, cannot end the string
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > deepest) deepest = depth;
            // With limit 2, the text "[[[" stops at the third bracket and answers 3.
            if (deepest > limit) return limit + 1;
            break;
        case ']':
        case '}':
            // Stray closing brackets must not wrap the unsigned depth below zero.
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return deepest;
}

nlohmann::json ParseObjectFile(std::string_view text, std::string& why) {
    if (JsonNesting(text, kMaxObjectFileNesting) > kMaxObjectFileNesting) {
        why = "is nested deeper than " + std::to_string(kMaxObjectFileNesting) + " levels of objects and lists";
        return nlohmann::json::value_t::discarded;
    }
    // The false argument turns exceptions off, so malformed text comes back discarded. A top-level
    // list parses but is refused too.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "is not a JSON object";
        return nlohmann::json::value_t::discarded;
    }
    return j;
}

} // namespace dg
