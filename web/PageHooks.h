#pragma once

namespace engine {
class World;
}

namespace web {

/// Tells the page what the game is doing after each frame (Module.scGame: frames drawn, the
/// active scene), for the page's own use and for the browser test that drives it.
void publishFrame(engine::World& world, double nowMs);

}  // namespace web
