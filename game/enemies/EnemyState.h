#pragma once

/// The stickman enemy's three states; plain integers, as scenes and the inspector write them.
enum EnemyState { PATROL = 0, CHASE = 1, ATTACK = 2 };
