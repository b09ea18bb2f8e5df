#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "fieldmodel/Chip.h"
#include "fieldmodel/FieldParticle.h"
#include "fieldmodel/FieldRecords.h"
#include "kernel/Color.h"

// The energy network: the particle pool and its sub-grid, the front, the flow's clocks and
// the settings and colours of "FieldSettings.xml".
struct EnergyNetwork {
  // The cells go away: no particle keeps pointing at one.
  void ForgetParticleCells() {
    for (FieldParticle& particle : particles) particle.cell = nullptr;
  }
  // The pool emptied: every record free, the ring in slot order, nothing pending.
  void ResetParticles();
  // The pool as ResetParticles leaves it, unless it is there already.
  void EnsureParticlePool();
  // The particle that a sub-grid slot holds: null when free, `blockedParticle` when blocked.
  FieldParticle* ParticleAt(int i, int j);
  // Makes `blockedParticle` on a chip of its own at (-1, -1), sub-position (0, 0).
  void CreateBlockedParticle();
  // Gives the particle's slot back to the ring (the grid is the caller's).
  void FreeParticle(FieldParticle& particle);

  // The particle pool: kParticleCount records and the ring of free slots, both empty until
  // the pool is first reset (a level is dealt) or used.
  std::vector<FieldParticle> particles;
  std::vector<int32_t> particleOrder;
  int32_t particleCursor = 0;
  int32_t particleFreeCursor = 0;
  int32_t particleCount = 0;
  std::vector<PendingParticle> pendingParticles;
  float particleMaxX = 0;
  std::unique_ptr<Chip> blockedParticleChip;
  std::unique_ptr<FieldParticle> blockedParticle;
  // The sub-grid of tenths of a cell.
  ParticleGrid particleGrid;
  // Seconds without a live particle.
  float timeWithoutEnergy = 0;
  // The flow: waiting for its start, the front, the amount, the clocks and the volume of
  // its sound.
  bool energyWaiting = false;
  int32_t energyFrontColumn = 0;
  int32_t energyFrontRow = 0;
  float energyAmount = 0;
  float timerScale = 1.0f;
  float energyClock = 0;
  float energyVolume = 0;
  // The accent at the energy source.
  float sourceAccentTimer = 0;
  // The energy settings of "FieldSettings.xml".
  float energyTimeScale = 1.0f;
  float energyMinLevel = 10.0f;
  // Colours (Min, Max, Fin) per element (0 Ground, 1 Fire, 2 Air, 3 Water) and the ramp
  // built from them.
  std::array<std::array<Color, 3>, 4> energyColourSets{};
  std::array<Color, 256> colourTable{};
};
