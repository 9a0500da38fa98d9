# The game's libraries, one per layer, and how they depend on each other: the one list both the
# desktop build and the browser build (web/CMakeLists.txt) make, so the two cannot drift apart.
# The includer defines the third-party targets first.
# The audio device opens the sound library by name where the system has shared libraries.
if(EMSCRIPTEN)
  set(SC_DL_LIBS "")
else()
  set(SC_DL_LIBS ${CMAKE_DL_LIBS})
endif()

# One library per layer. Each globs its own folder, so adding a file needs no edit here. Each names
# exactly the layers whose headers its sources include (scripts/check_engine_layers.py, run by
# CTest as layer_tests, holds the two together).
sc_library(engine_core    engine/core     nlohmann_json::nlohmann_json Threads::Threads)
sc_library(engine_store   engine/store    engine_core SQLite::SQLite3)
sc_library(engine_ui      engine/ui       engine_core)
sc_library(engine_input   engine/input    engine_core engine_ui)
sc_library(engine_platform engine/platform engine_core engine_store)
sc_library(engine_scene   engine/scene    engine_core)
sc_library(engine_physics engine/physics  engine_core PkgConfig::BULLET)
sc_library(engine_nav     engine/nav      engine_core recast)
sc_library(engine_anim    engine/anim     engine_core)
sc_library(engine_audio   engine/audio    engine_core SDL2::SDL2 ${SC_DL_LIBS})
sc_library(engine_render  engine/render   engine_core engine_ui engine_anim engine_scene OpenGL::GL stb)
# The system window the renderer draws into, and its keys, pointers, fingers and pads.
sc_library(engine_window  engine/window   engine_core engine_ui engine_input engine_platform engine_render
                                          SDL2::SDL2 OpenGL::GL stb)
# The stand-ins for third-party kits, then the game itself.
sc_library(sdk            sdk             engine_core engine_platform engine_ui engine_input engine_physics
                                          PkgConfig::HTTPLIB)
# The game's content the engine plays (its skeleton and move set, its sounds): libraries of their
# own, so that the anim and audio tests and benchmarks link them without the whole game. The game
# finds them by name at run time and includes none of their headers, so it does not link them:
# every binary that plays the game lists them (SC_ALL_LAYERS).
sc_library(game_anim      game/anim       engine_anim)
sc_library(game_audio     game/audio      engine_audio)
sc_library(game           game            sdk engine_core engine_scene engine_store engine_ui engine_input
                                          engine_platform engine_physics engine_nav engine_anim
                                          engine_audio engine_render)

# Every layer, for binaries that want the whole runtime.
set(SC_ALL_LAYERS engine_core engine_store engine_ui engine_input engine_platform engine_scene
    engine_physics engine_nav engine_anim engine_audio engine_render engine_window sdk game_anim game_audio game)
