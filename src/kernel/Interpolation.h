#pragma once

// The small numeric functions the whole program shares.

// Accelerates over the first "in" part of t, runs linearly, decelerates over the last "out"
// part; 0 at t = 0 and 1 at t = 1. Weights summing above 1 are scaled to sum 1; zero
// weights give the linear curve without dividing by them.
float ease(float t, float in, float out);
// a + (b - a) * t
float lerp(float a, float b, float t);
// a + truncate((b - a) * t)
int LerpInt(int a, int b, float t);
// The remainder of a / b with the sign of a; a itself when b is 0.
float getPeriod(float a, float b);

// Random values from the project's 15-bit generator (platform/Random.h).
// In [0, x - 0.001].
float RandomFloatBelow(float x);
// 0 .. x - 1.
int RandomIntBelow(int x);
// In [min, max - 0.001].
float RandomFloat(float min, float max);
// min .. max - 1.
int RandomInt(int min, int max);
