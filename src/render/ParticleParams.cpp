/*
 * Loads the definition of an animated particle quantity from XML and, for each particle, draws its
 * random start values and moves them each frame. Load reads the base value, rate and optional
 * spline keys, puts the keys in time order and fills keyTimes in step with them. Randomize draws a
 * particle's value, rate and acceleration and, when keys exist, each key's value with its
 * tangents. Step and Slope then follow either the drawn constant rate with acceleration or the
 * spline through the drawn points.
 */
#include "render/ParticleParams.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "kernel/Xml.h"
#include "platform/Random.h"

void ParticleParam::DrawValues(ParticleParamState& state, float scale) const {
  // Every range is multiplied by scale, the param's own or the one the caller passes.
  state.value = Random::Range(scale * (initial - variation), scale * (initial + variation));
  state.rate =
      Random::Range(scale * (rateInitial - rateVariation), scale * (rateInitial + rateVariation));
  state.acceleration = Random::Range(scale * (accelerationInitial - accelerationVariation),
                                     scale * (accelerationInitial + accelerationVariation));
}

void ParticleParam::DrawKeyValues(ParticleSplinePoint* points, float scale) const {
  for (size_t j = 0; j < keys.size(); ++j) {
    const ParticleKey& key = keys[j];
    float value = Random::Range(scale * (key.initial - key.variation),
                                scale * (key.initial + key.variation));
    // Offsets chain: the previous point already holds its own offset, so keys of 1, +2 and +3 with
    // no variation give 1, 3 and 6.
    if (key.offset && j > 0) value += points[j - 1].value;
    points[j].value = value;
  }
  // Tangents come from the values just drawn, so each particle's curve has its own shape.
  ParticleSpline::ComputeTangents(keyTimes.data(), points, KeyCount());
}

void ParticleParam::Load(const TiXmlElement& element, float factor) {
  initial = variation = rateInitial = rateVariation = 0.0f;
  accelerationInitial = accelerationVariation = 0.0f;
  keys.clear();
  keyTimes.clear();

  initial = FloatAttributeOr(&element, "initial", 0.0f) * factor;
  variation = FloatAttributeOr(&element, "variation", 0.0f) * factor;
  rateInitial = FloatAttributeOr(&element, "d", 0.0f) * factor;
  rateVariation = FloatAttributeOr(&element, "dVariation", 0.0f) * factor;
  // Loading has always drawn a sample of the param (its values, then each key's twice); the
  // draws are made still, so that every value drawn after loading stays the same.
  ParticleParamState sample;
  // The sample uses the member scale, not factor, and is thrown away.
  DrawValues(sample, scale);

  const TiXmlElement* splineElement = element.FirstChildElement("spline");
  if (!splineElement) return;

  int count = 0;
  for (const TiXmlElement* k = splineElement->FirstChildElement("key"); k;
       k = k->NextSiblingElement("key"))
    ++count;
  const TiXmlElement* first = splineElement->FirstChildElement("key");
  // Only the first key decides: if it has no time, every key is spaced evenly and any later time
  // attribute is ignored.
  const bool timed = first && first->Attribute("time");
  int index = 0;
  float previousTime = 0.0f;
  for (const TiXmlElement* k = first; k; k = k->NextSiblingElement("key"), ++index) {
    ParticleKey key;
    if (timed) {
      // A key without its own time keeps the time of the key before it.
      key.time = k->Attribute("time") ? FloatAttributeOr(k, "time", 0.0f) : previousTime;
    } else {
      // Evenly spaced keys run from 0 to 1: three keys get 0, 0.5 and 1, and a single key gets 1,
      // which also avoids dividing by zero.
      key.time = (index == count - 1) ? 1.0f
                                      : static_cast<float>(index) / static_cast<float>(count - 1);
    }
    previousTime = key.time;
    key.initial = FloatAttributeOr(k, "initial", 0.0f) * factor;
    key.variation = FloatAttributeOr(k, "variation", 0.0f) * factor;
    key.offset = BoolAttributeOr(k, "offset", false);
    Random::Range(key.initial - key.variation, key.initial + key.variation);  // see above
    keys.push_back(key);
  }
  // Keys out of time order are put in time order here, so that the offset chain and the
  // curve agree on which key comes first.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const ParticleKey& a, const ParticleKey& b) { return a.time < b.time; });
  // keyTimes is built after sorting, so keyTimes[j] is always keys[j].time.
  for (const ParticleKey& key : keys) keyTimes.push_back(key.time);
  std::vector<ParticleSplinePoint> samplePoints(keys.size());
  // The sample points are drawn in sorted order, like a particle's, and then discarded.
  DrawKeyValues(samplePoints.data(), scale);
}

void ParticleParam::Randomize(ParticleParamState& state, ParticleSplinePoint* points,
                              float scale) const {
  DrawValues(state, scale);
  if (!UsesCurve()) return;
  DrawKeyValues(points, scale);
  // With a curve, the particle starts at its first key's drawn value instead of the drawn base
  // value.
  state.value = points[0].value;
}

void ParticleParam::Step(ParticleParamState& state, const ParticleSplinePoint* points, float dt,
                         float phase) const {
  if (UsesCurve()) {
    // The curve sets the value outright, so the drawn rate and acceleration have no effect here.
    state.value = ParticleSpline(keyTimes.data(), points, KeyCount()).Evaluate(phase);
  } else {
    // Value moves before rate changes: value 0, rate 2, acceleration 1 and dt 0.5 give value 1,
    // then rate 2.5.
    state.value += dt * state.rate;
    state.rate += dt * state.acceleration;
  }
}

float ParticleParam::Slope(const ParticleParamState& state, const ParticleSplinePoint* points,
                           float phase) const {
  return UsesCurve() ? ParticleSpline(keyTimes.data(), points, KeyCount()).Slope(phase)
                     : state.rate;
}

bool LoadNamedParticleParam(const TiXmlElement& emitter, const char* name, ParticleParam& param) {
  bool found = false;
  for (const TiXmlElement* p = emitter.FirstChildElement("Param"); p;
       p = p->NextSiblingElement("Param")) {
    const char* own = p->Attribute("name");
    if (own && std::strcmp(own, name) == 0) {
      // Load clears the keys first, so a later match replaces an earlier one rather than merging
      // with it; param.scale is kept as it was.
      param.Load(*p, 1.0f);
      found = true;
    }
  }
  return found;
}
