#pragma once
#include <array>
#include <string>
#include <vector>

// The fairy's skeleton as the animation generator sees it: the bones of the three skeleton
// files, poses of their angles and appearances, and the bone transform the game draws with
// (a bone is placed through its ancestors' joints of its own appearance).
namespace faeriegen {

enum Bone {
    kPelvis, kBody, kHead, kLeftArm1, kLeftArm2, kWand, kRightArm1, kRightArm2,
    kLeftLeg, kLeftLeg2, kRightLeg, kRightLeg2, kBoneCount
};
extern const char* const kBoneNames[kBoneCount];

struct Vec {
    double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b);
Vec operator-(Vec a, Vec b);
Vec operator*(Vec a, double k);
double Length(Vec v);
// The unit vector of a direction in degrees, counter-clockwise from +x.
Vec Direction(double degrees);
double AngleOf(Vec v);

struct Pose {
    std::array<double, kBoneCount> angle{};
    std::array<int, kBoneCount> look{};  // the appearance shown, 0 to 2
    double offsetX = 0, offsetY = 0;
};

// Linear blend of two poses, each angle the short way round; appearances switch half way.
Pose Blend(const Pose& a, const Pose& b, double w);

struct Appearance {
    double x = 0, y = 0;    // joint in the parent's frame
    double cx = 0, cy = 0;  // joint on the picture from its centre
    std::string texture;
};

struct RigBone {
    std::string name;
    int parent = -1;
    std::array<Appearance, 3> looks;
};

// A bone's frame as drawn: origin and turn (degrees) in the skeleton's frame, no offset.
struct Frame {
    Vec origin;
    double angle = 0;
    Vec Apply(Vec local) const;
};

class Rig {
public:
    // Reads "Skeleton34.xml", "Skeleton.xml" and "Skeleton34_Wrap.xml" from the folder.
    bool Load(const std::string& folder, std::string& error);

    const RigBone& Get(Bone bone) const { return bones_[bone]; }
    const std::vector<Bone>& DrawOrder(int index) const { return drawOrders_[index]; }
    // The draw order the game picks: by the appearance of "Pelvis".
    const std::vector<Bone>& DrawOrderOf(const Pose& pose) const;

    // The bone's frame positioned with the given appearance (its own when -1).
    Frame FrameOf(const Pose& pose, Bone bone, int look = -1) const;
    Vec PointOf(const Pose& pose, Bone bone, Vec local) const;

    // Arm reach: turns the upper arm and forearm so that the point `reach` along the
    // forearm's x axis lies at the target, the elbow bent to the side of `bend` (+1: the
    // elbow left of the line from shoulder to target; 0: the side nearer to the upper arm's
    // angle in the pose). Out of reach: stretched toward it.
    // Answers whether the target was reached.
    bool Reach(Pose& pose, Bone upper, Bone fore, double reach, Vec target, int bend) const;
    // Puts the wand tip at the target with the wand pointing along the direction (degrees).
    bool AimWand(Pose& pose, Vec tip, double direction, int bend) const;
    // Turns the wand (only) to point along the direction, keeping the arm.
    void PointWand(Pose& pose, double direction) const;
    // The wand tip, the hand point and the body's centre as the game computes them.
    Vec WandTip(const Pose& pose) const { return PointOf(pose, kWand, {-21, 0}); }
    Vec HandPoint(const Pose& pose) const { return PointOf(pose, kLeftArm2, {16, 0}); }

private:
    std::array<RigBone, kBoneCount> bones_;
    std::array<std::vector<Bone>, 2> drawOrders_;
};

// Angles as the animations keep them: each bone's angle within 180 degrees of its rest, so
// that a blend between any two poses turns the short way round.
double RestAngle(Bone bone);
double Normalised(Bone bone, double angle);

}  // namespace faeriegen
