/*
 * Publishes itself as the launch's instance, then picks the hero at the session's playerNum,
 * leaving Player empty when that is out of range.
 */
#include "game/player/Playermanagers.h"

#include "engine/core/TypeBuilder.h"
#include "game/session/Session.h"

using namespace engine;

void Playermanagers::Awake() { launch().instance = this; }

void Playermanagers::Start() {
  const int num = session().playerNum;
  Player = nullptr;
  if (num >= 0 && static_cast<size_t>(num) < players.size()) Player = players[static_cast<size_t>(num)];
}

// A destroyed manager must not stay reachable as the instance.
void Playermanagers::OnDestroy() {
  // A newer manager that took the slot keeps it.
  if (launch().instance == this) launch().instance = nullptr;
}

SC_COMPONENT(Playermanagers) {
  t.field("players", &Playermanagers::players);
  t.field("Player", &Playermanagers::Player);
}
