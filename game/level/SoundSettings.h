#pragma once

/// Sets the mixer's music and effects volumes from "MusicVolume" and "EffectsVolume" (0 to 100).
/// A key never written means full volume; a value outside 0..100 is clamped and logged.
void applySoundSettings();
