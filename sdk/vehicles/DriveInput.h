#pragma once

/// What a driver asks of a vehicle this step: steer -1 (left) to 1 (right), throttle -1 (brake,
/// then reverse) to 1 (forward), and the handbrake.
struct DriveInput {
  float steer = 0;
  float throttle = 0;
  bool handbrake = false;

  /// The player's controls: the "Horizontal" and "Vertical" axes (keyboard arrows or WASD,
  /// gamepad stick) plus the vehicle canvases' held buttons "SteerLeft", "SteerRight",
  /// "Accelerate", "Brake" and "Handbrake" (Space too), each clamped to its range.
  static DriveInput fromPlayer();
};
