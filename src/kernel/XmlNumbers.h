#pragma once
#include <string>

class TiXmlElement;

// Numbers read from data files, held to the range their use allows, so that no later
// conversion or sum can overflow. A missing attribute gives the fallback quietly; one that
// is not a number, not finite ("nan", "inf") or outside [lo, hi] gives the fallback and one
// log line (once per element and attribute name). Integer attributes accept a decimal
// fraction or exponent only to see that it is out of range ("1e30").
namespace NumberLimits {
constexpr int kCoordinate = 10000;  // positions and offsets: -10,000 .. 10,000
constexpr int kSize = 10000;        // sizes and steps on the screen: 0 .. 10,000
constexpr float kMaxScale = 100.0f;  // scales and factors: up to 100
constexpr float kMinScale = 0.01f;
}  // namespace NumberLimits

int BoundedIntAttribute(const TiXmlElement* element, const char* name, int lo, int hi,
                        int fallback);
float BoundedFloatAttribute(const TiXmlElement* element, const char* name, float lo, float hi,
                            float fallback);
// The same for a number that stands in a text; what names it in the log line.
int BoundedInt(const std::string& text, int lo, int hi, int fallback, const std::string& what);
float BoundedFloat(const std::string& text, float lo, float hi, float fallback,
                   const std::string& what);

// True when text reads as an integer within [lo, hi] (the strict test behind the above,
// without a fallback or a log line).
bool ParseBoundedInt(const std::string& text, int lo, int hi, int& out);
bool ParseBoundedFloat(const std::string& text, float lo, float hi, float& out);

// A float result as an int, saturated at the ends of the int range (NaN gives 0): sums of
// advances and scaled sizes never convert out of range.
int SaturateToInt(double value);

// Forgets which values were logged (tests).
void ResetBoundedNumberLog();
