#include "render/ParticleParams.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "kernel/Xml.h"
#include "platform/Random.h"

void ParticleParam::DrawValues() {
  value = Random::Range(scale * (initial - variation), scale * (initial + variation));
  rate = Random::Range(scale * (rateInitial - rateVariation), scale * (rateInitial + rateVariation));
  acceleration = Random::Range(scale * (accelerationInitial - accelerationVariation),
                               scale * (accelerationInitial + accelerationVariation));
}

void ParticleParam::DrawKeyValues() {
  std::vector<ParticleSplineKey>& splineKeys = spline.Keys();
  for (size_t j = 0; j < keys.size(); ++j) {
    ParticleKey& key = keys[j];
    key.value = Random::Range(scale * (key.initial - key.variation),
                              scale * (key.initial + key.variation));
    if (key.offset && j > 0) key.value += keys[j - 1].value;
    if (j < splineKeys.size()) splineKeys[j].value = key.value;
  }
  spline.ComputeTangents();
}

void ParticleParam::Load(const TiXmlElement& element, float factor) {
  value = initial = variation = rate = rateInitial = rateVariation = 0.0f;
  acceleration = accelerationInitial = accelerationVariation = 0.0f;
  useSpline = false;
  keys.clear();
  spline.Clear();

  initial = FloatAttributeOr(&element, "initial", 0.0f) * factor;
  variation = FloatAttributeOr(&element, "variation", 0.0f) * factor;
  rateInitial = FloatAttributeOr(&element, "d", 0.0f) * factor;
  rateVariation = FloatAttributeOr(&element, "dVariation", 0.0f) * factor;
  DrawValues();

  const TiXmlElement* splineElement = element.FirstChildElement("spline");
  if (!splineElement) return;

  int count = 0;
  for (const TiXmlElement* k = splineElement->FirstChildElement("key"); k;
       k = k->NextSiblingElement("key"))
    ++count;
  const TiXmlElement* first = splineElement->FirstChildElement("key");
  const bool timed = first && first->Attribute("time");
  int index = 0;
  float previousTime = 0.0f;
  for (const TiXmlElement* k = first; k; k = k->NextSiblingElement("key"), ++index) {
    ParticleKey key;
    if (timed) {
      // A key without its own time keeps the time of the key before it.
      key.time = k->Attribute("time") ? FloatAttributeOr(k, "time", 0.0f) : previousTime;
    } else {
      key.time = (index == count - 1) ? 1.0f
                                      : static_cast<float>(index) / static_cast<float>(count - 1);
    }
    previousTime = key.time;
    key.initial = FloatAttributeOr(k, "initial", 0.0f) * factor;
    key.variation = FloatAttributeOr(k, "variation", 0.0f) * factor;
    key.offset = BoolAttributeOr(k, "offset", false);
    key.value = Random::Range(key.initial - key.variation, key.initial + key.variation);
    keys.push_back(key);
  }
  // Keys out of time order are put in time order here, so that the offset chain and the
  // curve agree on which key comes first.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const ParticleKey& a, const ParticleKey& b) { return a.time < b.time; });
  useSpline = !keys.empty();
  for (const ParticleKey& key : keys) spline.AddKey(key.value, key.time);
  DrawKeyValues();
}

void ParticleParam::Randomize() {
  DrawValues();
  if (!useSpline) return;
  DrawKeyValues();
  value = spline.Keys().front().value;
}

void ParticleParam::Step(float dt, float phase) {
  if (useSpline) {
    value = spline.Evaluate(phase);
  } else {
    value += dt * rate;
    rate += dt * acceleration;
  }
}

bool LoadNamedParticleParam(const TiXmlElement& emitter, const char* name, ParticleParam& param) {
  bool found = false;
  for (const TiXmlElement* p = emitter.FirstChildElement("Param"); p;
       p = p->NextSiblingElement("Param")) {
    const char* own = p->Attribute("name");
    if (own && std::strcmp(own, name) == 0) {
      param.Load(*p, 1.0f);
      found = true;
    }
  }
  return found;
}
