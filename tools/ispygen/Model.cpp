/*
 * Builds the Action steps of region scripts. Each factory gives a type and attribute pairs in the
 * order they are written out, with floats formatted by Number and ints by std::to_string; Get
 * reads an attribute back by key.
 */
#include "Model.h"

#include <cstdio>

namespace ispygen {

namespace {

// %g prints at most six significant digits and drops trailing zeros, so 0.6f (0.60000002 as a
// double) becomes "0.6" and 1.0f becomes "1".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

Action Action::Show(const std::string& objectId, float start, float duration) {
    return {"show", {{"objectId", objectId}, {"start", Number(start)}, {"duration", Number(duration)}}};
}

Action Action::Hide(const std::string& objectId, float start, float duration) {
    return {"hide", {{"objectId", objectId}, {"start", Number(start)}, {"duration", Number(duration)}}};
}

Action Action::Effect(const std::string& effectId, int x, int y, float start,
                      const std::string& insertAfter, bool needDead) {
    Action action{"effect",
                  {{"effectId", effectId}, {"x", std::to_string(x)}, {"y", std::to_string(y)},
                   {"start", Number(start)}}};
    // Without a neighbour the effect would never be drawn: on top of everything then.
    action.attributes.push_back({"insertAfter", insertAfter.empty() ? "none" : insertAfter});
    // needDead is added only when true; a false value adds no attribute.
    if (needDead) action.attributes.push_back({"needDead", "true"});
    return action;
}

Action Action::Enable(const std::string& regionId, float start, float duration) {
    return {"enable", {{"regionId", regionId}, {"start", Number(start)}, {"duration", Number(duration)}}};
}

// The attribute key is itemId, while the parameter is named objectId.
Action Action::EnableItem(const std::string& objectId, float start, float duration) {
    return {"enableitem", {{"itemId", objectId}, {"start", Number(start)}, {"duration", Number(duration)}}};
}

Action Action::Sound(const std::string& soundId, float start) {
    return {"sound", {{"soundId", soundId}, {"start", Number(start)}}};
}

Action Action::Track(const std::string& trackId, float start) {
    return {"track", {{"trackId", trackId}, {"start", Number(start)}}};
}

// Returns the first matching value. A missing key and an empty value both give "".
std::string Action::Get(const std::string& key) const {
    for (const auto& attribute : attributes)
        if (attribute.first == key) return attribute.second;
    return "";
}

}  // namespace ispygen
