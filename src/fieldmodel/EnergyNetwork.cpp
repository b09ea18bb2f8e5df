// The energy network's own operations: the particle pool, its ring of free slots and the
// sentinel that blocks a sub-position.
#include "fieldmodel/EnergyNetwork.h"

#include "platform/Random.h"

void EnergyNetwork::ResetParticles() {
  particles.resize(FieldGeometry::kParticleCount);
  particleOrder.resize(FieldGeometry::kParticleCount);
  for (int i = 0; i < FieldGeometry::kParticleCount; ++i) {
    particles[i] = FieldParticle();
    particles[i].slot = i;
    particleOrder[i] = i;
  }
  particleCursor = particleFreeCursor = particleCount = 0;
  pendingParticles.clear();
}

void EnergyNetwork::EnsureParticlePool() {
  if (particles.empty()) ResetParticles();
}

FieldParticle* EnergyNetwork::ParticleAt(int i, int j) {
  if (particleGrid.IsBlocked(i, j)) return blockedParticle.get();
  const int index = particleGrid.ParticleIndex(i, j);
  return index >= 0 ? &particles[index] : nullptr;
}

void EnergyNetwork::CreateBlockedParticle() {
  blockedParticleChip = std::make_unique<Chip>(-1, -1);
  blockedParticle = std::make_unique<FieldParticle>();
  FieldParticle& p = *blockedParticle;
  p.cell = blockedParticleChip.get();
  // Drawn in this order: two position jitters (-1 or 0), the rate, the spin phase.
  const float jitterX = -1.0f - static_cast<int>(-1.999f * Random::Next() / 32767.0f);
  const float jitterY = -1.0f - static_cast<int>(-1.999f * Random::Next() / 32767.0f);
  p.x = jitterX;
  p.y = jitterY;
  p.rate = p.baseRate = 0.5f + 1.799f * Random::Next() / 32767.0f;
  p.phase = Random::Next() * 6.10065e-5f - 1.0f;
  particleGrid.SetBlocked(1, 1);
  if (p.x > particleMaxX) particleMaxX = p.x;
}

void EnergyNetwork::FreeParticle(FieldParticle& particle) {
  particle.active = false;
  particleOrder[particleFreeCursor] = particle.slot;
  --particleCount;
  particleFreeCursor = (particleFreeCursor + 1) % FieldGeometry::kParticleCount;
}
