/*
 * Implements the skeleton. Load fills the bones and two draw orders from three skeleton files,
 * each file's index becoming that appearance's index. FrameOf chains joint offsets and angles from
 * the root down to a bone, and PointOf, Reach, AimWand and PointWand all build on it. Reach solves
 * a two-segment arm by the law of cosines and writes the angles back into the pose, kept near each
 * bone's rest by Normalised so Blend turns the short way.
 */
#include "Rig.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace faeriegen {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;

double Attr(const TiXmlElement* e, const char* name) {
    const char* text = e->Attribute(name);
    return text ? std::atof(text) : 0.0;
}

bool LoadDocument(TiXmlDocument& document, const std::string& path, std::string& error) {
    if (document.LoadFile(path.c_str())) return true;
    error = path + ": " + document.ErrorDesc();
    return false;
}

int BoneIndex(const std::string& name) {
    for (int i = 0; i < kBoneCount; ++i)
        if (name == kBoneNames[i]) return i;
    return -1;
}

}  // namespace

// The order must match the Bone enum, since BoneIndex turns a name's position into a Bone.
const char* const kBoneNames[kBoneCount] = {
    "Pelvis", "Body", "Head", "LeftArm1", "LeftArm2", "Wand", "RightArm1", "RightArm2",
    "LeftLeg", "LeftLeg2", "RightLeg", "RightLeg2"};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double Length(Vec v) { return std::hypot(v.x, v.y); }
Vec Direction(double degrees) { return {std::cos(degrees * kDegree), std::sin(degrees * kDegree)}; }
double AngleOf(Vec v) { return std::atan2(v.y, v.x) / kDegree; }

Pose Blend(const Pose& a, const Pose& b, double w) {
    // Appearances and other unblended fields come whole from a below the middle and from b from w
    // = 0.5 on.
    Pose out = w < 0.5 ? a : b;
    for (int i = 0; i < kBoneCount; ++i) {
        // The short way round, whichever turn the two angles are written in.
        const double d = std::remainder(b.angle[i] - a.angle[i], 360.0);
        out.angle[i] = a.angle[i] + d * w;
    }
    out.offsetX = a.offsetX + (b.offsetX - a.offsetX) * w;
    out.offsetY = a.offsetY + (b.offsetY - a.offsetY) * w;
    return out;
}

Vec Frame::Apply(Vec local) const {
    const Vec u = Direction(angle);
    return {origin.x + local.x * u.x - local.y * u.y, origin.y + local.x * u.y + local.y * u.x};
}

bool Rig::Load(const std::string& folder, std::string& error) {
    const char* files[3] = {"Skeleton34.xml", "Skeleton.xml", "Skeleton34_Wrap.xml"};
    for (int set = 0; set < 3; ++set) {
        TiXmlDocument document;
        if (!LoadDocument(document, folder + "/" + files[set], error)) return false;
        const TiXmlElement* root = document.RootElement();
        for (const TiXmlElement* e = root->FirstChildElement("Bone"); e;
             e = e->NextSiblingElement("Bone")) {
            const char* name = e->Attribute("name");
            const int index = name ? BoneIndex(name) : -1;
            if (index < 0) {
                error = std::string(files[set]) + ": unknown bone " + (name ? name : "(none)");
                return false;
            }
            RigBone& bone = bones_[index];
            bone.name = name;
            // Parents come only from the first file; an unknown parent name yields -1, making that
            // bone a root.
            if (set == 0 && e->Attribute("parent")) bone.parent = BoneIndex(e->Attribute("parent"));
            Appearance& look = bone.looks[set];
            look.x = Attr(e, "x");
            look.y = Attr(e, "y");
            look.cx = Attr(e, "cx");
            look.cy = Attr(e, "cy");
            look.texture = e->Attribute("texture") ? e->Attribute("texture") : "";
        }
        // Skeleton.xml gives no draw order; the other two fill the orders DrawOrderOf picks,
        // skipping names that are no bone.
        if (set == 1) continue;
        const TiXmlElement* order = root->FirstChildElement("DrawOrder");
        if (!order) {
            error = std::string(files[set]) + ": no DrawOrder";
            return false;
        }
        std::vector<Bone>& list = drawOrders_[set == 0 ? 0 : 1];
        for (const TiXmlElement* e = order->FirstChildElement("Bone"); e;
             e = e->NextSiblingElement("Bone"))
            if (e->Attribute("name") && BoneIndex(e->Attribute("name")) >= 0)
                list.push_back(static_cast<Bone>(BoneIndex(e->Attribute("name"))));
    }
    for (int i = 0; i < kBoneCount; ++i)
        if (bones_[i].name.empty()) {
            error = std::string("missing bone ") + kBoneNames[i];
            return false;
        }
    return true;
}

const std::vector<Bone>& Rig::DrawOrderOf(const Pose& pose) const {
    return drawOrders_[pose.look[kPelvis] <= 1 ? 0 : 1];
}

Frame Rig::FrameOf(const Pose& pose, Bone bone, int look) const {
    if (look < 0) look = pose.look[bone];
    look = std::clamp(look, 0, 2);
    std::vector<int> chain;
    // Collected from the bone up to the root, then applied root first with the same appearance for
    // every ancestor; e.g. Pelvis at angle 10 and a Body joint of (0, 20) put Body's origin near
    // (-3.47, 19.70).
    for (int b = bone; b >= 0; b = bones_[b].parent) chain.push_back(b);
    Frame frame;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Appearance& a = bones_[*it].looks[look];
        frame.origin = frame.Apply({a.x, a.y});
        frame.angle += pose.angle[*it];
    }
    return frame;
}

Vec Rig::PointOf(const Pose& pose, Bone bone, Vec local) const {
    return FrameOf(pose, bone).Apply(local);
}

bool Rig::Reach(Pose& pose, Bone upper, Bone fore, double reach, Vec target, int bend) const {
    const int look = pose.look[fore];
    const Frame parent = FrameOf(pose, static_cast<Bone>(bones_[upper].parent), look);
    const Appearance& shoulderJoint = bones_[upper].looks[look];
    const Vec shoulder = parent.Apply({shoulderJoint.x, shoulderJoint.y});
    // Only the forearm joint's x is used as the length, so the elbow is taken to lie on the upper
    // arm's x axis.
    const double a = bones_[fore].looks[look].x;  // upper arm: shoulder to elbow
    const double b = reach;
    const Vec toTarget = target - shoulder;
    const double d = Length(toTarget);
    const bool reached = d <= a + b && d >= std::fabs(a - b);
    // Clamping just inside the range keeps the acos argument valid; e.g. a = 3, b = 4, d = 5 gives
    // cos 0.6, an inner angle near 53.13 degrees.
    const double dc = std::clamp(d, std::fabs(a - b) + 1e-6, a + b - 1e-6);
    const double base = AngleOf(toTarget);
    const double inner = std::acos(std::clamp((a * a + dc * dc - b * b) / (2 * a * dc), -1.0, 1.0));
    if (bend == 0) {
        // The elbow on the side nearer to where the pose already holds the upper arm.
        const double now = parent.angle + pose.angle[upper];
        const double plus = std::fabs(std::remainder(base + inner / kDegree - now, 360.0));
        const double minus = std::fabs(std::remainder(base - inner / kDegree - now, 360.0));
        bend = plus <= minus ? 1 : -1;
    }
    const double upperAngle = base + bend * inner / kDegree;
    const Vec elbow = shoulder + Direction(upperAngle) * a;
    // Out of reach, the hand goes dc along the shoulder-to-target line: stretched straight toward
    // a far target, folded for a near one.
    const Vec hand = reached ? target : shoulder + Direction(base) * dc;
    const double foreAngle = AngleOf(hand - elbow);
    // Stored angles are relative to the parent, so the parent's and the upper arm's world angles
    // are taken off.
    pose.angle[upper] = Normalised(upper, upperAngle - parent.angle);
    pose.angle[fore] = Normalised(fore, foreAngle - upperAngle);
    return reached;
}

bool Rig::AimWand(Pose& pose, Vec tip, double direction, int bend) const {
    // The wand's -x axis points along the direction: its joint lies 21 px back from the tip.
    const Vec grip = tip - Direction(direction) * 21.0;
    const Appearance& hold = bones_[kWand].looks[pose.look[kWand]];
    const bool reached = Reach(pose, kLeftArm1, kLeftArm2, hold.x, grip, bend);
    PointWand(pose, direction);
    return reached;
}

void Rig::PointWand(Pose& pose, double direction) const {
    // The forearm is placed with the wand's appearance, as FrameOf does for the wand; the wand's
    // +x points against the direction, hence the 180.
    const Frame fore = FrameOf(pose, kLeftArm2, pose.look[kWand]);
    pose.angle[kWand] = Normalised(kWand, direction + 180 - fore.angle);
}

double RestAngle(Bone bone) {
    switch (bone) {
        case kLeftArm1:
        case kRightArm1: return -90;
        case kWand: return 225;
        default: return 0;
    }
}

double Normalised(Bone bone, double angle) {
    const double rest = RestAngle(bone);
    while (angle < rest - 180) angle += 360;
    while (angle >= rest + 180) angle -= 360;
    return angle;
}

}  // namespace faeriegen
