#pragma once

#include "board/Effect.h"
#include "utility/Routine.h"
#include "utility/Vector.h"

#include <memory>
#include <string>
#include <vector>

// What the motion providers share: the size curve of their tuning components, the angles of
// headings, and the effect's size, direction and closing clip and sound, which show on its body.
namespace Kovrel::Effects::Motion {

// A size curve over 0..1 given as values at evenly spaced points (a single value is constant);
// an empty curve is the constant 1. Outside 0..1 the ends hold.
float EvaluateCurve(const std::vector<float>& curve, float t);

// Degrees counter-clockwise from +x.
float AngleOf(Platform::Vector2 direction);
Platform::Vector2 Unit(float degrees);
// The shortest signed turn from one heading to another, in -180..180.
float DeltaAngle(float from, float to);

// The effect's size and direction, with its body's scale and rotation.
void SetSize(Effect& effect, float size);
void SetDirection(Effect& effect, float degrees);

// Plays the body's sound of that name, when it has a sound player.
void PlaySound(const Effect& effect, const std::string& name);
// Routine: plays the body's clip of that name and waits for its end; nothing without a clip
// player or that clip.
Kovrel::Routine PlayClipAndWait(std::shared_ptr<Effect> effect, std::string name);
// Starts the body's clip without waiting; nothing without a clip player or that clip.
void PlayClip(const Effect& effect, const std::string& name);

} // namespace Kovrel::Effects::Motion
