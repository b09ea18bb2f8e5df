/*
 * Converts animations between memory and the game's XML, and evaluates them between frames. Sample
 * builds one spline per channel through Keys for each bone's angle and for the offset, and takes
 * each bone's appearance from the nearest frame. WriteAnimation and ReadAnimation map the same
 * Animation fields to and from TinyXML elements, with Number fixing how floats are printed.
 * holdsWandTip is neither written nor read.
 */
#include "Animation.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kernel/Spline.h"

namespace faeriegen {

namespace {

// Floats as the game writes them: the stream's default, six significant digits.
std::string Number(double value) {
    char text[32];
    // %g keeps six significant digits, so 12.3456789 prints as 12.3457. Anything within 5e-7 of
    // zero prints as 0, so near-zero remnants never appear as 1e-07 or -0.
    std::snprintf(text, sizeof text, "%g", std::fabs(value) < 5e-7 ? 0.0 : value);
    return text;
}

SplinePath<float> Keys(const std::vector<float>& values, bool looped) {
    SplinePath<float> path;
    for (float v : values) path.addKey(v);
    // Gradients are computed once, after every key is in. looped decides whether the curve also
    // closes from the last key back to the first.
    path.CalculateGradient(looped);
    return path;
}

}  // namespace

Pose Sample(const Animation& animation, double t, bool looped) {
    // With no frames a default Pose is returned, and no spline is built without keys.
    if (animation.frames.empty()) return Pose{};
    Pose out;
    for (int b = 0; b < kBoneCount; ++b) {
        std::vector<float> angles;
        std::vector<int> looks;
        for (const Pose& frame : animation.frames) {
            angles.push_back(static_cast<float>(frame.angle[b]));
            looks.push_back(frame.look[b]);
        }
        // The first look is appended again so that rounding near the end wraps to frame 0. With 4
        // frames, t = 0.3 gives at = 1.2 and index 1, while t = 0.9 gives at = 3.6 and index 4,
        // the appended copy of frame 0.
        looks.push_back(looks.front());
        out.angle[b] = Keys(angles, looped).getGlobalFrame(static_cast<float>(t));
        const double at = t * static_cast<double>(looks.size() - 1);
        size_t i = static_cast<size_t>(std::floor(at + 0.5));
        // The index is clamped to the appended copy, so t above 1 still reads a valid entry.
        out.look[b] = looks[std::min(i, looks.size() - 1)];
    }
    std::vector<float> xs, ys;
    for (const Pose& frame : animation.frames) {
        xs.push_back(static_cast<float>(frame.offsetX));
        ys.push_back(static_cast<float>(frame.offsetY));
    }
    out.offsetX = Keys(xs, looped).getGlobalFrame(static_cast<float>(t));
    out.offsetY = Keys(ys, looped).getGlobalFrame(static_cast<float>(t));
    return out;
}

void WriteAnimation(TiXmlElement& parent, const Animation& animation) {
    TiXmlElement element("Animation");
    element.SetAttribute("length", Number(animation.length).c_str());
    for (const Pose& frame : animation.frames) {
        TiXmlElement pose("Pose");
        pose.SetAttribute("xOffset", Number(frame.offsetX).c_str());
        pose.SetAttribute("yOffset", Number(frame.offsetY).c_str());
        for (int b = 0; b < kBoneCount; ++b) {
            TiXmlElement bone("bone");
            bone.SetAttribute("name", kBoneNames[b]);
            bone.SetAttribute("angle", Number(frame.angle[b]).c_str());
            bone.SetAttribute("param", frame.look[b]);
            // InsertEndChild copies the element, so the local bone and pose elements may go out of
            // scope after being inserted.
            pose.InsertEndChild(bone);
        }
        element.InsertEndChild(pose);
    }
    // Attributes keep the order they are set in, so name follows length.
    element.SetAttribute("name", animation.name.c_str());
    parent.InsertEndChild(element);
}

Animation ReadAnimation(const TiXmlElement& element) {
    Animation animation;
    if (const char* name = element.Attribute("name")) animation.name = name;
    // A missing attribute keeps its default: length 1.0, and offsets, angles and looks as a
    // default Pose has them. atof and atoi give 0 for text they cannot parse.
    if (const char* length = element.Attribute("length")) animation.length = std::atof(length);
    for (const TiXmlElement* p = element.FirstChildElement("Pose"); p;
         p = p->NextSiblingElement("Pose")) {
        Pose pose;
        if (const char* x = p->Attribute("xOffset")) pose.offsetX = std::atof(x);
        if (const char* y = p->Attribute("yOffset")) pose.offsetY = std::atof(y);
        for (const TiXmlElement* b = p->FirstChildElement("bone"); b;
             b = b->NextSiblingElement("bone")) {
            const char* name = b->Attribute("name");
            // Bones are matched by name against kBoneNames. A name not in the list matches
            // nothing, a bone absent from the XML keeps its default, and a repeated name
            // overwrites the earlier value.
            for (int i = 0; name && i < kBoneCount; ++i) {
                if (std::string(name) != kBoneNames[i]) continue;
                if (const char* angle = b->Attribute("angle")) pose.angle[i] = std::atof(angle);
                if (const char* param = b->Attribute("param")) pose.look[i] = std::atoi(param);
            }
        }
        animation.frames.push_back(pose);
    }
    return animation;
}

}  // namespace faeriegen
