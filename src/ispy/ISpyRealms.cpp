/*
 * Holds one constant table entry for each realm, indexed by realm number, and a lookup that checks
 * the bounds before indexing.
 */
#include "ispy/ISpyRealms.h"

namespace {

const ISpyRealm kRealms[kISpyRealmCount] = {
    {"ISpyEarthLevel", "Earth", {"#ISpyLamp", "#ISpyKey", "#ISpyAxe", "#ISpyWateringCan"},
     {Point(199, 63), Point(332, 62), Point(471, 66), Point(603, 62)}},
    {"ISpyFireLevel", "Fire", {"#ISpySteelAndFlinth", "#ISpyYataghan", "#ISpyEgg", "#ISpyCrystal"},
     {Point(201, 60), Point(334, 64), Point(471, 64), Point(603, 68)}},
    {"ISpyAirLevel", "Air", {"#ISpyNest", "#ISpyPinion", "#ISpySpade", "#ISpyGlassStar"},
     {Point(198, 70), Point(334, 62), Point(468, 60), Point(605, 58)}},
    {"ISpyWaterLevel", "Water", {"#ISpyPearl", "#ISpyTrident", "#ISpyRosette", "#ISpyShears"},
     {Point(198, 61), Point(332, 62), Point(468, 60), Point(603, 60)}},
};

}  // namespace

const ISpyRealm* FindISpyRealm(int realm) {
  // Example: -1 or 4 gives nullptr.
  return realm >= 0 && realm < kISpyRealmCount ? &kRealms[realm] : nullptr;
}
