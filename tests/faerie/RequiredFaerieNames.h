#pragma once
// What the program and its screens ask of the fairy's content by name: her bones, the
// animations they play, the job presets they queue and the effects her presets and her
// drawing make. The content tests check the shipped files against these tables; a screen
// that comes later adds the names it uses.

namespace faerie_content {

// Every bone the pictures and animations are made for; the program itself names "Pelvis",
// "Body", "Head", "LeftArm2" and "Wand", the animation editor the legs and "RightArm2".
inline const char* const kBones[] = {
    "Pelvis", "Body", "Head", "LeftArm1", "LeftArm2", "Wand",
    "RightArm1", "RightArm2", "LeftLeg", "LeftLeg2", "RightLeg", "RightLeg2",
};

// Idle and its variants: the fairy chooses among these by name.
inline const char* const kIdleVariants[] = {
    "IdleScratch", "IdleNod", "IdleWhereAreYouGuy?", "IdleFoot",
    "IdleDance", "IdleHair", "IdleDance2",
};

// Animations played by name (AddPlayJob, the slider fades, the bonuses, the menus).
inline const char* const kAnimations[] = {
    "Idle", "IdleScratch", "IdleNod", "IdleWhereAreYouGuy?", "IdleFoot", "IdleDance",
    "IdleHair", "IdleDance2", "BeginMenuAnim", "SitandUpMove", "UpMove", "001 Siting  02",
    "HintLeft_js", "HintLeftDown_js", "HintLeftUp_js", "HintRight_js", "HintRightDown_js",
    "HintRightUp_js", "HintLeft1", "ShowEnergyMoving", "ShowEnergyMovingEnd",
    "ShowEnergyAndReceiver", "StartStat", "LoseLife", "BonusLopataLeft", "BonusLopataRight",
    "BonusBombLeft", "BonusBombRight", "DoSwapBonus", "DoReshuffleBonus",
    // The book menu's talks, writing and key.
    "ShowIcons", "AddNewLayer1", "AddNewLayer2", "KeyMove", "KeyApply",
};

// Job presets queued by name (AddJobPreset).
inline const char* const kPresets[] = {
    "Idle", "HintLeft_js", "HintLeftDown_js", "HintLeftUp_js", "HintRight_js",
    "HintRightDown_js", "HintRightUp_js", "HintLeft1", "ShowEnergyMoving",
    "ShowEnergyMovingEnd", "ShowEnergyAndReceiver", "StartStat", "LoseLife",
    "BonusLopataLeft", "BonusLopataRight", "BonusBombLeft", "BonusBombRight", "DoSwapBonus",
    "DoReshuffleBonus", "BonusStart", "BonusLightsTip", "BonusHintLeft", "BonusHintRight",
    "BonusHintTip",
};

// Pointing presets: an endless play of the animation of the same name, the wand tip held
// on the first pose's tip. The field places her by that tip; each target lies near the
// screen edge the pose points at.
struct PointingTarget {
    const char* preset;
    float x, y;
};
inline const PointingTarget kPointingTargets[] = {
    {"HintLeft_js", 30, 300},       {"HintLeftDown_js", 30, 40},   {"HintLeftUp_js", 30, 560},
    {"HintRight_js", 770, 300},     {"HintRightDown_js", 770, 40}, {"HintRightUp_js", 770, 560},
    {"HintLeft1", 30, 200},
};

// Effects the fairy makes herself: these run until she finishes them.
inline const char* const kOwnEffects[] = {"FaerieShow", "Faerie", "Wand"};

}  // namespace faerie_content
