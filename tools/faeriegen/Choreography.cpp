/*
 * Generates each animation from code instead of drawn keys. Specs gives each one a name, a
 * duration, a frame count and a function from normalised time t in [0, 1) to a Pose;
 * MakeAnimations samples these and makes the bone angles continuous. The pose functions share
 * helpers: Wave, Smooth and Window shape time, Tween, TweenAims and CurveAims move between keys
 * that wrap round at t = 1, and Hover, Idle and Sitting supply base poses the Rig's Reach,
 * PointWand and AimWand adjust. Many gestures start and end on Idle(rig, 0). The Rig is captured
 * by reference and must outlive the Specs.
 */
#include "Choreography.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace faeriegen {

namespace {

// One full turn in radians, so Wave's argument completes a cycle per unit of cycles * t.
constexpr double kTau = 6.28318530717958647692;

// ---- time helpers ---------------------------------------------------------------------------

// A sine over the animation's time: `cycles` whole turns, so it loops seamlessly.
double Wave(double t, double cycles = 1, double phase = 0) {
    // With t in [0, 1) and a whole number of cycles, the value at t = 1 equals that at t = 0. For
    // example, Wave(0.25) = sin(pi/2) = 1, and phase 0.25 shifts the curve a quarter turn.
    return std::sin(kTau * (cycles * t + phase));
}

double Smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    // Smoothstep, 3x² − 2x³ after clamping: 0 at x ≤ 0, 1 at x ≥ 1, 0.5 at x = 0.5, 0.15625 at x =
    // 0.25, with zero slope at both ends so eased motions start and stop without a jerk.
    return x * x * (3 - 2 * x);
}

// 1 between a and b, easing in over `ramp` before a and out over `ramp` after b.
double Window(double t, double a, double b, double ramp) {
    // ramp must not be zero. With a = 0.2, b = 0.8 and ramp 0.1, the value is 0.5 at t = 0.15, 1
    // at t = 0.5, and 0.5 again at t = 0.85.
    return Smooth((t - (a - ramp)) / ramp) * (1 - Smooth((t - b) / ramp));
}

// Keys at fractions of the time; between two keys the value eases from one to the next,
// and after the last it eases back to the first (the animations loop).
template <class T>
struct Key {
    // Fraction of the animation in [0, 1); keys are expected in ascending order.
    double t;
    T value;
};

template <class T, class Mix>
T Tween(const std::vector<Key<T>>& keys, double t, Mix mix) {
    // Expects at least one key. The last key's span runs to the first key's t plus 1, so the value
    // eases back to the first key before the loop repeats.
    for (size_t i = 0; i < keys.size(); ++i) {
        const Key<T>& a = keys[i];
        const bool last = i + 1 == keys.size();
        const Key<T>& b = last ? keys.front() : keys[i + 1];
        const double end = last ? b.t + 1.0 : b.t;
        // Example with keys at 0, 0.2, 0.42, 0.58 and 0.8 and t = 0.9: the last span runs from 0.8
        // to 1.0, the weight is Smooth(0.5) = 0.5, and the result is halfway between the last key
        // and the first.
        if (t >= a.t && t < end) return mix(a.value, b.value, Smooth((t - a.t) / (end - a.t)));
    }
    // Reached only for t before the first key's t (or from 1 plus it onwards), where the first
    // key's value is held.
    return keys.front().value;
}

Pose TweenPoses(const std::vector<Key<Pose>>& keys, double t) {
    // The eased weight from Tween goes straight into Blend, so every bone and the offset share one
    // weight.
    return Tween(keys, t, [](const Pose& a, const Pose& b, double w) { return Blend(a, b, w); });
}

// Where the wand points, and how: the tip (skeleton frame, before the offset) and the
// direction the wand points along.
struct Aim {
    // Callers subtract the pose's offset from this point before handing it to AimWand.
    Vec tip;
    // Directions are mixed as plain numbers, so successive keys must be written without a jump of
    // a whole turn (150, 105, 40, −20, not 150 then 465).
    double direction = 0;
};

// Through the aim keys on a smooth closed curve (Catmull-Rom), for sweeping gestures.
Aim CurveAims(const std::vector<Key<Aim>>& keys, double t) {
    const size_t n = keys.size();
    // Starts at the last key so that a t before the first key's t belongs to the span that wraps
    // from the last key.
    size_t i = n - 1;
    for (size_t k = 0; k < n; ++k)
        if (keys[k].t <= t) i = k;
    const double start = keys[i].t, end = i + 1 < n ? keys[i + 1].t : keys[0].t + 1;
    // The wrapped span adds 1 to t. Example from ShowEnergyMoving at t = 0.9: i is the key at 0.8,
    // end = 0 + 1 = 1, and u = 0.5.
    const double u = (t < start ? t + 1 - start : t - start) / (end - start);
    auto at = [&](int k) -> const Aim& { return keys[(i + n + k) % n].value; };
    auto cr = [&](double p0, double p1, double p2, double p3) {
        // Catmull-Rom through the neighbouring keys i − 1 to i + 2 (mod n). It gives exactly p1 at
        // u = 0 and p2 at u = 1, unlike Tween it is not eased, and it may overshoot between keys.
        return 0.5 * (2 * p1 + (p2 - p0) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u * u +
                      (3 * p1 - p0 - 3 * p2 + p3) * u * u * u);
    };
    const Aim &a = at(-1), &b = at(0), &c = at(1), &d = at(2);
    return Aim{{cr(a.tip.x, b.tip.x, c.tip.x, d.tip.x), cr(a.tip.y, b.tip.y, c.tip.y, d.tip.y)},
               cr(a.direction, b.direction, c.direction, d.direction)};
}

Aim TweenAims(const std::vector<Key<Aim>>& keys, double t) {
    return Tween(keys, t, [](const Aim& a, const Aim& b, double w) {
        // Linear between the two keys with Tween's eased weight, so the wand moves in a straight
        // line and speeds up and slows down at each key.
        return Aim{a.tip + (b.tip - a.tip) * w, a.direction + (b.direction - a.direction) * w};
    });
}

// Reflects across the vertical axis: x changes sign and a direction d becomes 180 − d, so 70
// becomes 110 and 0 becomes 180.
Aim MirrorAim(const Aim& aim) { return Aim{{-aim.tip.x, aim.tip.y}, 180 - aim.direction}; }

// ---- poses ----------------------------------------------------------------------------------

const Bone kBodyBones[] = {kPelvis, kBody, kHead, kLeftLeg, kLeftLeg2, kRightLeg, kRightLeg2};

void Face(Pose& pose, int view) {
    // Sets only the pelvis, body, head and legs; the arms' looks are left as they are.
    for (Bone b : kBodyBones) pose.look[b] = view;
}

void Set(Pose& pose, std::initializer_list<std::pair<Bone, double>> angles) {
    // Each angle passes through Normalised for its bone before it is stored, so later sums start
    // from that bone's range.
    for (const auto& entry : angles) pose.angle[entry.first] = Normalised(entry.first, entry.second);
}

// The same pose seen in a mirror: turned the other way, angles reflected.
Pose Mirror(const Pose& pose) {
    Pose out = pose;
    for (Bone b : kBodyBones) {
        out.angle[b] = -pose.angle[b];
        // Looks 0 and 2 swap and 1 stays, so a right-facing body faces left and a front view stays
        // front.
        out.look[b] = 2 - pose.look[b];
    }
    for (Bone upper : {kLeftArm1, kRightArm1})
        out.angle[upper] = Normalised(upper, 180 - pose.angle[upper] - 2 * 0.0);
    for (Bone b : {kLeftArm2, kRightArm2, kWand}) out.angle[b] = Normalised(b, -pose.angle[b]);
    out.offsetX = -pose.offsetX;
    return out;
}

// Hovering at rest, the wand held low and pointing out. view 0 turned to the right of the
// screen, 1 facing us, 2 turned to the left.
Pose Hover(const Rig& rig, int view) {
    // The left-turned hover is the mirrored right-turned one, so the two can never drift apart
    // when one is edited.
    if (view == 2) return Mirror(Hover(rig, 0));
    Pose p;
    Face(p, view);
    p.look[kLeftArm2] = 0;   // the hand that holds the wand
    p.look[kRightArm2] = 1;  // relaxed
    if (view == 1) {
        Set(p, {{kLeftArm1, -76}, {kLeftArm2, -24}, {kRightArm1, -104}, {kRightArm2, 26},
                {kLeftLeg, 3}, {kLeftLeg2, -3}, {kRightLeg, -3}, {kRightLeg2, 6}});
        // The wand's angle is set through the Rig after the arms, since it depends on where the
        // forearm ends up.
        rig.PointWand(p, -35);
    } else {
        Set(p, {{kPelvis, -3}, {kBody, -2}, {kHead, 2}, {kLeftArm1, -72}, {kLeftArm2, 28},
                {kRightArm1, -104}, {kRightArm2, 34}, {kLeftLeg, 14}, {kLeftLeg2, -30},
                {kRightLeg, -2}, {kRightLeg2, -12}});
        rig.PointWand(p, 20);
    }
    return p;
}

// The gentle sway every standing pose carries: hips, chest and head a little out of step.
void AddSway(Pose& p, double t, double amount = 1.0, int cycles = 1) {
    auto w = [&](double phase) { return Wave(t, cycles, phase); };
    // Each channel has its own phase so the parts do not move in step. amount scales every term,
    // and cycles must stay whole for the loop to close.
    p.angle[kPelvis] += 1.8 * amount * w(0);
    p.angle[kBody] -= 1.3 * amount * w(0.1);
    p.angle[kHead] += 2.4 * amount * w(0.22);
    p.angle[kLeftLeg] += 3 * amount * w(0.3);
    p.angle[kLeftLeg2] += 4 * amount * w(0.42);
    p.angle[kRightLeg] += 3 * amount * w(0.12);
    p.angle[kRightLeg2] += 5 * amount * w(0.25);
    // The vertical bob shares the pelvis's phase and peaks at 2 px when amount is 1.
    p.offsetY += 2.0 * amount * w(0);
}

void AddArmSway(Pose& p, double t, double amount = 1.0, int cycles = 1) {
    p.angle[kLeftArm1] += 3 * amount * Wave(t, cycles, 0.25);
    p.angle[kLeftArm2] += 4 * amount * Wave(t, cycles, 0.35);
    p.angle[kRightArm1] -= 3 * amount * Wave(t, cycles, 0.2);
    p.angle[kRightArm2] -= 5 * amount * Wave(t, cycles, 0.3);
}

// Idle(rig, 0) is the rest pose most gestures below leave from and return to. The sway terms with
// a nonzero phase are already nonzero at t = 0.
Pose Idle(const Rig& rig, double t) {
    Pose p = Hover(rig, 1);
    AddSway(p, t);
    AddArmSway(p, t);
    return p;
}

// Places the free hand (16 px along "RightArm2") at a point, elbow out to the left.
void RightHandTo(const Rig& rig, Pose& p, Vec at, int bend = 1) {
    rig.Reach(p, kRightArm1, kRightArm2, 16, at, bend);
}
void LeftHandTo(const Rig& rig, Pose& p, Vec at, int bend = -1) {
    // The wand's angle is read before Reach moves the arm. It is then restored through PointWand,
    // less 180 (the same shift rest applies to the wand's frame angle), so the wand keeps its
    // heading while the hand moves.
    const double wandTurn = rig.FrameOf(p, kWand).angle;
    rig.Reach(p, kLeftArm1, kLeftArm2, 16, at, bend);
    rig.PointWand(p, wandTurn - 180);
}

// A variant of the idle: leaves Idle's first pose, does its motion, comes back to it.
Pose FromIdle(const Rig& rig, double t, const Pose& motion, double ramp = 0.22) {
    // The weight rises from 0 at t = 0 to 1 at t = ramp, and falls back to 0 by t = 1. With ramp
    // 0.22 it is 0.5 at t = 0.11, 1 at t = 0.5 and 0.5 at t = 0.89.
    const double w = Smooth(t / ramp) * (1 - Smooth((t - (1 - ramp)) / ramp));
    return Blend(Idle(rig, 0), motion, w);
}

// ---- the animations -------------------------------------------------------------------------

struct Spec {
    const char* name;
    // Becomes the Animation's length.
    double seconds;
    // Number of samples; the pose function is called at i / frames for i below this, so t never
    // reaches 1.
    int frames;
    // Given normalised time in [0, 1).
    std::function<Pose(double)> pose;
    // Copied to the Animation for the pointing gestures, whose wand tip is fixed from their first
    // pose.
    bool holdsWandTip = false;
};

Pose Sitting(const Rig& rig, double t, bool wand) {
    Pose p = Hover(rig, 0);
    Set(p, {{kPelvis, 6}, {kBody, 2}, {kHead, -3}, {kLeftLeg, 84}, {kRightLeg, 80},
            {kLeftArm1, -112}, {kLeftArm2, 8}, {kRightArm1, -118}, {kRightArm2, 14}});
    // The dangling shins swing a full cycle per loop and half a turn apart from each other.
    p.angle[kLeftLeg2] = -84 + 10 * Wave(t, 1, 0.1);
    p.angle[kRightLeg2] = -80 + 12 * Wave(t, 1, 0.6);
    p.angle[kBody] += 1.2 * Wave(t, 1, 0.2);
    p.angle[kHead] += 3 * Wave(t, 1, 0.35);
    // Look 0 on the left forearm is the hand holding the wand, as in Hover, and 1 is the empty
    // hand.
    p.look[kLeftArm2] = wand ? 0 : 1;
    rig.PointWand(p, -20);
    return p;
}

std::vector<Spec> Specs(const Rig& rig) {
    // Computed once. It supplies hand and rest below and matches the first and last poses of the
    // Idle gestures.
    const Pose idle0 = Idle(rig, 0);
    std::vector<Spec> specs;

    // Each lambda captures rig by reference, so the specs must be used while the Rig still exists.
    specs.push_back({"Idle", 2.5, 20, [&rig](double t) { return Idle(rig, t); }});

    // ---- idle variants: each leaves and returns to Idle's first pose ----
    specs.push_back({"IdleScratch", 2.2, 36, [&rig](double t) {
                         Pose m = Idle(rig, 0);
                         m.angle[kHead] += 9;
                         m.angle[kBody] -= 2;
                         // Six small cycles per loop make the scratching motion, and FromIdle
                         // fades it in and out.
                         RightHandTo(rig, m, {-8 + 1.3 * Wave(t, 6), 101 + 1.2 * Wave(t, 6, 0.25)});
                         return FromIdle(rig, t, m);
                     }});
    specs.push_back({"IdleNod", 1.8, 24, [&rig](double t) {
                         Pose m = Idle(rig, 0);
                         m.look[kHead] = 0;
                         // max(0, …) keeps only the positive half of each wave, giving two
                         // separate dips of the head. The window keeps them away from the fades at
                         // either end.
                         m.angle[kHead] = -7 * std::max(0.0, Wave(t, 2, 0.0)) * Window(t, 0.2, 0.8, 0.1);
                         m.angle[kBody] -= 2;
                         return FromIdle(rig, t, m, 0.18);
                     }});
    specs.push_back({"IdleWhereAreYouGuy?", 2.8, 32, [&rig](double t) {
                         Pose right = Hover(rig, 0), left = Hover(rig, 2);
                         for (Pose* p : {&right, &left}) {
                             p->look[kRightArm2] = 0;
                             // The pointer comparison picks the hand's x: 3 for the right-turned
                             // pose and −1 for the mirrored one.
                             RightHandTo(rig, *p, {p == &right ? 3.0 : -1.0, 99});
                         }
                         right.angle[kHead] += 4;
                         left.angle[kHead] -= 4;
                         // Idle, then right held from 0.2 to 0.42, left held from 0.58 to 0.8,
                         // then a wrap back to Idle between 0.8 and 1.
                         Pose m = TweenPoses({{0.0, Idle(rig, 0)}, {0.2, right}, {0.42, right},
                                              {0.58, left}, {0.8, left}},
                                             t);
                         AddSway(m, t, 0.5, 2);
                         return FromIdle(rig, t, m, 0.15);
                     }});
    specs.push_back({"IdleFoot", 2.0, 28, [&rig](double t) {
                         Pose m = Idle(rig, 0);
                         // Three kicks, only on the positive halves of the wave, kept inside the
                         // window.
                         const double kick = std::max(0.0, Wave(t, 3, 0.0)) * Window(t, 0.15, 0.85, 0.1);
                         m.angle[kRightLeg] -= 10 * kick;
                         m.angle[kRightLeg2] += 22 * kick;
                         m.angle[kLeftLeg] += 2 * kick;
                         m.angle[kPelvis] += 1.5 * kick;
                         m.angle[kHead] -= 4 * Window(t, 0.15, 0.85, 0.1);
                         return FromIdle(rig, t, m, 0.15);
                     }});
    specs.push_back({"IdleDance", 2.4, 32, [&rig](double t) {
                         auto arms = [&](Pose p) {
                             p.look[kLeftArm2] = 1;
                             p.look[kRightArm2] = 0;
                             Set(p, {{kLeftArm1, 60}, {kLeftArm2, 40}, {kRightArm1, 120},
                                     {kRightArm2, -40}});
                             return p;
                         };
                         // Front, right, front, left, and then a wrap back to front, every one
                         // with the arms raised.
                         Pose m = TweenPoses({{0.0, arms(Hover(rig, 1))}, {0.25, arms(Hover(rig, 0))},
                                              {0.5, arms(Hover(rig, 1))}, {0.75, arms(Hover(rig, 2))}},
                                             t);
                         m.angle[kPelvis] += 6 * Wave(t, 2);
                         m.angle[kBody] -= 8 * Wave(t, 2);
                         m.angle[kHead] += 5 * Wave(t, 2, 0.1);
                         m.angle[kLeftArm2] += 20 * Wave(t, 2, 0.2);
                         m.angle[kRightArm2] -= 20 * Wave(t, 2, 0.2);
                         m.offsetY += 3 * std::fabs(Wave(t, 2));
                         Pose out = FromIdle(rig, t, m, 0.15);
                         return out;
                     }});
    specs.push_back({"IdleHair", 2.2, 28, [&rig](double t) {
                         Pose m = Idle(rig, 0);
                         m.look[kLeftArm2] = 1;
                         m.angle[kHead] += 6 * Wave(t, 1, 0.1);
                         RightHandTo(rig, m, {-6 + Wave(t, 2), 104 + Wave(t, 2, 0.3)});
                         LeftHandTo(rig, m, {6 - Wave(t, 2, 0.5), 104 + Wave(t, 2, 0.8)});
                         return FromIdle(rig, t, m, 0.22);
                     }});
    specs.push_back({"IdleDance2", 2.0, 28, [&rig](double t) {
                         Pose m = Hover(rig, 0);
                         m.look[kLeftArm2] = 1;
                         m.look[kRightArm2] = 0;
                         const double s = Wave(t, 2);
                         // s drives the legs in opposite directions, and the max terms bend only
                         // the shin of the leg swinging forward.
                         Set(m, {{kLeftLeg, 10 + 25 * s}, {kLeftLeg2, -30 - 20 * std::max(0.0, -s)},
                                 {kRightLeg, 10 - 25 * s}, {kRightLeg2, -30 - 20 * std::max(0.0, s)},
                                 {kLeftArm1, -40 - 30 * s}, {kLeftArm2, 30},
                                 {kRightArm1, -140 + 30 * s}, {kRightArm2, -30}});
                         m.angle[kPelvis] -= 5;
                         m.offsetY += 5 * std::fabs(Wave(t, 2, 0.25));
                         m.angle[kHead] += 4 * Wave(t, 2, 0.1);
                         return FromIdle(rig, t, m, 0.2);
                     }});

    // ---- the fades' gestures: the wand hand stays where Idle holds it ----
    const Vec hand = rig.HandPoint(idle0);
    specs.push_back({"BeginMenuAnim", 2.0, 32, [&rig, hand](double t) {
                         Pose m = Idle(rig, 0);
                         m.look[kRightArm2] = 0;
                         m.angle[kHead] += 6;
                         // Three beats of the raised free arm per loop.
                         Set(m, {{kRightArm1, 150 - 8 * Wave(t, 3)}, {kRightArm2, -50 + 28 * Wave(t, 3)}});
                         Pose p = FromIdle(rig, t, m, 0.2);
                         LeftHandTo(rig, p, hand);
                         return p;
                     }});
    specs.push_back({"SitandUpMove", 2.0, 32, [&rig, hand](double t) {
                         Pose sit = Sitting(rig, 0, true);
                         sit.offsetY = -3;
                         Pose rise = Hover(rig, 1);
                         Set(rise, {{kPelvis, -2}, {kLeftLeg, -3}, {kRightLeg, 3}, {kLeftLeg2, 6},
                                    {kRightLeg2, -6}, {kRightArm1, -40}, {kRightArm2, 30}, {kHead, 4}});
                         rise.offsetY = 5;
                         // Idle, down to the seat by 0.28, held until 0.45, up to the rising pose
                         // by 0.7, and a wrap back to Idle.
                         Pose p = TweenPoses({{0.0, Idle(rig, 0)}, {0.28, sit}, {0.45, sit},
                                              {0.7, rise}},
                                             t);
                         LeftHandTo(rig, p, hand);
                         return p;
                     }});
    specs.push_back({"UpMove", 1.2, 16, [&rig, hand](double t) {
                         Pose p = Hover(rig, 1);
                         Set(p, {{kLeftLeg, -2 + 2 * Wave(t)}, {kRightLeg, 2 + 2 * Wave(t, 1, 0.2)},
                                 {kLeftLeg2, 4 + 4 * Wave(t, 1, 0.3)}, {kRightLeg2, -4 + 4 * Wave(t, 1, 0.5)},
                                 {kRightArm1, -210 + 10 * Wave(t)}, {kRightArm2, -30 + 10 * Wave(t, 1, 0.2)}});
                         p.look[kRightArm2] = 0;
                         p.angle[kHead] = 5 + 2 * Wave(t, 1, 0.3);
                         p.offsetY = 3 * Wave(t);
                         // Unlike the two gestures above, the bobbing offset is taken off the
                         // target here.
                         LeftHandTo(rig, p, hand - Vec{p.offsetX, p.offsetY});
                         return p;
                     }});
    specs.push_back({"001 Siting  02", 3.0, 24, [&rig](double t) { return Sitting(rig, t, false); }});
    // Seated gestures for the title screen: each leaves and returns to the seated loop's
    // first pose, so the loop goes on without a jump.
    specs.push_back({"001 Siting   add   01  1", 2.4, 32, [&rig](double t) {
                         Pose p = Sitting(rig, 0, false);
                         // Each seated gesture adds its motion times a window, so it is zero at
                         // both ends and the seated loop's first pose is kept there.
                         const double w = Window(t, 0.2, 0.75, 0.18);
                         p.angle[kRightArm1] += 70 * w;
                         p.angle[kRightArm2] += (-40 + 12 * Wave(t, 3)) * w;
                         p.angle[kHead] += 6 * w;
                         p.angle[kBody] -= 3 * w;
                         return p;
                     }});
    specs.push_back({"001 Siting  add2  01", 2.0, 28, [&rig](double t) {
                         Pose p = Sitting(rig, 0, false);
                         const double w = Window(t, 0.15, 0.8, 0.15);
                         p.angle[kHead] += (-8 + 5 * Wave(t, 2)) * w;
                         p.angle[kLeftLeg2] += 14 * Wave(t, 2) * w;
                         p.angle[kRightLeg2] += 12 * Wave(t, 2, 0.5) * w;
                         p.angle[kBody] += 3 * w;
                         return p;
                     }});

    // ---- pointing: the wand tip stays where the first pose puts it ----
    struct Pointing {
        const char* name;
        int view;
        double direction;  // where the wand points
        double reach;      // direction from the shoulder to the hand
        double lean;       // turn of the hips
    };
    static const Pointing kPointing[] = {
        {"HintLeft_js", 2, 180, 172, 4},      {"HintLeftDown_js", 2, 248, 234, 16},
        {"HintLeftUp_js", 2, 128, 140, -4},   {"HintRight_js", 0, 0, 8, -4},
        {"HintRightDown_js", 0, -64, -48, -16}, {"HintRightUp_js", 0, 52, 40, 4},
        {"HintLeft1", 2, 198, 186, 7},
        // The hidden-object level's key: pointing down and to the left at it.
        {"KeyFoundHelp", 2, 222, 212, 10},
    };
    for (const Pointing& pointing : kPointing) {
        // The mirrored pointing poses bend the arm the other way.
        const int bend = pointing.view == 2 ? 1 : -1;
        auto base = [&rig, pointing](double t) {
            Pose p = Hover(rig, pointing.view);
            p.angle[kPelvis] += pointing.lean;
            p.angle[kBody] += pointing.lean * 0.3;
            // Only the two "Down" entries (lean 16 and −16) exceed 10; KeyFoundHelp's lean of 10
            // does not.
            if (std::fabs(pointing.lean) > 10) {
                // Pointing down she draws her knees up, clear of the edge below her.
                const double forward = pointing.view == 2 ? -1 : 1;
                for (Bone thigh : {kLeftLeg, kRightLeg}) p.angle[thigh] += 18 * forward;
                for (Bone shin : {kLeftLeg2, kRightLeg2}) p.angle[shin] -= 30 * forward;
            }
            AddSway(p, t, 0.9);
            p.angle[kRightArm1] += 6 * Wave(t, 1, 0.3);
            p.angle[kRightArm2] += 10 * Wave(t, 1, 0.4);
            p.offsetY = 1.5 * Wave(t);
            return p;
        };
        const Pose start = base(0);
        const Frame body = rig.FrameOf(start, kBody);
        // The shoulder point comes from the LeftArm1 appearance indexed by the look the left
        // forearm has in the start pose.
        const Appearance& shoulder = rig.Get(kLeftArm1).looks[start.look[kLeftArm2]];
        const Vec grip = body.Apply({shoulder.x, shoulder.y}) + Direction(pointing.reach) * 27;
        // The grip is 27 px from the shoulder along reach, and the tip a further 21 px along the
        // wand's direction. Both are fixed from the first pose.
        const Vec tip = grip + Direction(pointing.direction) * 21;
        specs.push_back({pointing.name, 2.0, 24, [&rig, base, tip, pointing, bend](double t) {
                             Pose p = base(t);
                             // The tip is fixed, and the offset is taken off each frame, so the
                             // drawn tip stays still while the body sways and bobs.
                             rig.AimWand(p, tip - Vec{p.offsetX, p.offsetY}, pointing.direction, bend);
                             return p;
                         }, true});
    }

    // ---- the field's tutorial and level end ----
    const Aim rest{rig.WandTip(idle0), rig.FrameOf(idle0, kWand).angle - 180};
    specs.push_back({"ShowEnergyMoving", 2.5, 40, [&rig, rest](double t) {
                         // The wand follows an imagined flow from her upper left to her
                         // lower right; body and head turn with it.
                         const Aim aim = CurveAims({{0.0, rest}, {0.16, {{-36, 106}, 150}},
                                                    {0.3, {{-8, 116}, 105}}, {0.46, {{30, 106}, 40}},
                                                    {0.62, {{50, 74}, -20}}, {0.8, {{36, 52}, -45}}},
                                                   t);
                         Pose p = TweenPoses({{0.0, Idle(rig, 0)}, {0.16, Hover(rig, 2)},
                                              {0.34, Hover(rig, 1)}, {0.55, Hover(rig, 0)},
                                              {0.8, Hover(rig, 0)}},
                                             t);
                         AddSway(p, t, 0.5, 2);
                         p.angle[kHead] += 8 * Window(t, 0.2, 0.5, 0.1);
                         // Bend 0 is passed to AimWand for each free sweep, in place of the ±1 the
                         // pointing poses use.
                         rig.AimWand(p, aim.tip - Vec{p.offsetX, p.offsetY}, aim.direction, 0);
                         return p;
                     }});
    specs.push_back({"ShowEnergyMovingEnd", 2.0, 16, [&rig](double t) {
                         Pose p = Hover(rig, 1);
                         AddSway(p, t, 0.7);
                         p.angle[kRightArm1] -= 3 * Wave(t, 1, 0.2);
                         // A fixed tip and direction; only the body sways around it.
                         rig.AimWand(p, Vec{20, 36} - Vec{p.offsetX, p.offsetY}, -62, -1);
                         return p;
                     }});
    specs.push_back({"ShowEnergyAndReceiver", 2.5, 20, [&rig](double t) {
                         Pose p = Hover(rig, 1);
                         p.look[kRightArm2] = 0;
                         Set(p, {{kLeftArm1, -18 + 5 * Wave(t, 1, 0.2)}, {kLeftArm2, 22},
                                 {kRightArm1, -162 - 5 * Wave(t, 1, 0.2)}, {kRightArm2, -22},
                                 {kHead, 4 * Wave(t, 1, 0.3)}});
                         AddSway(p, t, 0.8);
                         // No Reach here: the arms are set by angle, and only the wand's angle
                         // sways.
                         rig.PointWand(p, 55 + 4 * Wave(t, 1, 0.3));
                         return p;
                     }});
    specs.push_back({"StartStat", 2.0, 40, [&rig, rest](double t) {
                         // Keys bunch between 0.12 and 0.5 for a quick flourish, and the curve
                         // from the 0.75 key wraps back to rest.
                         const Aim aim = CurveAims({{0.0, rest}, {0.12, {{14, 126}, 80}},
                                                    {0.2, {{28, 130}, 60}}, {0.27, {{18, 142}, 95}},
                                                    {0.35, {{6, 132}, 115}}, {0.5, {{16, 136}, 85}},
                                                    {0.75, {{22, 90}, 20}}},
                                                   t);
                         Pose proud = Hover(rig, 1);
                         proud.look[kRightArm2] = 0;
                         Set(proud, {{kRightArm1, -150}, {kRightArm2, -25}, {kHead, -6}});
                         proud.offsetY = 4;
                         Pose p = TweenPoses({{0.0, Idle(rig, 0)}, {0.25, proud}, {0.55, proud},
                                              {0.8, Idle(rig, 0)}},
                                             t);
                         rig.AimWand(p, aim.tip - Vec{p.offsetX, p.offsetY}, aim.direction, 0);
                         return p;
                     }});
    specs.push_back({"LoseLife", 2.4, 32, [&rig](double t) {
                         Pose shrug = Hover(rig, 1);
                         shrug.look[kRightArm2] = 0;
                         Set(shrug, {{kLeftArm1, -42}, {kLeftArm2, 66}, {kRightArm1, -138},
                                     {kRightArm2, -66}, {kHead, 12}, {kBody, -2}});
                         shrug.offsetY = -1;
                         rig.PointWand(shrug, -100);
                         Pose high = shrug;
                         high.angle[kLeftArm1] += 6;
                         high.angle[kRightArm1] -= 6;
                         high.offsetY = 1;
                         Pose droop = Hover(rig, 1);
                         Set(droop, {{kHead, -9}, {kBody, 3}, {kLeftArm1, -84}, {kRightArm1, -96},
                                     {kLeftLeg2, 8}, {kRightLeg2, -8}});
                         droop.offsetY = -4;
                         rig.PointWand(droop, -80);
                         // Idle, shrug, a brief lift of the shoulders, a droop held until the loop
                         // wraps back to Idle.
                         return TweenPoses({{0.0, Idle(rig, 0)}, {0.22, shrug}, {0.42, high},
                                            {0.7, droop}},
                                           t);
                     }});

    // ---- the book menu: pointing at the chapter icons, writing on the page, the key ----
    specs.push_back({"ShowIcons", 2.0, 32, [&rig, rest](double t) {
                         // The wand sweeps to and fro along the row of icons below her.
                         const double sweep = 18 * Wave(t, 2);
                         // sweep is added to the keys themselves, so the two middle keys slide
                         // with t. The key at 1.0 is never started, since t stays below 1; the
                         // span from 0.8 eases into it, which is rest.
                         const Aim aim = CurveAims({{0.0, rest}, {0.2, {{-30 + sweep, 60}, -140}},
                                                    {0.8, {{-30 + sweep, 60}, -140}}, {1.0, rest}},
                                                   t);
                         Pose p = TweenPoses({{0.0, Idle(rig, 0)}, {0.2, Hover(rig, 1)},
                                              {0.8, Hover(rig, 1)}, {1.0, Idle(rig, 0)}},
                                             t);
                         AddSway(p, t, 0.6);
                         rig.AimWand(p, aim.tip - Vec{p.offsetX, p.offsetY}, aim.direction, 0);
                         return p;
                     }});
    // The hidden-object tutorial: a wide sweep of the wand over the item panel below her,
    // and a hand waving towards the hint button beside her.
    specs.push_back({"ItemsShow", 2.4, 40, [&rig, rest](double t) {
                         // One full swing of 70 px each way per loop, several times wider than
                         // ShowIcons' 18.
                         const double sweep = 70 * Wave(t, 1);
                         const Aim aim = CurveAims({{0.0, rest}, {0.15, {{-20 + sweep, 70}, -130}},
                                                    {0.85, {{-20 + sweep, 70}, -130}}, {1.0, rest}},
                                                   t);
                         Pose p = TweenPoses({{0.0, Idle(rig, 0)}, {0.15, Hover(rig, 1)},
                                              {0.85, Hover(rig, 1)}, {1.0, Idle(rig, 0)}},
                                             t);
                         AddSway(p, t, 0.6);
                         rig.AimWand(p, aim.tip - Vec{p.offsetX, p.offsetY}, aim.direction, 0);
                         return p;
                     }});
    specs.push_back({"Hand", 1.6, 24, [&rig](double t) {
                         Pose m = Idle(rig, 0);
                         m.angle[kHead] -= 6;
                         RightHandTo(rig, m, {-14 + 4 * Wave(t, 3), 104 + 3 * Wave(t, 3, 0.25)});
                         return FromIdle(rig, t, m);
                     }});
    // Writing on the page below her: quick strokes of the wand's tip, a line of loops in
    // the first, zigzags and a flourish in the second.
    auto writing = [&rig, rest](double t, bool loops) {
        // at is the weight from rest to the writing aim, and u runs 0 to 1 between 0.12 and 0.88.
        // At t = 0.5, u = 0.5 and the line point is x = −6.
        const double at = Window(t, 0.12, 0.88, 0.1);
        const double u = std::clamp((t - 0.12) / 0.76, 0.0, 1.0);
        const Vec line{-26 + 40 * u, 58};
        // Loops are a circle of radius 5 traced 9 times. Zigzags move 7 px vertically at 14 cycles
        // against a slower 7-cycle sideways drift. The 60 frames give about 6.7 samples per loop.
        const Vec stroke = loops ? Vec{5 * Wave(t, 9), 5 * Wave(t, 9, 0.25)}
                                 : Vec{3 * Wave(t, 7, 0.1), 7 * Wave(t, 14)};
        const Aim write{line + stroke, -110 + 15 * Wave(t, 3)};
        const Aim aim{rest.tip + (write.tip - rest.tip) * at,
                      rest.direction + (write.direction - rest.direction) * at};
        Pose p = TweenPoses({{0.0, Idle(rig, 0)}, {0.12, Hover(rig, 1)}, {0.88, Hover(rig, 1)},
                             {1.0, Idle(rig, 0)}},
                            t);
        p.angle[kHead] -= 8 * at;
        p.offsetY += 1.5 * Wave(t, 2);
        rig.AimWand(p, aim.tip - Vec{p.offsetX, p.offsetY}, aim.direction, 0);
        return p;
    };
    specs.push_back({"AddNewLayer1", 3.0, 60, [writing](double t) { return writing(t, true); }});
    specs.push_back({"AddNewLayer2", 3.0, 60, [writing](double t) { return writing(t, false); }});
    // Carrying the key ahead of her on the way to the lock.
    specs.push_back({"KeyMove", 2.0, 24, [&rig](double t) {
                         Pose p = Hover(rig, 1);
                         AddSway(p, t, 0.8);
                         p.angle[kBody] += 3 * Wave(t, 1, 0.2);
                         rig.PointWand(p, -25 + 6 * Wave(t, 2));
                         return p;
                     }});
    // Turning the key in the lock: a push, two turns of the wrist, and back.
    specs.push_back({"KeyApply", 2.0, 32, [&rig](double t) {
                         Pose p = Hover(rig, 1);
                         p.angle[kBody] -= 4 * Window(t, 0.1, 0.8, 0.1);
                         p.offsetX -= 3 * Window(t, 0.1, 0.8, 0.1);
                         // Two turns of 40°, each held for about 0.15 of the loop, added to the
                         // wand's direction.
                         const double turn = 40 * Window(t, 0.3, 0.45, 0.08) +
                                             40 * Window(t, 0.55, 0.7, 0.08);
                         rig.PointWand(p, -25 - turn);
                         return p;
                     }});

    // ---- the bonuses' demonstrations, to the left; the right ones are their mirrors ----
    auto lean = [&rig](int view, double angle) {
        Pose p = Hover(rig, view);
        p.angle[kPelvis] += angle;
        p.angle[kBody] += angle * 0.4;
        return p;
    };
    // The right-hand demonstrations mirror the left ones between their first and last
    // poses, which stay Idle's.
    auto side = [](bool right, const Pose& pose) { return right ? Mirror(pose) : pose; };
    auto aimSide = [](bool right, const Aim& aim) { return right ? MirrorAim(aim) : aim; };
    auto spade = [&rig, rest, lean, side, aimSide](double t, bool right) {
        // The stroke lands 0.5 s in: with her flight to the cell and the blends before it,
        // that is 1.5 s after the bonus was used, just before the cell is struck (1.6 s).
        Pose p = TweenPoses({{0.0, Idle(rig, 0)}, {0.12, side(right, lean(2, -4))},
                             {0.22, side(right, lean(2, -8))}, {0.28, side(right, lean(2, 10))},
                             {0.3125, side(right, lean(2, 18))}, {0.45, side(right, lean(2, 14))},
                             {0.7, side(right, lean(2, 2))}},
                            t);
        // TweenAims moves the tip in straight, eased lines between keys, which suits the sharp
        // stroke better than a curve that could overshoot.
        Aim aim = TweenAims({{0.0, rest}, {0.12, aimSide(right, {{30, 124}, 70})},
                             {0.22, aimSide(right, {{36, 132}, 60})},
                             {0.28, aimSide(right, {{-18, 84}, 205})},
                             {0.3125, aimSide(right, {{-46, 46}, 236})},
                             {0.45, aimSide(right, {{-40, 52}, 230})},
                             {0.7, aimSide(right, {{-20, 70}, 250})}},
                            t);
        rig.AimWand(p, aim.tip - Vec{p.offsetX, p.offsetY}, aim.direction, 0);
        return p;
    };
    specs.push_back({"BonusLopataLeft", 1.6, 40, [spade](double t) { return spade(t, false); }});
    specs.push_back({"BonusLopataRight", 1.6, 40, [spade](double t) { return spade(t, true); }});
    auto bomb = [&rig, rest, lean, side, aimSide](double t, bool right) {
        // Conjured over the first 1.3 s, thrown 2.0 s in: 3.0 s after the bonus was used,
        // before the blast (3.2 s).
        Pose p = TweenPoses({{0.0, Idle(rig, 0)}, {0.07, lean(1, 0)}, {0.43, lean(1, 0)},
                             {0.57, side(right, lean(2, -8))}, {0.667, side(right, lean(2, 16))},
                             {0.75, side(right, lean(2, 12))}, {0.88, side(right, lean(2, 2))}},
                            t);
        // Weight of the conjuring circle. Between 0.06 and 0.44 of 3 s, it covers roughly the
        // first 1.3 s the note above gives.
        const double swirl = Window(t, 0.1, 0.4, 0.04);
        Aim aim = TweenAims({{0.0, rest}, {0.07, {{10, 110}, 90}}, {0.43, {{10, 110}, 90}},
                             {0.57, aimSide(right, {{34, 128}, 62})},
                             {0.667, aimSide(right, {{-46, 72}, 198})},
                             {0.75, aimSide(right, {{-40, 60}, 214})},
                             {0.88, aimSide(right, {{-20, 66}, 240})}},
                            t);
        // Three circles of radius 6 over the loop, scaled by the window so they vanish outside it.
        aim.tip = aim.tip + Vec{6 * std::cos(kTau * 3 * t), 6 * std::sin(kTau * 3 * t)} * swirl;
        rig.AimWand(p, aim.tip - Vec{p.offsetX, p.offsetY}, aim.direction, 0);
        return p;
    };
    specs.push_back({"BonusBombLeft", 3.0, 54, [bomb](double t) { return bomb(t, false); }});
    specs.push_back({"BonusBombRight", 3.0, 54, [bomb](double t) { return bomb(t, true); }});

    specs.push_back({"DoSwapBonus", 2.0, 40, [&rig](double t) {
                         Pose m = Hover(rig, 1);
                         m.look[kLeftArm2] = 1;
                         m.look[kRightArm2] = 0;
                         const double a = kTau * 2 * t;
                         // Two turns per loop; the left hand's y uses −sin, so the hands circle in
                         // opposite senses.
                         RightHandTo(rig, m, {-8 + 6 * std::cos(a), 64 + 6 * std::sin(a)});
                         LeftHandTo(rig, m, {8 + 6 * std::cos(a), 64 - 6 * std::sin(a)});
                         m.angle[kHead] += 4 * Wave(t, 2, 0.1);
                         m.offsetY += 1.5 * Wave(t, 2);
                         return FromIdle(rig, t, m, 0.15);
                     }});
    specs.push_back({"DoReshuffleBonus", 1.5, 30, [&rig](double t) {
                         auto up = [&](int view, double lift, double spread) {
                             Pose p = Hover(rig, view);
                             p.look[kRightArm2] = 0;
                             Set(p, {{kLeftArm1, 72 - spread}, {kLeftArm2, 18},
                                     {kRightArm1, 108 + spread}, {kRightArm2, -18}});
                             rig.PointWand(p, 95);
                             p.offsetY = lift;
                             return p;
                         };
                         Pose right = up(0, 5, 0), left = Mirror(up(0, 8, 0));
                         left.look[kRightArm2] = 0;
                         // Right-turned, mirrored left-turned, two frontal lifts with the arms
                         // spread differently, then a wrap back to Idle.
                         return TweenPoses({{0.0, Idle(rig, 0)}, {0.2, right}, {0.4, left},
                                            {0.6, up(1, 6, -10)}, {0.8, up(1, 2, 30)}},
                                           t);
                     }});
    return specs;
}

// The game runs a spline through each bone's angles frame by frame: an angle written a
// turn away from its neighbour would spin the bone round. Each frame's angle is taken
// within half a turn of the frame before, and the whole run then shifted by whole turns
// so that the first frame lies near the bone's rest, where the other animations blend
// from and to.
void KeepTurnsContinuous(Animation& animation) {
    for (int b = 0; b < kBoneCount; ++b) {
        for (size_t i = 1; i < animation.frames.size(); ++i) {
            const double before = animation.frames[i - 1].angle[b];
            double& angle = animation.frames[i].angle[b];
            // std::remainder rounds to the nearest whole turn, so the step lies in [−180, 180].
            // Example: before 170, angle −175 gives remainder(−345, 360) = 15 and angle 185.
            angle = before + std::remainder(angle - before, 360.0);
        }
        // Needs at least one frame; every spec here has 16 or more.
        const double first = animation.frames.front().angle[b];
        const double shift = Normalised(static_cast<Bone>(b), first) - first;
        // The same shift is added to every frame, so the steps between frames are unchanged.
        for (Pose& frame : animation.frames) frame.angle[b] += shift;
    }
}

}  // namespace

std::vector<Animation> MakeAnimations(const Rig& rig) {
    std::vector<Animation> animations;
    for (const Spec& spec : Specs(rig)) {
        Animation a;
        a.name = spec.name;
        a.length = spec.seconds;
        a.holdsWandTip = spec.holdsWandTip;
        // Sampling at i / frames never reaches t = 1, so the frame that would follow the last is
        // frame 0 and no pose is stored twice. Idle's 20 frames sit at 0, 0.05, … 0.95.
        for (int i = 0; i < spec.frames; ++i) a.frames.push_back(spec.pose(double(i) / spec.frames));
        // Done after all frames exist, since each frame's angle is taken relative to the one
        // before it.
        KeepTurnsContinuous(a);
        animations.push_back(a);
    }
    return animations;
}

}  // namespace faeriegen
