#pragma once

/// Sets every process-wide game value (the static flags and indices the components share) back
/// to its launch value, as a fresh start of the game has them. Tests start from here.
void resetGameStatics();
